// A shared-from-this base that several bases of one object can use at once: every
// std_inheritable_enable_shared_from_this<T> of an object shares one virtual base and so one weak
// self-reference, and weak_from_this() hands it out typed for T.
#pragma once

#include <memory>

namespace velmora {

class StdMultipleInheritableEnableSharedFromThis
    : public std::enable_shared_from_this<StdMultipleInheritableEnableSharedFromThis> {
 public:
  virtual ~StdMultipleInheritableEnableSharedFromThis() = default;
};

template <typename T>
class std_inheritable_enable_shared_from_this : public virtual StdMultipleInheritableEnableSharedFromThis {
 public:
  // Throws std::bad_weak_ptr when no std::shared_ptr owns the object (never owned, or expired).
  // An empty weak pointer when the object is not a T.
  std::weak_ptr<T> weak_from_this() {
    return std::dynamic_pointer_cast<T>(StdMultipleInheritableEnableSharedFromThis::shared_from_this());
  }
  std::weak_ptr<const T> weak_from_this() const {
    return std::dynamic_pointer_cast<const T>(StdMultipleInheritableEnableSharedFromThis::shared_from_this());
  }
};

}  // namespace velmora
