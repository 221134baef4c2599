// The logging front: the grammar of the "log" option, lines with and without a channel, the
// per-class logger's attributes, and a started log whose file honours the levels asked for.
#include "base/Log.h"
#include "base/Logger.h"

#include "log_capture.h"

#include "velmora/http/HttpError.h"
#include "velmora/http/HttpSimpleRequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Base::Log;

namespace {

// Tests the Log front first without a started log, catching records in a LogCapture, and at the
// end with a real log file on disk. The order of the tests matters: googletest runs them as
// defined within a suite, the first needs a process in which initialize() has not run, and the
// last shuts the log down. Option parsing and HTTP result lines are driven by tables whose rows
// pair an input with the exact levels, channels or text expected.
struct GrammarCase {
    QString option;  // the value of the option, entries separated by ";"
    Log::Level defaultLevel;
    QList<std::pair<QString, Log::Level>> channels;
};

// Logger takes the channel from the static "name" of its first template argument, so a channel is
// a type and not a runtime value.
struct TestChannel {
    static constexpr const char* name = Base::LogChannel::gui;
};

namespace Feature {
// Sits in a nested namespace so that the test can tell the short class name "Worker" from a
// qualified one.
class Worker : public Base::Logger<TestChannel, Worker> {};
}  // namespace Feature

}  // namespace

TEST(Log, NoFileBeforeInitialize) { EXPECT_TRUE(Log::logFile().isEmpty()); EXPECT_EQ(Log::instance(), nullptr); }

TEST(Log, OptionGrammar) {
    // A name without "=" gets trace, and so does an unknown level. Level words are case-sensitive,
    // so "Error" also ends as trace, and "ALL" is an ordinary channel. Text after a second "=" is
    // ignored: "x=w=e" gives warning. For a repeated "all" the last one wins, while repeated
    // channels are both kept in order.
    const std::vector<GrammarCase> cases = {
        {"", Log::InfoLevel, {}},
        {";;", Log::InfoLevel, {}},
        {"all=d;Feedback=e", Log::DebugLevel, {{"Feedback", Log::ErrorLevel}}},
        {"SoftwareUpdate", Log::InfoLevel, {{"SoftwareUpdate", Log::TraceLevel}}},
        {"lg=w", Log::InfoLevel, {{"lg", Log::WarningLevel}}},
        {"all", Log::TraceLevel, {}},
        {"ALL=e", Log::InfoLevel, {{"ALL", Log::ErrorLevel}}},
        {"Feedback=verbose", Log::InfoLevel, {{"Feedback", Log::TraceLevel}}},
        {"Feedback=Error", Log::InfoLevel, {{"Feedback", Log::TraceLevel}}},
        {"a=trace;b=t;c=debug;d=info;e=i;f=warning;g=error;h=fatal;i=f",
         Log::InfoLevel,
         {{"a", Log::TraceLevel}, {"b", Log::TraceLevel}, {"c", Log::DebugLevel}, {"d", Log::InfoLevel},
          {"e", Log::InfoLevel}, {"f", Log::WarningLevel}, {"g", Log::ErrorLevel}, {"h", Log::FatalLevel},
          {"i", Log::FatalLevel}}},
        {"x=w=e", Log::InfoLevel, {{"x", Log::WarningLevel}}},
        {"=e", Log::InfoLevel, {{"", Log::ErrorLevel}}},
        {"all=e;all=w", Log::WarningLevel, {}},
        {"Feedback=e;Feedback=d", Log::InfoLevel, {{"Feedback", Log::ErrorLevel}, {"Feedback", Log::DebugLevel}}},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        // parseOptions receives entries that are already split. An empty option still arrives as
        // one empty entry and ";;" as three, so blank entries must be skipped and not read as a
        // channel without a name.
        const Log::Options options = Log::parseOptions(c.option.split(u';'));
        EXPECT_EQ(options.defaultLevel, c.defaultLevel);
        EXPECT_EQ(options.channels, c.channels);
    }
}

