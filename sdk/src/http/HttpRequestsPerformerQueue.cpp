// The requests queue over the SDK's execution queue, and the requests pool above it.
#include "velmora/http/HttpRequestsPerformerQueue.h"

#include "velmora/async/ExecutionQueue.h"
#include "velmora/core/logger.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"
#include "velmora/http/HttpSessionEmulator.h"

#include <boost/asio/post.hpp>

#include <condition_variable>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

namespace velmora::http {

namespace {

// What the queue holds for a started request: the performer, and the handler that carries its
// response back to the queue.
struct RequestPerformerEntity {
  boost::function<void(HttpSimpleResponse&&)> handler;
  std::shared_ptr<HttpRequestPerform> performer;
  void cancel() {
    if (performer) performer->cancel();
  }
};

using Queue = ExecutionQueue<RequestPerformerEntity, std::shared_ptr, DispatchThreadExecutor>;

// The code belongs to the generic category, so helpers that look for an HTTP status find none in
// it.
HttpSimpleResponse canceledResponse() {
  HttpSimpleResponse response;
  response.error = boost::system::errc::make_error_code(boost::system::errc::operation_canceled);
  return response;
}

// The caller's callback, run at most once whoever answers first: the queue, or a stop that
// dropped the element.
class Answer {
 public:
  explicit Answer(HttpRequestsPerformerQueue::Callback callback) : callback_(std::move(callback)) {}
  void operator()(HttpSimpleResponse&& response) {
    // The callback is taken out under the lock but called outside it, so it may take its time or
    // come back into this object without blocking on the mutex. The swap also frees whatever it
    // captured once the call is over.
    HttpRequestsPerformerQueue::Callback callback;
    {
      std::lock_guard lock(mutex_);
      if (answered_) return;
      answered_ = true;
      callback.swap(callback_);
    }
    if (callback) callback(std::move(response));
  }

 private:
  std::mutex mutex_;
  HttpRequestsPerformerQueue::Callback callback_;
  bool answered_ = false;
};

// Adapts the queue's controller for one element to the public interface.
class ControllerImpl : public HttpRequestsPerformerQueue::Controller {
 public:
  explicit ControllerImpl(std::shared_ptr<ExecutionController> controller) : controller_(std::move(controller)) {}
  void cancel() override { controller_->cancel(); }
  void force() override { controller_->force(); }

 private:
  std::shared_ptr<ExecutionController> controller_;
};

}  // namespace

// Turns each accepted request into an element of the execution queue and wraps the caller's
// callback in an Answer. pending_ lists the ids still unanswered, which is how cancelAll and stop
// know what is outstanding. perform takes idsMutex_ while holding stateMutex_; stop lets go of one
// before taking the other, so the two cannot deadlock.
class HttpRequestsPerformerQueue::Impl : public std::enable_shared_from_this<Impl> {
 public:
  Impl(std::function<std::shared_ptr<HttpRequestPerform>()> creator, long long maxActive)
      : performerCreator_(std::move(creator)),
        queue_(std::make_shared<MakeSharedHelper<Queue>>("http", "HttpRequestsPerformerQueueImpl", maxActive)),
        logger_("http", "HttpRequestsPerformerQueue", this) {}

