import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as NeskoView

// Every view of "velmora.view.nesko" and every Nesko widget for headers, accounts, the control
// panel, onboarding, news and advertising loads in both themes without a QML warning.
Item {
    id: top
    width: 1000
    height: 800

    QtObject {
        id: proxyModel
        property bool proxyDefined: false
        property bool enabled: false
        property string host: ""
        property string port: ""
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
    }
    QtObject { id: settingsModel; property var proxy: proxyModel }
    QtObject { id: updateManager; property bool autoUpdateEnabled: true }
    QtObject {
        id: listStub
        property int sortMode: 0
        property int sortOrder: 0
        property int formatFilters: 0
        function addFormatFilter(filter) { formatFilters |= filter }
        function removeFormatFilter(filter) { formatFilters &= ~filter }
    }

    TestCase {
        name: "NeskoViewTypes"
        when: windowShown

        readonly property var cases: [
            ["velmora.gui.nesko", "SortButton", "sortModeModel: [{ name: 'Name', sortMode: 0 }]; currentSortMode: 0; currentSortOrder: 0"],
            ["velmora.gui.nesko", "FilterModeButton", "filterModeModel: [{ name: 'JPEG', filter: 1 }]; formatFilters: 0"],
            ["velmora.gui.nesko", "FilterButton", ""],
            ["velmora.gui.nesko", "PlaceholderScreen", "title: 'Nothing here'"],
            ["velmora.gui.nesko", "AccountSettings", "viewModel: null; avatarUrl: ''; loginState: 1; serviceName: 'Cloud'; commonText: 'Sign in'"],
            ["velmora.gui.nesko", "AuthButton", "servicePrimaryImageSource: ''; serviceSecondaryImageSource: ''; username: 'Ann'; avatarUrl: ''; authState: 1"],
            ["velmora.gui.nesko", "ActionBadge", "title: 'Title'; description: 'Text'; linkText: 'link'; buttonText: 'Go'"],
            ["velmora.gui.nesko", "ControlPanel", "viewModel: null"],
            ["velmora.gui.nesko", "ControlPanelButton", "text: 'Preferences'"],
            ["velmora.gui.nesko", "ControlPanelOpenerButton", ""],
            ["velmora.gui.nesko", "ControlPanelPopup", ""],
            ["velmora.gui.nesko", "Onboarding", "steps: [{ stepText: 'Step %1 One', stepDescription: 'First', imageSource: '' }]"],
            ["velmora.gui.nesko", "OnboardingStep", "description: 'Text'; primaryButtonText: 'Next'"],
            ["velmora.gui.nesko", "TrustWidget", "trustScore: 4.5"],
            ["velmora.gui.nesko", "NewsList", "viewModel: null"],
            ["velmora.gui.nesko", "NewsStoriesView", "slidesModel: []; isPreviousStoryAvailable: false; isNextStoryAvailable: false"],
            ["velmora.gui.nesko", "NewsLoadingAnimation", ""],
            ["velmora.gui.nesko", "Advertisement", ""],
            ["velmora.view.nesko", "Settings", "model: []"],
            ["velmora.view.nesko", "AutoUpdateSwitch", "softwareUpdateManager: updateManager"],
            ["velmora.view.nesko", "ProxySettings", "viewModel: settingsModel"],
            ["velmora.view.nesko", "SetupProxy", "viewModel: proxyModel.setupProxyViewModel"],
            ["velmora.view.nesko", "MediaListHeader", "sortModeModel: [{ name: 'Name', sortMode: 0 }]; tabsModel: [{ title: 'All', mode: 0 }]; viewModel: listStub; selectedFilterMode: 0"],
            ["velmora.view.nesko", "SortFilterRow", "mediaList: listStub; sortModeModel: [{ name: 'Name', sortMode: 0 }]"],
            ["velmora.view.nesko", "Notification", "viewModel: null"],
        ]

        function test_loads_without_warnings_data() {
            const rows = []
            for (const dark of [false, true])
                for (const entry of cases)
                    rows.push({ tag: entry[1] + (dark ? " dark" : " light"), module: entry[0], type: entry[1],
                                properties: entry[2], dark: dark })
            return rows
        }
        function test_loads_without_warnings(data) {
            failOnWarning(/.?/)
            Gui.Theme.palette.darkTheme = data.dark
            const object = Qt.createQmlObject("import QtQuick; import " + data.module + " 1.0 as M; M." + data.type
                                              + " { " + data.properties + " }", top, data.type)
            verify(object)
            wait(30)
            object.destroy()
            wait(0)
            Gui.Theme.palette.darkTheme = false
        }
    }
}
