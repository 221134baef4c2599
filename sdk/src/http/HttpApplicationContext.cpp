// The HTTP application context, its copy rule, and the default request-performer factory.
#include "velmora/http/HttpApplicationContext.h"

#include "velmora/http/HttpBandwidth.h"
#include "velmora/http/HttpConnectionSettings.h"
#include "velmora/http/HttpFactory.h"
#include "velmora/http/HttpSessionEmulator.h"
#include "velmora/http/pool/pool.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace velmora::http {

std::shared_ptr<HttpFactory> HttpFactory::create() { return std::make_shared<HttpFactory>(); }

// The context owns this state through a raw pointer and a stored deleter: a copy builds a second
// Impl by the copy rule below, while a move hands the same one over.
struct HttpApplicationContext::Impl {
  explicit Impl(boost::asio::any_io_executor executor_)
      : executor(std::move(executor_)),
        bandwidth(HttpBandwidth::create()),
        factory(HttpFactory::create()),
        settings(std::make_shared<HttpConnectionSettings>()) {
    bandwidth->start();
  }

  // The copy rule: same executor, meter and factory; own settings and headers; the session is
  // shared, since the session interface offers no way to clone one.
  Impl(const Impl& other)
      : executor(other.executor),
        bandwidth(other.bandwidth),
        factory(other.factory),
        settings(other.settings ? std::make_shared<HttpConnectionSettings>(*other.settings) : nullptr),
        commonHeaders(other.commonHeaders),
        session(other.session) {}

  // Releasing the pool is the first step of destruction.
  ~Impl() { releasePool(); }

  void releasePool();

  // The pool slot: no pool yet, the live pool (owned here), or released for good.
  static inline http::pool* const poolNotInitialized = nullptr;
  // An address with every bit set, used purely as a marker. It is compared but never dereferenced,
  // so code that reads the slot must test for it before using the pointer.
  static inline http::pool* const poolIsDown = reinterpret_cast<http::pool*>(~std::uintptr_t{0});

  // Only the pool slot is atomic. The other fields are plain, so callers must keep a setter from
  // running alongside other uses of the same context.
  boost::asio::any_io_executor executor;
  std::shared_ptr<HttpBandwidth> bandwidth;
  std::shared_ptr<HttpFactory> factory;
  std::shared_ptr<HttpConnectionSettings> settings;
  HttpHeaders commonHeaders;
  boost::shared_ptr<HttpSessionEmulator> session;
  std::atomic<http::pool*> pool{poolNotInitialized};  // a copy never shares its source's pool
};

// With no pool yet the slot is left as it is, so a later pool() can still create one; once a live
// pool was released, pool() throws for good.
void HttpApplicationContext::Impl::releasePool() {
  http::pool* live = pool.load();
  if (live == poolNotInitialized || live == poolIsDown) return;
  // Of two callers that loaded the same pointer, one wins the exchange and the other returns here,
  // so the pool isn't shut down and deleted twice. The marker is in place before the shutdown
  // begins.
  if (!pool.compare_exchange_strong(live, poolIsDown)) return;
  // The shutdown job keeps work on the pool's executor until it completes; then the pool goes.
  http::pool::run_shutdown{}(
      [live](boost::system::error_code ec) {
        glogger().write(log::info, aux::format_safe("http pool shutdown with ec = %1%, %2%", ec, ec.message()));
        // The handler holds the pool pointer and nothing of the Impl, so it may run after the
        // context is gone.
        delete live;
      },
      live);
}

// Creates the pool on first use. The context keeps ownership, so the reference must not be used
// after releasePool() or the end of the context.
http::pool& HttpApplicationContext::pool() {
  http::pool* current = impl_->pool.load();
  if (current == Impl::poolNotInitialized) {
    auto made = std::make_unique<http::pool>(impl_->executor);
    // A failed exchange writes the slot's real value into current, so the code after the block
    // goes on with either the other thread's pool or the released marker.
    if (impl_->pool.compare_exchange_strong(current, made.get())) return *made.release();
    // Another thread stored its pool first (or released the slot): ours is dropped.
  }
  if (current == Impl::poolIsDown) throw std::logic_error("HttpApplicationContext: the pool was released");
  return *current;
}

