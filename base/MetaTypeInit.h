// The once-only registration of the library's meta types. Constructing one (a static object of a
// library's or an application's registration unit) queues the registration as a Qt pre-routine;
// Qt runs it when the application object is constructed, or at once when that already exists.
// Later constructions do nothing.
#pragma once

namespace Base {

class MetaTypeInit {
public:
    MetaTypeInit();
};

}  // namespace Base
