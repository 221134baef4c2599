// Lets std::make_shared build classes whose constructors are not public: the class befriends
// MakeSharedHelper<T> (or makes its constructor protected), and its own static factory calls
// std::make_shared<MakeSharedHelper<T>>(...), handing the result out as std::shared_ptr<T>.
#pragma once

#include <utility>

template <typename T>
class MakeSharedHelper : public T {
 public:
  template <typename... Arguments>
  explicit MakeSharedHelper(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {}
};
