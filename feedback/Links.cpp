/*
 * Keeps the installed link table in a function-local static that owns it; resetting to null leaves
 * none.
 */
#include "feedback/Links.h"

namespace Feedback {

namespace {
std::unique_ptr<Links>& slot() {
    static std::unique_ptr<Links> links;
    return links;
}
}  // namespace

Links* Links::instance() { return slot().get(); }

void Links::reset(std::unique_ptr<Links>&& links) { slot() = std::move(links); }

}  // namespace Feedback
