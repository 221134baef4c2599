// The start queue of the image jobs: the tickets out, their bytes, and the jobs waiting for one.
#include "app/viewmodel/ImageJobQueue.h"

#include <utility>

namespace ViewModel {

struct ImageJobQueue::Ticket::State : std::enable_shared_from_this<State> {
    State(int capacity, std::uint64_t budget) : capacity(capacity), budget(budget) {}

    struct Job {
        std::uint64_t bytes;
        Start start;
    };

    bool roomFor(std::uint64_t bytes) const { return running < capacity && bytes <= budget - bytesOut; }

    // Starts waiting jobs, in order, while there is room. A ticket given back during a start (a job
    // that ends at once) lets the running loop go on instead of nesting another one.
    void pump() {
        std::unique_lock lock(mutex);
        if (pumping) return;
        pumping = true;
        while (!closed && !waiting.empty() && roomFor(waiting.front().bytes)) {
            Job job = std::move(waiting.front());
            waiting.pop_front();
            ++running;
            bytesOut += job.bytes;
            lock.unlock();
            std::shared_ptr<Ticket> ticket(new Ticket(weak_from_this(), job.bytes));
            job.start(std::move(ticket));
            job.start = nullptr;
            lock.lock();
        }
        pumping = false;
    }

    void giveBack(std::uint64_t bytes) {
        {
            std::lock_guard lock(mutex);
            --running;
            bytesOut -= bytes;
        }
        pump();
    }

    const int capacity;
    const std::uint64_t budget;
    mutable std::mutex mutex;
    std::deque<Job> waiting;
    int running = 0;
    std::uint64_t bytesOut = 0;
    bool pumping = false;
    bool closed = false;
};

void ImageJobQueue::Ticket::release() {
    std::call_once(released_, [this] {
        if (const auto queue = queue_.lock()) queue->giveBack(bytes_);
    });
}

ImageJobQueue::ImageJobQueue(int capacity, std::uint64_t budgetBytes)
    : state_(std::make_shared<Ticket::State>(capacity, budgetBytes)) {}

ImageJobQueue::~ImageJobQueue() { close(); }

bool ImageJobQueue::enqueue(std::uint64_t bytes, Start start) {
    if (bytes > state_->budget) return false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return true;
        state_->waiting.push_back({bytes, std::move(start)});
    }
    state_->pump();
    return true;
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
