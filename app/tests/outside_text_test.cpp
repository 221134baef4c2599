// Every text from outside that a view shows, given a picture of a local file and the wide table,
// through the real paths and the real views: a message's title, text and button title and a stored
// notification's title and text as the notification centre gives them to the card of the
// application's views, a notification's thumbnail descriptions, a news slide's button captions as
// the news centre reads them from its document, the appcast's version, minimum system version and
// release notes as the update manager reads them and its controller offers them, and the reason of
// an update that failed. Each is shown as text or as its rebuilt markup, and no view opens the
// local file, not even to draw it: inotify counts every opening of the picture, by any thread.
// Given as it came, the same item opens the picture, which shows that the count sees it.
#include "archive_fixtures.h"
#include "scripted_network.h"

#include "base/NotifyList.h"
#include "base/OutsideText.h"
#include "base/RichText.h"
#include "base/Version.h"
#include "feedback/Message.h"
#include "feedback/NewsCenter.h"
#include "hostile_markup.h"
#include "mvvm/MetaTypeInit.h"
#include "nginx_server.h"
#include "notification/Center.h"
#include "notification/Storage.h"
#include "softwareupdate/ManagerController.h"
#include "softwareupdate/UpdateView.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using SoftwareUpdate::Manager;
using SoftwareUpdate::ManagerController;

// The QML types of the layers the views use, registered when the application object is made.
const Mvvm::Qml::MetaTypeInit qmlTypes;

// Counts the openings of the files it watches, by any thread of this process or any other.
class FileOpenings {
public:
    FileOpenings() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FileOpenings() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    bool isValid() const { return fd_ >= 0; }
    int watch(const QString& path) { return inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN); }
    int count(int watch) {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_OPEN) ++counts_[event->wd];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts_[watch];
    }

private:
    int fd_;
    std::map<int, int> counts_;
};

// What a view shows of one outside field: the text it must lay out, the text it laid out, and how
// to give the same item the field as it came.
struct Shown {
    QString field;
    QString expected;
    QString laidOut;
    std::function<void()> asItCame;
};

enum class Kind { Picture, WideTable };

// The outside texts of one row and what the views showed of them. For a picture each field names a
// picture of its own, so that a view that opened one field's picture is told from another, and no
// cache of pictures hides an opening; the wide table is the same for every field.
class Outside {
public:
    Outside(Kind kind, FileOpenings& openings, const QTemporaryDir& folder)
        : kind_(kind), openings_(openings), folder_(folder) {}

    QString text(const QString& field) {
        if (kind_ == Kind::WideTable) {
            for (const auto& shape : velmora::test::hostileMarkup())
                if (shape.what == "a cell of colspan 20000 and 20 rows") return QString::fromStdString(shape.markup);
            ADD_FAILURE() << "no wide table in the table of hostile markup";
            return {};
        }
        const QString path = folder_.filePath(QStringLiteral("picture-%1.png").arg(++pictures_));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        const int watch = openings_.watch(path);
        EXPECT_GE(watch, 0) << path.toStdString();
        watches_[field] = watch;
        return QStringLiteral("1<img src=\"%1\" width=120 height=60><b> INJECTED</b>")
            .arg(QUrl::fromLocalFile(path).toString());
    }

    // Each field laid out as expected and its picture not opened once the views have drawn; then,
    // given as it came and drawn (`draw`), its picture opened.
    void expectEach(const std::vector<Shown>& shown, const std::function<void()>& draw) {
        for (const Shown& one : shown) {
            EXPECT_FALSE(one.expected.isEmpty()) << one.field.toStdString();
            EXPECT_TRUE(one.laidOut.contains(one.expected))
                << one.field.toStdString() << " laid out\n" << one.laidOut.left(3000).toStdString() << "\nnot holding\n"
                << one.expected.toStdString();
            if (kind_ == Kind::Picture) {
                EXPECT_EQ(openings_.count(watches_.at(one.field)), 0) << one.field.toStdString() << ": its picture was opened";
            }
        }
        if (kind_ != Kind::Picture) return;
        for (const Shown& one : shown) {
            one.asItCame();
            draw();
            EXPECT_GT(openings_.count(watches_.at(one.field)), 0)
                << one.field.toStdString() << ": given as it came, its picture was not seen opened";
        }
    }

private:
    Kind kind_;
    FileOpenings& openings_;
    const QTemporaryDir& folder_;
    std::map<QString, int> watches_;
    inline static int pictures_ = 0;
};

