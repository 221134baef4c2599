// Once-only registrations of the Gui layer, queued as Qt pre-routines like Base::MetaTypeInit:
// Gui::MetaTypeInit the meta types of the view-model types, Gui::Qml::MetaTypeInit the QML types
// of "velmora.gui". Each constructs the registrations of the layers below it first, so theirs run
// first.
#pragma once

namespace Gui {

class MetaTypeInit {
public:
    MetaTypeInit();
};

namespace Qml {

class MetaTypeInit {
public:
    MetaTypeInit();
};

}  // namespace Qml

}  // namespace Gui
