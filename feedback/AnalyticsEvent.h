// Kinds of statistics events declared as types: each yields a category and an action; a kind may
// add a static function that builds its label.
#pragma once

#include <QString>

#include <boost/system/error_code.hpp>

namespace velmora::http {
struct HttpSimpleResponse;
}

namespace Feedback {

struct AnalyticsEvent {
    QString category;
    QString action;
};

namespace AnalyticsEvents {

// "<value>: <message>" with the message cut to 100 characters, trimmed and without "|".
QString httpErrorString(const boost::system::error_code& error);

namespace Request {
struct ConfigDownloadResult {
    static AnalyticsEvent event() { return {QStringLiteral("Request"), QStringLiteral("ConfigDownloadResult")}; }
    // "<url> | succeeded", or "<url> | failed | <error>[ | <http error>]".
    static QString label(const velmora::http::HttpSimpleResponse& response);
};
}  // namespace Request

}  // namespace AnalyticsEvents
}  // namespace Feedback
