/*
 * Overlays one variant map on another; cmerge reuses merge on its by-value parameter, leaving the
 * caller's map alone.
 */
#include "base/QtUtils.h"

namespace Base::QtUtils {

QVariantMap merge(QVariantMap& target, const QVariantMap& source) {
    for (auto it = source.cbegin(); it != source.cend(); ++it) target.insert(it.key(), it.value());
    return target;
}

QVariantMap cmerge(QVariantMap target, const QVariantMap& source) { return merge(target, source); }

}  // namespace Base::QtUtils