TEST(Log, LinesWithAndWithoutChannel) {
    velmora::test::LogCapture capture;
    Log::warning(QStringLiteral("plain \u00e9t\u00e9"));
    Log::error(QStringLiteral("FileSystem::copy"), QStringLiteral("with channel"));
    // With no level given, write() logs at info.
    Log::write(QStringLiteral("default level"));
    const auto records = capture.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, velmora::log::warning);
    EXPECT_EQ(records[0].channel, "");
    EXPECT_EQ(records[0].message, "plain \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(records[1].level, velmora::log::error);
    EXPECT_EQ(records[1].channel, "FileSystem::copy");
    EXPECT_EQ(records[2].level, velmora::log::info);
}

TEST(Log, PerClassLoggerCarriesChannelAndShortClassName) {
    velmora::test::LogCapture capture;
    Feature::Worker worker;
    // The arguments are streamed one after another into a single message, so text and number
    // become "working 3".
    worker.write(velmora::log::info, "working ", 3);
    const auto records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].channel, "app_Gui");
    EXPECT_EQ(records[0].className, "Worker");
    EXPECT_EQ(records[0].message, "working 3");
}

TEST(Log, HttpRequestResultLine) {
    struct Case {
        const char* what;
        boost::system::error_code error;
        velmora::log::severity_level level;
        std::string message;
    };
    // An HTTP status travels as an error code even on success, so 200 has to be recognised by its
    // category and value; a nonzero value alone does not mean failure. Failed requests print the
    // category, value and message, as in "velmora.http:404 (Not Found)"; 111 is the Linux number
    // for a refused connection.
    const Case cases[] = {
        {"status 200", {200, velmora::http::get_http_error_category()}, velmora::log::info,
         "Request to 'http://h/\xc3\xa9' succeeded"},
        {"status 404", {404, velmora::http::get_http_error_category()}, velmora::log::error,
         "Request to 'http://h/\xc3\xa9' failed with error: velmora.http:404 (Not Found)."},
        {"transport failure", boost::system::errc::make_error_code(boost::system::errc::connection_refused),
         velmora::log::error, "Request to 'http://h/\xc3\xa9' failed with error: generic:111 (Connection refused)."},
    };
    for (const Case& c : cases) {
        velmora::test::LogCapture capture;
        velmora::http::HttpSimpleResponse response;
        response.error = c.error;
        // The accented letter is given as UTF-8 bytes and must reach the log line unchanged.
        response.url = "http://h/\xc3\xa9";
        Log::writeHttpRequestResult(response);
        const auto records = capture.records();
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].level, c.level) << c.what;
        EXPECT_EQ(records[0].channel, "") << c.what;
        EXPECT_EQ(records[0].message, c.message) << c.what;
    }
}

// Last: shutting the process log down is for good.
TEST(Log, StartedLogWritesTheLevelsAskedFor) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Must come before initialize(), which settles the folder of the log file.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

    // Sets warning as the default and debug for "Feedback" alone; the empty third entry has no
    // effect.
    Log::initialize({QStringLiteral("all=w"), QStringLiteral("Feedback=d"), QString()});
    ASSERT_NE(Log::instance(), nullptr);
    const QString file = Log::logFile();
    ASSERT_FALSE(file.isEmpty());
    // The writable data folder with the application name appended.
    const QString expectedFolder = QDir(data.path()).filePath(QStringLiteral("VelmoraTests/base-tests/base-tests"));
    EXPECT_EQ(QFileInfo(file).absolutePath(), expectedFolder);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("app_")));

    // Two lines fall under the default level and two name a channel. Info lies below warning and
    // is dropped; "Feedback" has its own lower level, so its debug line is kept, while "Other"
    // falls back to the default and loses its own.
    Log::info(QStringLiteral("info-dropped"));
    Log::warning(QStringLiteral("warning-kept"));
    Log::debug(QStringLiteral("Feedback"), QStringLiteral("feedback-debug-kept"));
    Log::debug(QStringLiteral("Other"), QStringLiteral("other-debug-dropped"));
    // The file is read only after shutdown, when pending lines have been written out.
    Log::shutdown();
    Log::shutdown();  // harmless twice

    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("warning-kept"));
    EXPECT_TRUE(text.contains("feedback-debug-kept"));
    EXPECT_FALSE(text.contains("info-dropped"));
    EXPECT_FALSE(text.contains("other-debug-dropped"));
}
