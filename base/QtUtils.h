// Merging of variant maps.
#pragma once

#include <QVariantMap>

namespace Base::QtUtils {

// Writes every key of source into target (replacing what was there); returns a copy of target.
QVariantMap merge(QVariantMap& target, const QVariantMap& source);
// The same on a copy of target.
QVariantMap cmerge(QVariantMap target, const QVariantMap& source);

}  // namespace Base::QtUtils