// The text a reader sees of rich text.
QString readText(const QString& markup) {
    QTextDocument document;
    document.setHtml(markup);
    return document.toPlainText();
}
// An outside text shown rebuilt: what the reader sees of the markup Base::RichText shows of it, in
// a text or in a label (one line when it is plain).
QString rebuilt(const QString& outside) { return readText(Base::RichText::shown(outside).markup); }
QString rebuiltInLabel(const QString& outside) { return readText(Base::RichText::shownInLabel(outside).markup); }

// The forms of QML's Text and TextEdit.
constexpr int plainTextFormat = 0;
constexpr int richTextFormat = 1;
constexpr int autoTextFormat = 2;

// A QML Text or TextEdit that shows `outside` in the form its view set for it (Text.PlainText:
// the text itself; Text.RichText: rebuilt, as a label's when `label`). Given as it came, the item
// reads it as Qt guesses it.
Shown shownBy(QQuickItem* item, const QString& field, int format, const QString& outside, bool label = false) {
    if (!item) {
        ADD_FAILURE() << field.toStdString() << ": no item";
        return {field, outside, {}, [] {}};
    }
    EXPECT_EQ(item->property("textFormat").toInt(), format) << field.toStdString();
    QString laidOut = item->property("text").toString();
    if (format == richTextFormat) {
        // A TextEdit's text would be its document written out again.
        auto* document = item->findChild<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly);
        laidOut = document ? document->toPlainText() : QString();
    }
    const QString expected = format == plainTextFormat ? outside : label ? rebuiltInLabel(outside) : rebuilt(outside);
    return {field, expected, laidOut, [item, outside] {
                item->setProperty("textFormat", autoTextFormat);
                item->setProperty("text", outside);
            }};
}

// A label or text browser that holds `outside` as `expected`; given as it came, it reads it as
// rich text.
Shown shownBy(QLabel* label, const QString& field, const QString& expected, const QString& outside) {
    auto* document = label->findChild<QTextDocument*>();
    return {field, expected, document ? document->toPlainText() : label->text(), [label, outside] {
                label->setTextFormat(Qt::AutoText);
                label->setText(outside);
            }};
}
Shown shownBy(QTextBrowser* browser, const QString& field, const QString& expected, const QString& outside) {
    return {field, expected, browser->toPlainText(), [browser, outside] { browser->setHtml(outside); }};
}

// The items below `item` in the window's tree with the object name, or that are text items.
QList<QQuickItem*> findItems(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> found;
    if (!item) return found;
    for (QQuickItem* child : item->childItems()) {
        if (name.isEmpty() ? child->inherits("QQuickText") : child->objectName() == name) found << child;
        found << findItems(child, name);
    }
    return found;
}
QQuickItem* findItem(QQuickItem* item, const QString& name) { return findItems(item, name).value(0); }
QList<QQuickItem*> textItems(QQuickItem* item) { return findItems(item, QString()); }

