// The family's registrar: it registers nothing of its own and only marks the family library as
// used, so that its sources link in.
#pragma once

namespace Zelto {

class MetaTypeInit {
public:
    MetaTypeInit() { initialized = true; }
    static inline bool initialized = false;
};

}  // namespace Zelto
