// The log channel of the Gui and Mvvm layers ("app_Gui").
#pragma once

#include "base/Logger.h"

namespace Gui {

struct GuiChannel {
    static constexpr const char* name = Base::LogChannel::gui;
};

}  // namespace Gui