// The views of the application in a window of the offscreen platform with the application's theme,
// and a server on 127.0.0.1 for the pictures of news slides.
class Views {
public:
    Views() {
        for (const char* path : {"qrc:/base/qml", "qrc:/gui/qml", "qrc:/Nesko/Qml", "qrc:/AppUtils/Qml"})
            engine_.addImportPath(QString::fromLatin1(path));
        QQmlComponent theme(&engine_, QUrl(QStringLiteral("qrc:/Nesko/Qml/velmora/gui/nesko/Theme.qml")));
        QObject* themeObject = theme.create();
        EXPECT_NE(themeObject, nullptr) << theme.errorString().toStdString();
        if (themeObject) themeObject->setParent(&engine_);
        engine_.rootContext()->setContextProperty(QStringLiteral("themeContext"), themeObject);
        card_.setData("import velmora.view.nesko 1.0 as NeskoView\nNeskoView.Notification { width: 345 }", QUrl());
        EXPECT_TRUE(card_.isReady()) << card_.errorString().toStdString();
        stories_.setData("import velmora.gui.nesko 1.0 as NeskoGui\nNeskoGui.NewsStoriesView { width: 500; height: 560 }",
                         QUrl());
        EXPECT_TRUE(stories_.isReady()) << stories_.errorString().toStdString();
        QImage slide(285, 507, QImage::Format_RGB32);
        slide.fill(Qt::darkBlue);
        EXPECT_TRUE(slide.save(QString::fromStdString((server_.root() / "slide.png").string())));
        window_.resize(600, 900);
        window_.show();
    }

    QString slidePicture() const { return QStringLiteral("http://127.0.0.1:%1/slide.png").arg(server_.port()); }

    // The card as the lists make it: made, then given its notification.
    QQuickItem* card(Notification::Notification* notification, bool fullList) {
        QQuickItem* item = add(card_.create());
        if (!item) return nullptr;
        item->setProperty("allNotificationsMode", fullList);
        item->setProperty("viewModel", QVariant::fromValue<QObject*>(notification));
        return item;
    }
    // A story's slides, the first one current.
    QQuickItem* slides(const QList<QObject*>& slides) {
        return add(stories_.createWithInitialProperties({{QStringLiteral("slidesModel"), QVariant::fromValue(slides)},
                                                         {QStringLiteral("isPreviousStoryAvailable"), false},
                                                         {QStringLiteral("isNextStoryAvailable"), false}}));
    }
    // Draws the window: what it shows has been laid out and drawn.
    void draw() {
        QCoreApplication::processEvents();
        window_.grabWindow();
    }
    void clear() {
        items_.clear();
        QCoreApplication::processEvents();
    }

private:
    QQuickItem* add(QObject* object) {
        auto* item = qobject_cast<QQuickItem*>(object);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->setParentItem(window_.contentItem());
        items_.emplace_back(item);
        return item;
    }

    velmora::test::NginxServer server_;
    QQmlEngine engine_;
    QQmlComponent card_{&engine_};
    QQmlComponent stories_{&engine_};
    QQuickWindow window_;
    std::vector<std::unique_ptr<QQuickItem>> items_;
};

// A store of notifications that holds what it was made with.
class KeptStorage : public Notification::Storage {
public:
    explicit KeptStorage(std::vector<Notification> kept) : kept_(std::move(kept)) {}
    boost::optional<boost::uuids::uuid> addNotification(const Notification&) override { return boost::none; }
    std::vector<Notification> notifications() override { return kept_; }
    boost::optional<boost::uuids::uuid> updateNotification(const Notification&) override { return boost::none; }
    void removeNotification(const boost::uuids::uuid&) override {}
    void clearNotifications() override {}
    void migrate(int, int) override {}

private:
    std::vector<Notification> kept_;
};

Notification::Notification* listed(const Notification::Center& center, int row) {
    return qobject_cast<Notification::Notification*>(center.notifications()->at(row).data());
}

// The card's title, a label, and its text, laid out as rich text.
std::vector<Shown> titleAndText(QQuickItem* card, const QString& subject, const QString& title, const QString& text) {
    return {shownBy(findItem(card, QStringLiteral("notificationTitle")), subject + QStringLiteral(" title"),
                    richTextFormat, title, true),
            shownBy(findItem(card, QStringLiteral("notificationDescription")), subject + QStringLiteral(" text"),
                    richTextFormat, text)};
}

