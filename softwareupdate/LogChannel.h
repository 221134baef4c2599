// The log channel of the update layer ("SoftwareUpdate").
#pragma once

#include "base/Logger.h"

namespace SoftwareUpdate {

struct SoftwareUpdateChannel {
    static constexpr const char* name = Base::LogChannel::softwareUpdate;
};

}  // namespace SoftwareUpdate
