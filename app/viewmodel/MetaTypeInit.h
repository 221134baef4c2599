// The product's registrar: constructing one (a static object of the executable, or a test) queues,
// once per process, the registration of the view-model types for QML in "velmora.application" 1.0;
// it runs when the application object is constructed.
#pragma once

class MetaTypeInit {
public:
    MetaTypeInit();
};
