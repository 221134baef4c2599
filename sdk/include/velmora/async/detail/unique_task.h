// unique_task: a move-only, type-erased `void()` callable, so that headers can take any task
// (including ones that own move-only state) and hand it to Boost.Asio inside a .cpp.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace velmora::detail {

class unique_task {
 public:
  unique_task() noexcept = default;

  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, unique_task>>>
  unique_task(F&& f) : callable_(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f))) {}

  unique_task(unique_task&&) noexcept = default;
  unique_task& operator=(unique_task&&) noexcept = default;

  explicit operator bool() const noexcept { return callable_ != nullptr; }
  void operator()() { callable_->call(); }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual void call() = 0;
  };
  template <typename F>
  struct Model final : Concept {
    template <typename G>
    explicit Model(G&& g) : f(std::forward<G>(g)) {}
    void call() override { f(); }
    F f;
  };
  std::unique_ptr<Concept> callable_;
};

}  // namespace velmora::detail
