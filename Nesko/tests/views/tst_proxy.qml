import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.view.nesko 1.0 as NeskoView

Item {
    id: top
    width: 900
    height: 800

    Component {
        id: proxyComponent
        QtObject {
            id: proxy
            property bool proxyDefined: false
            property bool enabled: false
            property string host: ""
            property string port: ""
            property int setups: 0
            property int resetSetups: 0
            property int resets: 0
            signal proxyEnabledChanged()
            property QtObject setupProxyViewModel: QtObject {
                property QtObject proxyTypeList: QtObject {
                    property var list: ["https", "socks4", "socks5"]
                    property var variantList: []
                    property int index: 0
                }
                property string host: ""
                property string port: ""
                property string login: ""
                property string password: ""
            }
            function setup() { ++setups }
            function resetSetup() { ++resetSetups }
            function resetProxyValues() { ++resets }
        }
    }
    Component {
        id: pageComponent
        NeskoView.ProxySettings {
            width: 600
            property QtObject model
            viewModel: QtObject { property var proxy: model }
        }
    }

    TestCase {
        name: "ProxySettings"

        // Opens the form and waits for its height animation, so its buttons are inside the clip.
        function open(t) {
            t.page.openForm()
            tryCompare(t.setup, "height", t.setup.implicitHeight)
            wait(150)
        }
        when: windowShown

        function makePage() {
            const proxy = createTemporaryObject(proxyComponent, top)
            const page = createTemporaryObject(pageComponent, top, { model: proxy })
            return { proxy: proxy, page: page, form: proxy.setupProxyViewModel,
                     setup: findChild(page, "setupProxy") }
        }
        function field(page, name) { return findChild(page, name) }

        function test_host_keeps_letters_digits_dots_and_dashes() {
            const t = makePage()
            open(t)
            const host = field(t.page, "proxyHostField")
            host.forceActiveFocus()
            typeString(host, "proxy.example-1:8080/ x")
            compare(host.text, "proxy.example-18080x")
            compare(t.form.host, "proxy.example-18080x")
        }

        function typeString(item, text) {
            for (const c of text)
                keyClick(c)
        }

        function test_save_needs_host_port_and_both_or_no_credentials_data() {
            return [
                { tag: "host and port", host: "h", port: "80", login: "", password: "", save: true, reset: false },
                { tag: "login without password", host: "h", port: "80", login: "u", password: "", save: false, reset: false },
                { tag: "login and password", host: "h", port: "80", login: "u", password: "p", save: true, reset: false },
                { tag: "no port", host: "h", port: "", login: "", password: "", save: false, reset: false },
                { tag: "all empty resets", host: "", port: "", login: "", password: "", save: false, reset: true },
            ]
        }
        function test_save_needs_host_port_and_both_or_no_credentials(data) {
            const t = makePage()
            open(t)
            // The form follows its view model's values.
            t.form.host = data.host
            t.form.port = data.port
            t.form.login = data.login
            t.form.password = data.password
            t.form.hostChanged(); t.form.portChanged(); t.form.loginChanged(); t.form.passwordChanged()
            compare(field(t.page, "proxyHostField").text, data.host)
            compare(t.setup.canSave, data.save)
            compare(t.setup.canReset, data.reset)
            const saveButton = field(t.page, "proxySaveButton")
            compare(saveButton.enabled, data.save || data.reset)
            if (saveButton.enabled)
                saveButton.clicked()
            compare(t.proxy.setups, data.save ? 1 : 0)
            compare(t.proxy.resets, data.reset ? 1 : 0)
        }

        function test_password_is_echoed_as_bullets() {
            const t = makePage()
            const password = field(t.page, "proxyPasswordField")
            compare(password.echoMode, TextInput.Password)
            open(t)
            password.forceActiveFocus()
            keyClick("s")
            keyClick("3")
            compare(t.form.password, "s3")
            verify(password.displayText !== "s3")
            compare(password.displayText.length, 2)
        }

        function test_switch_without_proxy_opens_the_form_and_cancel_restores_it() {
            const t = makePage()
            const toggle = findChild(t.page, "proxySwitch")
            verify(!t.page.formOpened)
            mouseClick(toggle)
            verify(t.page.formOpened)
            wait(200)
            verify(toggle.checked)
            compare(t.proxy.enabled, false)
            field(t.page, "proxyCancelButton").clicked()
            verify(!t.page.formOpened)
            verify(!toggle.checked)
            tryCompare(t.proxy, "resetSetups", 1)
        }

        function test_switch_with_a_defined_proxy_sets_enabled() {
            const t = makePage()
            t.proxy.proxyDefined = true
            t.proxy.host = "10.0.0.1"
            t.proxy.port = "3128"
            const toggle = findChild(t.page, "proxySwitch")
            mouseClick(toggle)
            compare(t.proxy.enabled, true)
            verify(!t.page.formOpened)
            compare(findChild(t.page, "proxyAddress").text, "10.0.0.1:3128")
        }
    }
}
