// The start queue of the image jobs: the tickets out, their bytes, and the jobs waiting for one.
#include "app/viewmodel/ImageJobQueue.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ViewModel {

struct ImageJobQueue::Ticket::State : std::enable_shared_from_this<State> {
    State(int capacity, std::uint64_t budget, WholeLimit wholeLimit)
        : capacity(capacity), budget(budget), wholeLimit(std::move(wholeLimit)) {}

    struct Job {
        std::uint64_t bytes;
        Start start;
    };

    // The whole limit now, read without the lock (it reads files).
    std::uint64_t readWholeLimit() const { return wholeLimit ? wholeLimit() : UINT64_MAX; }

    // `budgetNow`: the budget, or the whole limit when that is lower. Tickets let through under a
    // higher one may hold more than it: none starts beside them until they come back.
    bool roomFor(std::uint64_t bytes, std::uint64_t budgetNow) const {
        if (aloneOut) return false;
        if (bytes > budgetNow) return running == 0;
        return running < capacity && bytesOut <= budgetNow && bytes <= budgetNow - bytesOut;
    }

    // Starts waiting jobs, in order, while there is room. A ticket given back during a start (a job
    // that ends at once) lets the running loop go on instead of nesting another one.
    void pump() {
        std::unique_lock lock(mutex);
        if (pumping) return;
        pumping = true;
        // Read once a job waits, for every job this round lets through.
        std::optional<std::uint64_t> whole;
        while (!closed && !waiting.empty()) {
            if (!whole) {
                lock.unlock();
                whole = readWholeLimit();
                lock.lock();
                continue;
            }
            const std::uint64_t budgetNow = std::min(budget, *whole);
            if (!roomFor(waiting.front().bytes, budgetNow)) break;
            Job job = std::move(waiting.front());
            waiting.pop_front();
            const bool alone = job.bytes > budgetNow;
            const std::uint64_t held = alone ? budgetNow : job.bytes;
            ++running;
            bytesOut += held;
            aloneOut = alone;
            lock.unlock();
            std::shared_ptr<Ticket> ticket(new Ticket(weak_from_this(), held, alone, *whole));
            job.start(std::move(ticket));
            job.start = nullptr;
            lock.lock();
        }
        pumping = false;
    }

    const int capacity;
    const std::uint64_t budget;
    const WholeLimit wholeLimit;
    mutable std::mutex mutex;
    std::deque<Job> waiting;
    int running = 0;
    std::uint64_t bytesOut = 0;
    bool aloneOut = false;
    bool pumping = false;
    bool closed = false;
};

void ImageJobQueue::Ticket::release() {
    const auto queue = queue_.lock();
    if (!queue) return;
    {
        std::lock_guard lock(queue->mutex);
        if (released_) return;
        released_ = true;
        --queue->running;
        queue->bytesOut -= bytes_;
        if (alone_) queue->aloneOut = false;
    }
    queue->pump();
}

std::uint64_t ImageJobQueue::Ticket::bytes() const {
    const auto queue = queue_.lock();
    if (!queue) return bytes_;
    std::lock_guard lock(queue->mutex);
    return bytes_;
}

bool ImageJobQueue::Ticket::alone() const {
    const auto queue = queue_.lock();
    if (!queue) return alone_;
    std::lock_guard lock(queue->mutex);
    return alone_;
}

bool ImageJobQueue::Ticket::cover(std::uint64_t bytes) {
    const auto queue = queue_.lock();
    if (!queue) return true;
    const std::uint64_t whole = alone_ ? queue->readWholeLimit() : UINT64_MAX;
    {
        std::lock_guard lock(queue->mutex);
        if (released_) return false;
        if (!alone_ && bytes > bytes_) return false;
        if (alone_ && bytes > std::min(queue->budget, whole)) return true;
        queue->bytesOut = queue->bytesOut - bytes_ + bytes;
        bytes_ = bytes;
        if (alone_) queue->aloneOut = false;
        alone_ = false;
    }
    queue->pump();
    return true;
}

ImageJobQueue::ImageJobQueue(int capacity, std::uint64_t budgetBytes, WholeLimit wholeLimit)
    : state_(std::make_shared<Ticket::State>(capacity, budgetBytes, std::move(wholeLimit))) {}

ImageJobQueue::~ImageJobQueue() { close(); }

void ImageJobQueue::enqueue(std::uint64_t bytes, Start start, Place place) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        if (place == Place::First)
            state_->waiting.push_front({bytes, std::move(start)});
        else
            state_->waiting.push_back({bytes, std::move(start)});
    }
    state_->pump();
}

void ImageJobQueue::close() {
    std::deque<Ticket::State::Job> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        dropped.swap(state_->waiting);
    }
    // Destroyed outside the lock: what the jobs captured may take time to go.
}

std::uint64_t ImageJobQueue::budget() const { return state_->budget; }

int ImageJobQueue::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

int ImageJobQueue::waiting() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->waiting.size());
}

std::uint64_t ImageJobQueue::bytesOut() const {
    std::lock_guard lock(state_->mutex);
    return state_->bytesOut;
}

}  // namespace ViewModel
