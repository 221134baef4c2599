// The logging front of the Qt layers over the process log: starts it from the command-line
// option "log" (entries "channel=level", "all=level" for the default), names this run's file, and
// writes lines with or without a channel. Every text goes on as UTF-8.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

namespace velmora::http {
struct HttpSimpleResponse;
}

namespace Base {

class Log : public QObject {
    Q_OBJECT
public:
    enum Level { TraceLevel = 0, DebugLevel = 1, InfoLevel = 2, WarningLevel = 3, ErrorLevel = 4, FatalLevel = 5 };
    Q_ENUM(Level)

    // What the "log" option asks for: the default level and per-channel levels, in order.
    struct Options {
        Level defaultLevel = InfoLevel;
        QList<std::pair<QString, Level>> channels;
    };
    // The option's grammar without side effects: empty entries skipped; "channel" alone is trace;
    // an unknown level word is trace; "all" (exactly) sets the default.
    static Options parseOptions(const QList<QString>& entries);

    // Applies the options, starts the process log in the application's writable data folder
    // (created when missing) under the name "app" and makes the front object.
    static void initialize(QList<QString> entries);
    static void shutdown();
    static Log* instance();
    // Full path of this run's log file; empty when logging was not started.
    static QString logFile();
    // The folder initialize() puts every run's log file in (the application's writable data
    // folder); it may not exist yet.
    static QString logFolder();

    Q_INVOKABLE static void write(const QString& message, Base::Log::Level level = InfoLevel);
    Q_INVOKABLE static void write(const QString& where, const QString& message, Base::Log::Level level = InfoLevel);

    Q_INVOKABLE static void fatal(const QString& message) { write(message, FatalLevel); }
    Q_INVOKABLE static void fatal(const QString& where, const QString& message) { write(where, message, FatalLevel); }
    Q_INVOKABLE static void error(const QString& message) { write(message, ErrorLevel); }
    Q_INVOKABLE static void error(const QString& where, const QString& message) { write(where, message, ErrorLevel); }
    Q_INVOKABLE static void warning(const QString& message) { write(message, WarningLevel); }
    Q_INVOKABLE static void warning(const QString& where, const QString& message) { write(where, message, WarningLevel); }
    Q_INVOKABLE static void info(const QString& message) { write(message, InfoLevel); }
    Q_INVOKABLE static void info(const QString& where, const QString& message) { write(where, message, InfoLevel); }
    Q_INVOKABLE static void debug(const QString& message) { write(message, DebugLevel); }
    Q_INVOKABLE static void debug(const QString& where, const QString& message) { write(where, message, DebugLevel); }
    Q_INVOKABLE static void trace(const QString& message) { write(message, TraceLevel); }
    Q_INVOKABLE static void trace(const QString& where, const QString& message) { write(where, message, TraceLevel); }

    // Info "Request to '<url>' succeeded" for a successful request; otherwise one error line with
    // the response's error text (which names the request's URL).
    static void writeHttpRequestResult(const velmora::http::HttpSimpleResponse& response);

private:
    Log() = default;
};

}  // namespace Base
