/*
 * Checks the raw bytes first, then leaves the grammar to Boost.URL, whose parse_uri demands a
 * scheme: "example.com/a" is refused.
 */
#include "base/Url.h"

#include <boost/url/parse.hpp>

namespace Base {

bool Url::isValid(const QString& url) {
    const QByteArray bytes = url.toUtf8();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 127) return false;
    }
    return !boost::urls::parse_uri(boost::core::string_view(bytes.constData(), std::size_t(bytes.size()))).has_error();
}

}  // namespace Base