void showMessage(Views& views, Outside& outside) {
    for (const bool fullList : {false, true}) {
        const QString subject = fullList ? QStringLiteral("message in the full list") : QStringLiteral("message as a toast");
        Notification::Center center;
        Feedback::Message message;
        message.id = QStringLiteral("m");
        message.title = outside.text(subject + QStringLiteral(" title"));
        message.content = outside.text(subject + QStringLiteral(" text"));
        const QString button = outside.text(subject + QStringLiteral(" button title"));
        message.actions = {{button, QStringLiteral("https://example.test/")}};
        center.showMessage(message);
        ASSERT_EQ(center.notifications()->count(), 1);
        QQuickItem* card = views.card(listed(center, 0), fullList);
        views.draw();
        std::vector<Shown> shown = titleAndText(card, subject, message.title, message.content);
        QQuickItem* link = nullptr;
        for (QQuickItem* item : textItems(findItem(card, QStringLiteral("notificationActions"))))
            if (item->isVisible()) link = item;
        shown.push_back(shownBy(link, subject + QStringLiteral(" button title"), richTextFormat, button, true));
        outside.expectEach(shown, [&] { views.draw(); });
        views.clear();
    }
}

void showStoredNotification(Views& views, Outside& outside) {
    const QString title = outside.text(QStringLiteral("stored title"));
    const QString text = outside.text(QStringLiteral("stored text"));
    Notification::Center center;
    center.setStorage(boost::make_shared<KeptStorage>(std::vector<Notification::Storage::Notification>{
        {boost::none, title.toStdString(), text.toStdString(), 1, Notification::currentSecondsSinceEpoch()}}));
    ASSERT_EQ(center.notifications()->count(), 1);
    QQuickItem* card = views.card(listed(center, 0), true);
    views.draw();
    outside.expectEach(titleAndText(card, QStringLiteral("stored"), title, text), [&] { views.draw(); });
}

void showThumbnails(Views& views, Outside& outside) {
    const QStringList descriptions{outside.text(QStringLiteral("first thumbnail description")),
                                   outside.text(QStringLiteral("second thumbnail description"))};
    Notification::Params params;
    params.title = QStringLiteral("Pictures");
    for (const QString& description : descriptions) params.thumbnails.append({QString(), description, {}});
    Notification::Center center;
    center.pushNotification(std::move(params));
    ASSERT_EQ(center.notifications()->count(), 1);
    QQuickItem* card = views.card(listed(center, 0), true);
    views.draw();
    const QList<QQuickItem*> labels = textItems(findItem(card, QStringLiteral("notificationThumbnails")));
    ASSERT_EQ(labels.size(), descriptions.size());
    std::vector<Shown> shown;
    shown.push_back(shownBy(labels[0], QStringLiteral("first thumbnail description"), plainTextFormat, descriptions[0]));
    shown.push_back(shownBy(labels[1], QStringLiteral("second thumbnail description"), plainTextFormat, descriptions[1]));
    outside.expectEach(shown, [&] { views.draw(); });
}

