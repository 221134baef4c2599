// Registers the shell's types when the application object is made: the QML names of
// "velmora.feedback" and the proxy view-model types.
#pragma once

namespace AppUtils::Qml {

class MetaTypeInit {
public:
    MetaTypeInit();
    static bool initialized;
};

}  // namespace AppUtils::Qml
