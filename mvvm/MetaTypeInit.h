// Once-only registrations of the Mvvm layer (queued as a Qt pre-routine like Base::MetaTypeInit):
// the dialog manager's enumerations and the singleton "Dialog" of "velmora.mvvm". Constructing it
// queues the registrations of Base and Gui first.
#pragma once

namespace Mvvm::Qml {

class MetaTypeInit {
public:
    MetaTypeInit();
};

}  // namespace Mvvm::Qml
