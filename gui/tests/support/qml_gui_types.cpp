// Linked into the Qt Quick tests of the controls: the native types of "velmora.gui" that the
// controls draw with (coloured pictures, shadows, masks, frost), registered as the test's
// application object is made. The other layers' native types stay out: these tests stand in for
// some of them with QML files of the same names.
#include <QCoreApplication>

// Made by qt_add_qml_module: registers the native types of "velmora.gui".
void qml_register_types_velmora_gui();

namespace {

void registerGuiTypes() { qml_register_types_velmora_gui(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerGuiTypes)