void HttpApplicationContext::releasePool() { impl_->releasePool(); }

// Overwrites impl_ without freeing it, so this is for a context that holds none yet.
void HttpApplicationContext::makeImpl(boost::asio::any_io_executor executor) {
  impl_ = new Impl(std::move(executor));
  deleter_ = &deleteImpl;
}

void HttpApplicationContext::deleteImpl(Impl* impl) { delete impl; }

// The source must still hold an Impl, so it can't be one that was moved from. The copy starts with
// an empty pool slot even if the source's pool was released.
HttpApplicationContext::HttpApplicationContext(const HttpApplicationContext& other)
    : impl_(new Impl(*other.impl_)), deleter_(&deleteImpl) {}

HttpApplicationContext& HttpApplicationContext::operator=(const HttpApplicationContext& other) {
  if (this == &other) return *this;
  // Built before the old Impl is freed, so if copying throws, this context keeps what it had.
  Impl* fresh = new Impl(*other.impl_);
  if (impl_) deleter_(impl_);
  impl_ = fresh;
  deleter_ = &deleteImpl;
  return *this;
}

// The live pool moves along with the Impl, so references to it stay valid. The source is left with
// a null impl_ and may then only be assigned to or destroyed.
HttpApplicationContext::HttpApplicationContext(HttpApplicationContext&& other) noexcept
    : impl_(other.impl_), deleter_(other.deleter_) {
  other.impl_ = nullptr;
}

HttpApplicationContext& HttpApplicationContext::operator=(HttpApplicationContext&& other) noexcept {
  if (this == &other) return *this;
  Impl* previous = impl_;
  auto previousDeleter = deleter_;
  impl_ = other.impl_;
  deleter_ = other.deleter_;
  other.impl_ = nullptr;
  if (previous) previousDeleter(previous);
  return *this;
}

HttpApplicationContext::~HttpApplicationContext() {
  if (impl_) deleter_(impl_);
}

boost::asio::any_io_executor HttpApplicationContext::executor() const { return impl_->executor; }
std::shared_ptr<HttpConnectionSettings> HttpApplicationContext::connectionSettings() const { return impl_->settings; }
void HttpApplicationContext::connectionSettings(const std::shared_ptr<HttpConnectionSettings>& settings) {
  impl_->settings = settings;
}
const boost::shared_ptr<HttpSessionEmulator>& HttpApplicationContext::session() const { return impl_->session; }
void HttpApplicationContext::session(const boost::shared_ptr<HttpSessionEmulator>& session) { impl_->session = session; }
const HttpHeaders& HttpApplicationContext::commonHeaders() const { return impl_->commonHeaders; }
void HttpApplicationContext::commonHeaders(const HttpHeaders& headers) {
  // The getter returns a reference to this very field, so a caller may pass it straight back.
  if (&headers != &impl_->commonHeaders) impl_->commonHeaders = headers;
}
// The agent has no field of its own but lives among the common headers, so replacing those
// replaces it as well.
std::string HttpApplicationContext::userAgent() const { return GetHttpHeaderValue(impl_->commonHeaders, "user-agent"); }
void HttpApplicationContext::userAgent(const std::string& agent) { impl_->commonHeaders.SetUserAgent(agent); }
std::shared_ptr<HttpBandwidth> HttpApplicationContext::bandwidth() const { return impl_->bandwidth; }
std::shared_ptr<HttpFactory> HttpApplicationContext::factory() const { return impl_->factory; }
// Can be const because it changes the Impl behind the pointer. Copies made earlier keep the
// factory they had.
void HttpApplicationContext::factory(const std::shared_ptr<HttpFactory>& factory) const { impl_->factory = factory; }

}  // namespace velmora::http
