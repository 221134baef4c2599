// The command line of the start-up chain: the shell's five options, the updater's options read
// from the same arguments, unknown options ignored, and the feed options taking an address or a
// local path.
#include "AppUtils/Qml/AppInitializer.h"
#include "softwareupdate/Manager.h"
#include "softwareupdate/Parameters.h"
#include "velmora/http/HttpApplicationContext.h"

#include <QDir>
#include <QUrl>

#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

namespace {

// Only the parsing steps are used; nothing here runs the application.
class ParsingInitializer : public AppUtils::Qml::AppInitializer {
public:
    using AppUtils::Qml::AppInitializer::AppInitializer;
    using AppUtils::AppInitializer::isAfterUpdate;
    using AppUtils::AppInitializer::isInstallMode;
    using AppUtils::AppInitializer::parseArgs;

protected:
    // The overrides do nothing, because the tests go no further than parseArgs.
    void initSpecificSingletons() override {}
    void initSpecificQmlResources() override {}
    std::unique_ptr<QObject> initMainViewModel(const QSharedPointer<SoftwareUpdate::Manager>&,
                                               std::unique_ptr<Feedback::MessageCenter>&&) override {
        // No main view model is needed for parsing.
        return nullptr;
    }
};

// One command line with its expected results. The two flags come last and default to false, so a
// case names them only when it expects true.
struct Case {
    const char* name;
    QStringList arguments;
    QString messages, appcast, locale, news;
    QStringList logSources;
    bool install = false;
    bool updated = false;
};

// Runs each command line through a new initializer and compares all the option values, the log
// sources and the two updater flags.
TEST(CommandLine, OptionsAreReadAndUnknownOnesIgnored) {
    // The first argument is the program itself, as in a real argument list; the options start
    // after it.
    const QString program = QStringLiteral("/opt/app/bin/app");
    // Without a log option the expected sources are a list holding one empty string, not an empty
    // list. "Feedback=t;;all=i" gives three parts, the middle one empty. Both spellings --log and
    // --lg are read, and values may follow a space or an equals sign.
    const QList<Case> cases{
        {"none", {program}, {}, {}, {}, {}, {QString()}},
        {"short forms",
         {program, "-m", "http://127.0.0.1:8080/m.xml", "-a", "https://h/a.xml", "-l", "de", "-n", "http://h/n.json"},
         "http://127.0.0.1:8080/m.xml", "https://h/a.xml", "de", "http://h/n.json", {QString()}},
        {"long forms",
         {program, "--messages=file:///tmp/m.xml", "--appcast", "a.xml", "--locale=fr", "--news", "n.json", "--log", "x=d"},
         "file:///tmp/m.xml", "a.xml", "fr", "n.json", {"x=d"}},
        {"log sources keep empty parts", {program, "--lg", "Feedback=t;;all=i"}, {}, {}, {}, {}, {"Feedback=t", "", "all=i"}},
        {"unknown options, help and version change nothing",
         {program, "--opengl", "software", "-h", "--version", "--bogus", "-l", "en"}, {}, {}, "en", {}, {QString()}},
        {"the updater's options", {program, "--suinstall", "/opt/app", "--sunolaunch", "1"}, {}, {}, {}, {}, {QString()}, true},
        {"a start after an update", {program, "--suupdated", "1", "-l", "it"}, {}, {}, "it", {}, {QString()}, false, true},
    };
    // The io_context is never run; it supplies the executor that the HTTP context is built on.
    // Both are declared before the loop and so outlive the initializers that refer to the context.
    boost::asio::io_context io;
    velmora::http::HttpApplicationContext context(io.get_executor());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new initializer for each case, so options of one command line cannot show up in the
        // next.
        ParsingInitializer initializer(QString(), AppUtils::ApplicationDesc(), context, nullptr, QString());
        initializer.parseArgs(c.arguments);
        const QCommandLineParser& parser = initializer.commandLine();
        // The parser returns the text as typed: "a.xml" stays "a.xml" here, and turning a path
        // into an address is left to feedAddress.
        EXPECT_EQ(parser.value(AppUtils::AppInitializer::messagesOption), c.messages);
        EXPECT_EQ(parser.value(AppUtils::AppInitializer::appcastOption), c.appcast);
        EXPECT_EQ(parser.value(AppUtils::AppInitializer::localeOption), c.locale);
        EXPECT_EQ(parser.value(AppUtils::AppInitializer::newsUrlOption), c.news);
        EXPECT_EQ(initializer.logSources(), c.logSources);
        // True just for the case with --suinstall; the --sunolaunch beside it has no check of its
        // own.
        EXPECT_EQ(initializer.isInstallMode(), c.install);
        // Follows --suupdated, and the locale given in the same command line is still read.
        EXPECT_EQ(initializer.isAfterUpdate(), c.updated);
    }
}

// Web and file addresses pass through unchanged, while plain paths become file addresses.
TEST(CommandLine, FeedOptionsTakeAnAddressOrALocalPath) {
    using AppUtils::AppInitializer;
    // An option that was not given stays empty instead of being resolved against the current
    // folder.
    EXPECT_EQ(AppInitializer::feedAddress(QString()), QString());
    EXPECT_EQ(AppInitializer::feedAddress(QStringLiteral("http://127.0.0.1:9000/feed.xml")),
              QStringLiteral("http://127.0.0.1:9000/feed.xml"));
    EXPECT_EQ(AppInitializer::feedAddress(QStringLiteral("https://example.org/n.json")),
              QStringLiteral("https://example.org/n.json"));
    EXPECT_EQ(AppInitializer::feedAddress(QStringLiteral("file:///srv/feeds/a.xml")), QStringLiteral("file:///srv/feeds/a.xml"));
    // The path contains a space, so the expected text is built by QUrl as well and follows its way
    // of writing it.
    EXPECT_EQ(AppInitializer::feedAddress(QStringLiteral("/srv/feeds/news feed.json")),
              QUrl::fromLocalFile(QStringLiteral("/srv/feeds/news feed.json")).toString());
    // A relative path is taken from the current folder.
    EXPECT_EQ(AppInitializer::feedAddress(QStringLiteral("feeds/m.xml")),
              QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("feeds/m.xml"))).toString());
}

}  // namespace
