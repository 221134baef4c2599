// Linked into Qt Quick tests whose views use the native QML types of the Base, Gui and Mvvm
// layers ("velmora.base" services, the translator, the dialog service): their registrations,
// queued before the test's application object is made.
#include "mvvm/MetaTypeInit.h"

namespace {
const Mvvm::Qml::MetaTypeInit registrations;
}