void showNewsSlide(Views& views, Outside& outside) {
    const QStringList captions{outside.text(QStringLiteral("first button caption")),
                               outside.text(QStringLiteral("second button caption"))};
    QJsonArray buttons;
    for (const QString& caption : captions)
        buttons.append(QJsonObject{{"type", "app-button"}, {"url", "https://example.test/offer"}, {"text", caption}});
    const QJsonObject slide{{"background", views.slidePicture()}, {"duration", 600000}, {"items", buttons}};
    const QJsonObject story{{"title", "Story"},
                            {"preview_image_48x48", views.slidePicture()},
                            {"timestamp", 1700000000000.0},
                            {"id", "{00000000-0000-4000-8000-00000000000a}"},
                            {"url", "https://example.test/story"},
                            {"slides", QJsonArray{slide}}};
    Feedback::NewsCenter news{std::shared_ptr<Feedback::RequestSender>(), QString()};
    ASSERT_TRUE(news.parse(QJsonDocument(QJsonObject{{"news", QJsonArray{story}}}).toJson()));
    ASSERT_EQ(news.stories().size(), 1);
    QQuickItem* view = views.slides(news.stories()[0]->slides());
    // The buttons show once the slide's picture has loaded.
    QList<QQuickItem*> shownButtons;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shownButtons.clear();
            for (QQuickItem* button : findItems(view, QStringLiteral("slideButton")))
                if (button->isVisible()) shownButtons << button;
            return shownButtons.size() == captions.size();
        },
        30000))
        << "the slide's picture did not load";
    views.draw();
    std::vector<Shown> shown;
    shown.push_back(shownBy(textItems(shownButtons[0]).value(0), QStringLiteral("first button caption"), plainTextFormat,
                            captions[0]));
    shown.push_back(shownBy(textItems(shownButtons[1]).value(0), QStringLiteral("second button caption"), plainTextFormat,
                            captions[1]));
    outside.expectEach(shown, [&] { views.draw(); });
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The offer of an update whose appcast carries the outside texts, then its package refused for an
// entry name that carries one, and the failure box that quotes it.
void showUpdate(Views&, Outside& outside) {
    const QString version = QStringLiteral("2.2") + outside.text(QStringLiteral("version"));
    const QString minimumSystemVersion = outside.text(QStringLiteral("minimum system version"));
    const QStringList descriptions{outside.text(QStringLiteral("first description")),
                                   outside.text(QStringLiteral("second description"))};
    const QString entry = QStringLiteral("../") + outside.text(QStringLiteral("failed update's reason"));

    QTemporaryDir temp;
    const QString installed = SoftwareUpdate::test::makeInstalledTree(temp.filePath(QStringLiteral("app")));
    auto network = std::make_shared<SoftwareUpdate::test::ScriptedNetwork>();
    SoftwareUpdate::test::makeZip(temp.filePath(QStringLiteral("package.zip")), {{entry, "x"}});
    QFile package(temp.filePath(QStringLiteral("package.zip")));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    network->package = package.readAll();
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(network->package, QCryptographicHash::Md5).toHex());
    const QString item = QStringLiteral(
        R"(<item><title>App</title><link>https://updates.example.test/</link><description>%1</description>)"
        R"(<sparkle:version>%2</sparkle:version><enclosure sparkle:os="linux-64" %3 url="%4" md5="%5"/></item>)");
    network->appcast.content =
        (QStringLiteral(R"(<rss xmlns:sparkle="x"><channel>)") +
         item.arg(xmlEscaped(descriptions[0]), xmlEscaped(version),
                  QStringLiteral(R"(sparkle:minimumSystemVersion="%1")").arg(xmlEscaped(minimumSystemVersion)),
                  SoftwareUpdate::test::packageUrl, digest) +
         item.arg(xmlEscaped(descriptions[1]), QStringLiteral("2.1"), QString(), SoftwareUpdate::test::packageUrl, digest) +
         QStringLiteral("</channel></rss>"))
            .toStdString();
    auto manager = QSharedPointer<Manager>::create(QStringLiteral("com.example.app"), QStringLiteral("App"),
                                                   QStringLiteral("2.0"), SoftwareUpdate::test::feedUrl, network);
    manager->setBuildPlatform(QStringLiteral("linux-64"));
    manager->setRunPlatform(QStringLiteral("linux-64"));
    manager->setInstallation(installed, installed + QStringLiteral("/bin/run"));
    manager->setShellBehavior(Manager::CallOnQuit);
    auto controller = std::make_unique<ManagerController>(
        manager, QStringLiteral("https://example.test/"), QStringLiteral("https://example.test/guide"),
        ManagerController::Schedule{std::chrono::hours(1), std::chrono::hours(1)});

    manager->check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->updateView() != nullptr; }, 15000));
    SoftwareUpdate::UpdateView* offer = controller->updateView();
    ASSERT_EQ(manager->patch().minimumSystemVersion, minimumSystemVersion);
    offer->grab();
    auto* notes = offer->findChild<QTextBrowser*>(QStringLiteral("releaseNotes"));
    auto* summary = offer->findChild<QLabel*>(QStringLiteral("descriptionLabel"));
    ASSERT_TRUE(notes && summary);
    EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    std::vector<Shown> shown;
    shown.push_back(shownBy(summary, QStringLiteral("version"), Base::Version::minimize(version), version));
    // The sentence filled with the version unchanged.
    shown.push_back(shownBy(notes, QStringLiteral("minimum system version"),
                            QStringLiteral("Requires Linux %1 or higher.").arg(minimumSystemVersion), minimumSystemVersion));
    shown.push_back(shownBy(notes, QStringLiteral("first description"), rebuilt(descriptions[0]), descriptions[0]));
    shown.push_back(shownBy(notes, QStringLiteral("second description"), rebuilt(descriptions[1]), descriptions[1]));
    outside.expectEach(shown, [&] { offer->grab(); });

    // The failure box is modal: it is looked at while it shows, then closed.
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        boxSeen = true;
        box->grab();
        auto* reason = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (reason) {
            outside.expectEach({shownBy(reason, QStringLiteral("failed update's reason"), entry, entry)},
                               [box] { box->grab(); });
        } else {
            ADD_FAILURE() << "the box shows no reason";
        }
        box->reject();
    });
    poll.start(5);
    auto* install = offer->findChild<QPushButton*>(QStringLiteral("actionButton"));
    ASSERT_TRUE(install && install->isEnabled());
    install->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxSeen && !QApplication::activeModalWidget(); }, 30000));
    controller.reset();
    manager.reset();
}