  std::unique_ptr<Controller> perform(HttpSimpleRequest request, Callback&& callback, bool interruptOnHeaders) {
    // Held shared until the element is added and recorded. Requests can be added in parallel,
    // while stop waits for them before it clears running_, so none slips in behind its cancelAll.
    std::shared_lock state(stateMutex_);
    if (!running_) {
      if (callback) callback(canceledResponse());
      // The callback has already had its answer; a null controller tells the caller that nothing
      // was queued.
      return nullptr;
    }
    // The functors live inside the queue, which this object owns. A strong pointer in them would
    // form a cycle and keep both alive.
    std::weak_ptr<Impl> weak = weak_from_this();
    auto answer = std::make_shared<Answer>(std::move(callback));
    Queue::Functors functors;
    // Creates the performer and starts the download when the queue asks for the element, not when
    // the request is added.
    functors.creator = [weak, request = std::move(request), interruptOnHeaders](
                           Queue::Notifier notifier, KeyValueMap&&) -> std::shared_ptr<RequestPerformerEntity> {
      auto self = weak.lock();
      if (!self) return nullptr;
      auto entity = std::make_shared<RequestPerformerEntity>();
      entity->performer = self->performerCreator_();
      // Packs the response into the result's data, where the notifier below looks for it by type.
      entity->handler = [notifier = std::move(notifier)](HttpSimpleResponse&& response) {
        if (!notifier) return;
        ExecutionOperationResult result(ExecutionState::Finished, ExecutionState::Finished);
        result.data = std::move(response);
        notifier(std::move(result));
      };
      entity->performer->perform(request, entity->handler, interruptOnHeaders);
      return entity;
    };
    functors.notifier = [weak, answer](ExecutionOperationResult result) {
      // Cancellation is checked first, so a canceled element gets the canceled answer even if it
      // carries data. A result without a response in it, for example when the creator returned
      // null, becomes io_error, so the caller is answered in that case too.
      if (result.state == ExecutionState::Canceled) {
        (*answer)(canceledResponse());
      } else if (auto* response = boost::any_cast<HttpSimpleResponse>(&result.data)) {
        (*answer)(HttpSimpleResponse(*response));
      } else {
        HttpSimpleResponse failed;
        failed.error = boost::system::errc::make_error_code(boost::system::errc::io_error);
        (*answer)(std::move(failed));
      }
      // The answer comes before the bookkeeping: stop waits for pending_ to empty, so a callback
      // has returned before its id stops being waited for.
      auto self = weak.lock();
      if (!self) return;
      if (!result.elementId) {
        self->logger_.write(log::warning, "makeNotifier::ExecutionQueueNotifier(): result id is undefined");
        return;
      }
      self->answered(*result.elementId);
    };
    functors.preChecks.emplace_back();
    functors.postChecks.emplace_back();
    auto controller = queue_->add(std::move(functors));
    {
      // The answer may already have come on the queue thread; then the id is not recorded at all.
      std::lock_guard lock(idsMutex_);
      // Say element 7 is answered before this line: answered(7) finds nothing in pending_ and puts
      // 7 in answeredEarly_; erase then returns 1 and 7 is not recorded. Recording it would leave
      // an entry that no later answer removes, and a stop without a timeout would wait forever.
      if (answeredEarly_.erase(controller->id()) == 0) pending_.emplace(controller->id(), answer);
    }
    return std::make_unique<ControllerImpl>(std::move(controller));
  }

  // Only asks for cancellation. The entries stay in pending_ until their answers pass through
  // answered().
  void cancelAll() {
    std::lock_guard lock(idsMutex_);
    for (const auto& entry : pending_) queue_->cancel(entry.first);
  }

  // Works in a fixed order: refuse new requests, cancel the known ones, wait for their answers,
  // stop the queue, then answer whatever is left. Without a timeout the wait lasts until pending_
  // is empty.
  void stop(boost::optional<unsigned long> timeoutMs) {
    {
      std::unique_lock state(stateMutex_);
      const bool wasRunning = running_;
      running_ = false;
      // Only the first call does the work; later ones return at once.
      if (!wasRunning) return;
    }
    cancelAll();
    {
      std::unique_lock lock(idsMutex_);
      auto empty = [this] { return pending_.empty(); };
      if (timeoutMs) {
        if (!idsChanged_.wait_for(lock, std::chrono::milliseconds(*timeoutMs), empty))
          logger_.write(log::warning, "stop: stopped by timeout");
      } else {
        idsChanged_.wait(lock, empty);
      }
    }
    queue_->stop(DispatchThread::DropPending);
    // Whatever the queue dropped still gets its one answer.
    std::unordered_map<unsigned long long, std::shared_ptr<Answer>> dropped;
    {
      std::lock_guard lock(idsMutex_);
      // Taken out under the lock and answered outside it, as the callbacks are the caller's code.
      // If the real response turns up at the same time, Answer lets just one of them through.
      dropped.swap(pending_);
    }
    for (auto& entry : dropped) (*entry.second)(canceledResponse());
  }

 private:
  // Runs for each result that has an id. An id that is not pending yet is remembered for perform
  // to pick up.
  void answered(unsigned long long id) {
    std::lock_guard lock(idsMutex_);
    if (pending_.erase(id) == 0) answeredEarly_.insert(id);
    idsChanged_.notify_all();
  }

