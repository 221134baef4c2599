/*
 * Turns the text entries of the log option into levels, starts the process log with them and
 * passes messages on to it. parseOptions gathers all entries first, so initialize can set the
 * channel levels before init starts the log with the default level. The write functions are static
 * and go straight to the process log, without using the object that logObject holds.
 */
#include "base/Log.h"

#include "base/FileSystem.h"

#include "velmora/core/Log2.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"

#include <QStandardPaths>

#include <memory>

namespace Base {

namespace {

// Until initialize has run the pointer is null, and that is what instance() returns.
std::unique_ptr<Log>& logObject() {
    static std::unique_ptr<Log> object;
    return object;
}

// Words match exactly and in lower case: "d" and "debug" give DebugLevel, while "Debug" or an
// empty word falls through to TraceLevel.
Log::Level levelFromWord(const QString& word) {
    if (word == u"trace" || word == u"t") return Log::TraceLevel;
    if (word == u"debug" || word == u"d") return Log::DebugLevel;
    if (word == u"info" || word == u"i") return Log::InfoLevel;
    if (word == u"warning" || word == u"w") return Log::WarningLevel;
    if (word == u"error" || word == u"e") return Log::ErrorLevel;
    if (word == u"fatal" || word == u"f") return Log::FatalLevel;
    return Log::TraceLevel;
}

}  // namespace

Log::Options Log::parseOptions(const QList<QString>& entries) {
    Options options;
    for (const QString& entry : entries) {
        if (entry.isEmpty()) continue;
        const QStringList parts = entry.split(u'=', Qt::KeepEmptyParts, Qt::CaseSensitive);
        const QString channel = parts.at(0);
        // Only the first two parts count: "Feedback=d=x" sets "Feedback" to debug, and "Feedback="
        // has an empty second part, which becomes trace.
        const Level level = parts.size() < 2 ? TraceLevel : levelFromWord(parts.at(1));
        if (channel == u"all") {
            // The last "all" entry wins, whereas a repeated channel is kept twice and applied in
            // order by initialize.
            options.defaultLevel = level;
        } else {
            options.channels.append({channel, level});
        }
    }
    return options;
}

void Log::initialize(QList<QString> entries) {
    const Options options = parseOptions(std::move(entries));
    for (const auto& [channel, level] : options.channels) {
        velmora::Log2::setChannelFilterLevel(channel.toStdString(), velmora::severity_level(level));
    }
    const QString folder = FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true);
    velmora::Log2::init(folder.toStdString(), "app", velmora::severity_level(options.defaultLevel));
    // The constructor is private, which rules out std::make_unique; a second initialize destroys
    // the object that earlier instance() calls returned.
    logObject().reset(new Log);
}

void Log::shutdown() { velmora::Log2::shutdown(); }

Log* Log::instance() { return logObject().get(); }

QString Log::logFolder() { return FileSystem::location(QStandardPaths::AppLocalDataLocation, true, false); }

QString Log::logFile() { return QString::fromStdString(velmora::Log2::logFile("app").string()); }

void Log::write(const QString& message, Level level) {
    velmora::Log2::write_impl(velmora::severity_level(level), message.toStdString());
}

void Log::write(const QString& where, const QString& message, Level level) {
    velmora::Log2::write_impl(velmora::severity_level(level), where.toStdString(), message.toStdString());
}

void Log::writeHttpRequestResult(const velmora::http::HttpSimpleResponse& response) {
    if (velmora::http::IsOk(response)) {
        info(QStringLiteral("Request to '%1' succeeded").arg(QString::fromUtf8(response.url)));
    } else {
        error(QString::fromUtf8(velmora::http::ErrorMessage(response)));
    }
}

}  // namespace Base