class OutsideText : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openings.isValid());
        ASSERT_TRUE(folder.isValid());
        QSettings().clear();
        Notification::Center::setSystemNotifier({[] { return false; }, [](const Gui::SystemNotification&) {}});
    }
    void TearDown() override { Notification::Center::setSystemNotifier({}); }

    FileOpenings openings;
    QTemporaryDir folder;
};

TEST_F(OutsideText, EachFieldIsShownAsTextOrRebuiltAndNoViewOpensALocalFile) {
    struct Source {
        const char* what;
        void (*show)(Views&, Outside&);
    };
    const Source sources[] = {
        {"a message", showMessage},
        {"a stored notification", showStoredNotification},
        {"a notification's thumbnails", showThumbnails},
        {"a news slide", showNewsSlide},
        {"an update", showUpdate},
    };
    Views views;
    for (const Kind kind : {Kind::Picture, Kind::WideTable}) {
        for (const Source& source : sources) {
            SCOPED_TRACE(std::string(source.what) + (kind == Kind::Picture ? ", a picture of a local file" : ", the wide table"));
            Outside outside(kind, openings, folder);
            source.show(views, outside);
            views.clear();
        }
    }
}


// Fields with nothing in them to measure (none given, empty, blanks, line breaks) are answered before
// the measuring is asked for: each view that waited for them shows, with the stand-in of the
// measuring process answering the others at once too.
TEST_F(OutsideText, FieldsWithNothingToMeasureShowTheirView) {
    // An update offered by an appcast of one item, with the controller that shows its windows.
    struct Update {
        QTemporaryDir temp;
        std::shared_ptr<SoftwareUpdate::test::ScriptedNetwork> network = std::make_shared<SoftwareUpdate::test::ScriptedNetwork>();
        QSharedPointer<Manager> manager;
        std::unique_ptr<ManagerController> controller;
        explicit Update(const QString& description) {
            const QString installed = SoftwareUpdate::test::makeInstalledTree(temp.filePath(QStringLiteral("app")));
            network->appcast.content =
                QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>App</title>%1)"
                               R"(<sparkle:version>2.1</sparkle:version><enclosure url="%2" md5="%3"/></item></channel></rss>)")
                    .arg(description, SoftwareUpdate::test::packageUrl, QString(32, u'0'))
                    .toStdString();
            manager = QSharedPointer<Manager>::create(QStringLiteral("com.example.app"), QStringLiteral("App"),
                                                      QStringLiteral("2.0"), SoftwareUpdate::test::feedUrl, network);
            manager->setInstallation(installed, installed + QStringLiteral("/bin/run"));
            controller = std::make_unique<ManagerController>(
                manager, QStringLiteral("https://example.test/"), QStringLiteral("https://example.test/guide"),
                ManagerController::Schedule{std::chrono::hours(1), std::chrono::hours(1)});
        }
    };
    const auto offer = [](const QString& description) {
        Update update(description);
        update.manager->check();
        ASSERT_TRUE(QTest::qWaitFor([&] { return update.controller->updateView() != nullptr; }, 15000)) << "no offer";
        update.controller->updateView()->grab();
        auto* notes = update.controller->updateView()->findChild<QTextBrowser*>(QStringLiteral("releaseNotes"));
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->toPlainText().trimmed().isEmpty()) << notes->toPlainText().toStdString();
    };
    const auto failure = [](const QString& reason) {
        Update update{QString()};
        QString informative;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                informative = box->informativeText();
                box->reject();
            }
        });
        poll.start(5);
        emit update.manager->updateFailed(Manager::DecompressError, reason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !informative.isEmpty(); }, 15000)) << "no failure box";
        EXPECT_TRUE(informative.contains(ManagerController::errorText(Manager::DecompressError))) << informative.toStdString();
        EXPECT_EQ(informative.endsWith(QLatin1String("<br><br>")), false) << informative.toStdString();
    };
    const auto message = [](const QString& title, const QString& text) {
        Notification::Center center;
        Feedback::Message message;
        message.id = QStringLiteral("m");
        message.title = title;
        message.content = text;
        message.actions = {{QString(), QStringLiteral("https://example.test/")}};
        center.showMessage(message);
        ASSERT_EQ(center.notifications()->count(), 1);
        EXPECT_EQ(center.newNotifications()->rowCount(), 1) << "no toast";
    };
    const auto stored = [](const std::string& title, const std::string& text) {
        Notification::Center center;
        center.setStorage(boost::make_shared<KeptStorage>(std::vector<Notification::Storage::Notification>{
            {boost::none, title, text, 1, Notification::currentSecondsSinceEpoch()},
            {boost::none, "Hello", "Hello", 1, Notification::currentSecondsSinceEpoch()}}));
        EXPECT_EQ(center.notifications()->count(), 2);
        EXPECT_EQ(center.userNotificationList()->rowCount(), 2);
    };
    const auto slides = [] {
        QJsonArray buttons{QJsonObject{{"type", "app-button"}, {"url", "https://example.test/offer"}, {"text", ""}}};
        const QJsonObject story{{"title", "Story"},
                                {"preview_image_48x48", "https://example.test/preview.png"},
                                {"timestamp", 1700000000000.0},
                                {"id", "{00000000-0000-4000-8000-00000000000b}"},
                                {"slides", QJsonArray{QJsonObject{{"background", "https://example.test/1.png"}, {"items", buttons}},
                                                      QJsonObject{{"background", "https://example.test/2.png"}}}}};
        Feedback::NewsCenter news{std::shared_ptr<Feedback::RequestSender>(), QString()};
        ASSERT_TRUE(news.parse(QJsonDocument(QJsonObject{{"news", QJsonArray{story}}}).toJson()));
        ASSERT_EQ(news.stories().size(), 1);
        EXPECT_EQ(news.stories()[0]->slides().size(), 2);
    };
    struct Case {
        const char* what;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"an offer whose item has no notes", [&] { offer(QString()); }},
        {"an offer whose notes are empty", [&] { offer(QStringLiteral("<description></description>")); }},
        {"an offer whose notes are blanks", [&] { offer(QStringLiteral("<description>  \n </description>")); }},
        {"a failure without a reason", [&] { failure(QString()); }},
        {"a failure whose reason is blanks", [&] { failure(QStringLiteral("   ")); }},
        {"a message of blanks and line breaks", [&] { message(QStringLiteral("  "), QStringLiteral("<br> <br/>")); }},
        {"a message of no visible character", [&] { message(QStringLiteral("<br>"), QStringLiteral("\u200b ")); }},
        {"a stored row without title or text", [&] { stored("", ""); }},
        {"a stored row of blanks", [&] { stored(" ", "<p> </p>"); }},
        {"slides without captions", slides},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        EXPECT_EQ(Base::OutsideText::Gauge::instance()->pending(), 0);
    }
}

}  // namespace