  std::function<std::shared_ptr<HttpRequestPerform>()> performerCreator_;
  std::shared_ptr<Queue> queue_;
  // Guards pending_ and answeredEarly_; idsChanged_ is signaled when an answer is booked.
  std::mutex idsMutex_;
  std::condition_variable idsChanged_;
  std::unordered_map<unsigned long long, std::shared_ptr<Answer>> pending_;
  std::unordered_set<unsigned long long> answeredEarly_;
  // Guarded by stateMutex_. It goes from true to false once and is not set back, so a stopped
  // queue cannot be restarted.
  bool running_ = true;
  std::shared_mutex stateMutex_;
  logger_t<false> logger_;
};

HttpRequestsPerformerQueue::HttpRequestsPerformerQueue(
    std::function<std::shared_ptr<HttpRequestPerform>()> performerCreator, long long maxActive)
    : impl_(std::make_shared<Impl>(std::move(performerCreator), maxActive)) {}

// Waits without a limit unless stop was called earlier, in which case this returns at once.
HttpRequestsPerformerQueue::~HttpRequestsPerformerQueue() { stop(boost::none); }

std::unique_ptr<HttpRequestsPerformerQueue::Controller> HttpRequestsPerformerQueue::perform(
    HttpSimpleRequest request, Callback&& callback, bool interruptOnHeaders) const {
  return impl_->perform(std::move(request), std::move(callback), interruptOnHeaders);
}

void HttpRequestsPerformerQueue::cancelAll() const { impl_->cancelAll(); }
void HttpRequestsPerformerQueue::stop(boost::optional<unsigned long> timeoutMs) const { impl_->stop(timeoutMs); }

// The pool.

namespace {

// The context is captured by reference and must outlive the queue. The empty redirect filter makes
// HttpRequestPerformImpl follow each redirect.
std::function<std::shared_ptr<HttpRequestPerform>()> makeRequestPerformerCreator(HttpApplicationContext& context) {
  return [&context] { return context.factory()->createHttpRequestPerformer(context, {}, false); };
}

// The largest unsigned long becomes -1 on every platform; where long has 32 bits a plain cast
// would give 4294967295. Other values pass through, so 8 stays 8.
long long toLimit(unsigned long maxActive) {
  return maxActive == std::numeric_limits<unsigned long>::max() ? -1 : static_cast<long long>(maxActive);
}

}  // namespace

std::shared_ptr<HttpRequestsPool> HttpRequestsPool::create(HttpApplicationContext& context,
                                                           unsigned long maxActiveRequests,
                                                           std::chrono::milliseconds stopLimit) {
  return std::make_shared<MakeSharedHelper<HttpRequestsPool>>(context, maxActiveRequests, stopLimit);
}

HttpRequestsPool::HttpRequestsPool(HttpApplicationContext& context, unsigned long maxActiveRequests,
                                   std::chrono::milliseconds stopLimit)
    : context_(context), requestsQueue_(makeRequestPerformerCreator(context), toLimit(maxActiveRequests)),
      stopLimit_(stopLimit) {}

// Stops with the pool's own limit first, so that the queue's destructor, which waits without one,
// finds it already stopped.
HttpRequestsPool::~HttpRequestsPool() { stop(); }

void HttpRequestsPool::stop() const { requestsQueue_.stop(static_cast<unsigned long>(stopLimit_.count())); }

std::unique_ptr<HttpRequestsPerformerQueue::Controller> HttpRequestsPool::performRequestAsync(
    const HttpSimpleRequest& request, Callback callback) {
  std::weak_ptr<HttpRequestsPool> weak = weakFromThis();
  // The pool has to be owned by a shared_ptr, as create() arranges; otherwise the weak pointer is
  // empty from the start.
  if (weak.expired()) throw std::bad_weak_ptr();
  Callback handler = [weak, callback = std::move(callback)](HttpSimpleResponse&& response) {
    // The session sees the response headers before the caller does, so a request made from the
    // callback comes after that update. If the pool is already being destroyed, the session is
    // skipped but the callback still runs.
    if (auto self = weak.lock()) HttpSessionProcessHeaders(self->context_.session(), response.url, response.headers);
    if (callback) callback(std::move(response));
  };
  return requestsQueue_.perform(request, std::move(handler), false);
}

// Wraps a callback so that it runs on the context's executor instead of the thread that delivers
// the answer. The executor is reached through the pool, so once the pool is gone nothing is
// posted.
HttpRequestsPool::Callback HttpRequestsPool::makeAsioContextHandler(Callback callback) {
  std::weak_ptr<HttpRequestsPool> weak = weakFromThis();
  if (weak.expired()) throw std::bad_weak_ptr();
  return [weak, callback = std::move(callback)](HttpSimpleResponse&& response) {
    auto self = weak.lock();
    if (!self) return;
    boost::asio::post(self->context_.executor(), [callback, response = std::move(response)]() mutable {
      if (callback) callback(std::move(response));
    });
  };
}

// The synchronous form blocks until the answer comes and then runs the callback on the calling
// thread. That thread must not be one the answer needs in order to arrive.
void HttpRequestsPool::performRequest(const HttpSimpleRequest& request, bool async, Callback callback) {
  if (async) {
    performRequestAsync(request, makeAsioContextHandler(std::move(callback)));
    return;
  }
  // Shared because the callback type needs a copyable function object and a promise cannot be
  // copied. Answer calls it at most once, which matters since a second set_value would throw.
  auto promise = std::make_shared<std::promise<HttpSimpleResponse>>();
  auto future = promise->get_future();
  auto controller = performRequestAsync(request, [promise](HttpSimpleResponse&& response) {
    promise->set_value(std::move(response));
  });
  // The controller is null when the queue is already stopped; the promise then holds the canceled
  // response and get() returns at once.
  if (controller) controller->force();
  // The queue answers every request it accepted, a stop included, so this wait ends.
  HttpSimpleResponse response = future.get();
  if (callback) callback(std::move(response));
}

}  // namespace velmora::http
