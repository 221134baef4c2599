// The real program started whatever the locale variables name, with locales the system has not
// generated: a normal start reaches its main window and writes its log (also into a data folder
// whose name is not ASCII), the interface language still follows the setting, the system language
// and the one asked for on the command line, the install mode gets as far as refusing a target of
// its own accord, and a start that fails on the way says why on standard error and, once the log
// exists, in the log.
#include "installed_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>

namespace {

using app_test::ApplicationHome;
using app_test::logsBelow;
using testing::HasSubstr;
using testing::Not;

bool localeGenerated(const char* name) {
    try {
        std::locale{name};
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

enum class Display { Offscreen, None };
enum class Ends { AfterTheAgreement, RefusingTheTarget, WithAFailure, MainWindowFails };

struct Row {
    const char* name = "";
    QStringList variables = {};  // "NAME=value"; the locale variables not named are unset
    Display display = Display::Offscreen;
    bool installMode = false;
    QString dataFolder = {};   // the data folder's name below the home; "data" when empty
    QString setLanguage = {};  // the language stored in the settings
    QStringList arguments = {};  // the program's arguments (the install mode's are added to them)
    QString failAt = {};       // where the start is made to fail (START_FAILURE_AT)
    Ends ends = Ends::AfterTheAgreement;
    QString language = {};     // the interface language the log names ("Using locale ...")
};

TEST(StartUnderAnyLocale, TheProgramRunsAndReportsWhatEndsItUnderLocalesTheSystemLacks) {
    ASSERT_FALSE(localeGenerated("xx_YY.UTF-8"));
    ASSERT_FALSE(localeGenerated("de_DE.UTF-8")) << "the rows need de_DE.UTF-8 not to be generated";

    const QString nonAscii = QStringLiteral("Dat\u00e4 \u2713 \U0001F4C1");
    const Row rows[] = {
        {.name = "LANG names a locale that does not exist; non-ASCII data folder",
         .variables = {"LANG=xx_YY.UTF-8"}, .dataFolder = nonAscii},
        {.name = "LANG names German, not generated: German interface", .variables = {"LANG=de_DE.UTF-8"},
         .language = QStringLiteral("de")},
        {.name = "LC_ALL names one", .variables = {"LANG=C.UTF-8", "LC_ALL=xx_YY.UTF-8"}},
        {.name = "LC_CTYPE names one", .variables = {"LANG=C.UTF-8", "LC_CTYPE=de_DE.UTF-8"}},
        {.name = "the language setting wins over LANG", .variables = {"LANG=de_DE.UTF-8"},
         .setLanguage = QStringLiteral("fr"), .language = QStringLiteral("fr")},
        // The language asked for on the command line, in any case, wins over the setting.
        {.name = "-l zh_TW: Chinese (Taiwan) interface", .variables = {"LANG=de_DE.UTF-8"},
         .setLanguage = QStringLiteral("fr"), .arguments = {"-l", "zh_TW"}, .language = QStringLiteral("zh_TW")},
        {.name = "--locale=DE: German interface", .variables = {"LANG=C.UTF-8"},
         .arguments = {"--locale=DE"}, .language = QStringLiteral("de_DE")},
        {.name = "install mode without a display", .variables = {"LANG=xx_YY.UTF-8"}, .display = Display::None,
         .installMode = true, .ends = Ends::RefusingTheTarget},
        {.name = "install mode with a display", .variables = {"LANG=de_DE.UTF-8"}, .installMode = true,
         .ends = Ends::RefusingTheTarget},
        {.name = "a failure before the log exists", .variables = {"LANG=xx_YY.UTF-8"},
         .failAt = QStringLiteral("before-log"), .ends = Ends::WithAFailure},
        {.name = "a failure once the log exists", .variables = {"LANG=xx_YY.UTF-8"}, .dataFolder = nonAscii,
         .failAt = QStringLiteral("after-log"), .ends = Ends::WithAFailure},
        // Qt's own setting names a controls style that does not exist: the main window cannot load.
        {.name = "a main window that fails to load", .variables = {"LANG=xx_YY.UTF-8", "QT_QUICK_CONTROLS_STYLE=NoSuchStyle"},
         .ends = Ends::MainWindowFails},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ApplicationHome home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = home.environment();
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& variable : row.variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        if (row.display == Display::None) environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!row.dataFolder.isEmpty()) {
            const QString data = QDir(home.path()).filePath(row.dataFolder);
            ASSERT_TRUE(QDir().mkpath(data));
            environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        }
        if (!row.failAt.isEmpty()) {
            environment.insert(QStringLiteral("LD_PRELOAD"), environment.value(QStringLiteral("LD_PRELOAD")) +
                                                                 QStringLiteral(":" START_FAILURE_INJECTOR));
            environment.insert(QStringLiteral("START_FAILURE_AT"), row.failAt);
        }
        if (!row.setLanguage.isEmpty()) home.setSetting(QStringLiteral("locale"), row.setLanguage);

        // The install mode is given a folder that is no installation of the application.
        QTemporaryDir target;
        ASSERT_TRUE(target.isValid());
        const QString targetFile = target.filePath(QStringLiteral("kept"));
        {
            QFile file(targetFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not an installation");
        }
        QStringList arguments = row.arguments;
        if (row.installMode) arguments << QStringLiteral("--suinstall=") + target.path() << QStringLiteral("--sunolaunch=true");

        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(app_test::buildProgram(), arguments);
        ASSERT_TRUE(app.waitForFinished(90000)) << home.report().join(u'\n').toStdString();
        home.endReportedProcesses();
        const std::string errors = app.readAllStandardError().toStdString();
        const std::string logs = logsBelow(home.path()).toStdString();
        const std::string report = home.report().join(u'\n').toStdString();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors;

        switch (row.ends) {
        case Ends::AfterTheAgreement:
            // The main window is shown; the agreement, not accepted yet, is cancelled by the probe
            // and the run ends.
            EXPECT_EQ(app.exitCode(), 0) << errors;
            EXPECT_EQ(home.reported(QStringLiteral("window")).size(), 1) << report << "\n" << errors;
            EXPECT_EQ(home.reported(QStringLiteral("agreement")).size(), 1) << report;
            EXPECT_THAT(logs, HasSubstr("Agreement rejected")) << errors;
            break;
        case Ends::RefusingTheTarget:
            EXPECT_EQ(home.reported(QStringLiteral("window")).size(), 0) << report;
            EXPECT_THAT(logs, HasSubstr("install update requested")) << errors;
            if (row.display == Display::None) {
                // Without a display the refusal is told on standard error, and the run fails.
                EXPECT_EQ(app.exitCode(), 1) << errors;
                EXPECT_THAT(errors, HasSubstr("The update failed")) << errors;
            } else {
                // With one, in the failure box.
                EXPECT_EQ(home.reported(QStringLiteral("box")).size(), 1) << report << "\n" << errors;
            }
            EXPECT_EQ(app_test::entries(target.path()), QStringList{"kept"});
            break;
        case Ends::WithAFailure: {
            const std::string what = "forced failure " + std::string(row.failAt == u"before-log" ? "before" : "after") +
                                     " the log";
            EXPECT_EQ(app.exitCode(), 1) << errors;
            EXPECT_EQ(home.reported(QStringLiteral("window")).size(), 0) << report;
            EXPECT_THAT(errors, HasSubstr(what)) << errors;
            if (row.failAt == u"before-log") {
                EXPECT_EQ(logs, "");
            } else {
                EXPECT_THAT(logs, HasSubstr("args: ")) << errors;
                EXPECT_THAT(logs, HasSubstr(what)) << logs;
            }
            break;
        }
        case Ends::MainWindowFails:
            // Said in a box, on standard error and in the log, once.
            EXPECT_EQ(app.exitCode(), 1) << errors;
            EXPECT_THAT(home.reported(QStringLiteral("box")).join(u'\n').toStdString(), HasSubstr("could not be loaded"))
                << report;
            EXPECT_THAT(logs, HasSubstr("[ShowFailed]"));
            EXPECT_EQ(QString::fromStdString(errors).count(QStringLiteral("[ShowFailed]")), 1) << errors;
            EXPECT_THAT(errors, Not(HasSubstr("The run ended on an error"))) << errors;
            break;
        }
        if (!row.dataFolder.isEmpty() && row.failAt != u"before-log") {
            // The log is in the data folder of the non-ASCII name.
            EXPECT_THAT(logsBelow(QDir(home.path()).filePath(row.dataFolder)).toStdString(), HasSubstr("args: "));
        }
        if (!row.language.isEmpty()) {
            EXPECT_THAT(logs, HasSubstr("Using locale " + row.language.toStdString())) << errors;
        }
        // Nothing the start leaves behind says the locale could not be built.
        EXPECT_THAT(errors, Not(HasSubstr("_S_create_c_locale")));
    }
}

}  // namespace
