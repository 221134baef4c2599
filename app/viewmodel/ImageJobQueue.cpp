// The start queue of the image jobs: a count of tickets out and the jobs waiting for one.
#include "app/viewmodel/ImageJobQueue.h"

#include <utility>

namespace ViewModel {

struct ImageJobQueue::Ticket::State : std::enable_shared_from_this<State> {
    explicit State(int capacity) : capacity(capacity) {}

    // Starts waiting jobs while tickets are free. A ticket given back during a start (a job that
    // ends at once) lets the running loop go on instead of nesting another one.
    void pump() {
        std::unique_lock lock(mutex);
        if (pumping) return;
        pumping = true;
        while (!closed && running < capacity && !waiting.empty()) {
            Start start = std::move(waiting.front());
            waiting.pop_front();
            ++running;
            lock.unlock();
            std::shared_ptr<Ticket> ticket(new Ticket(weak_from_this()));
            start(std::move(ticket));
            start = nullptr;
            lock.lock();
        }
        pumping = false;
    }

    void giveBack() {
        {
            std::lock_guard lock(mutex);
            --running;
        }
        pump();
    }

    const int capacity;
    mutable std::mutex mutex;
    std::deque<Start> waiting;
    int running = 0;
    bool pumping = false;
    bool closed = false;
};

void ImageJobQueue::Ticket::release() {
    std::call_once(released_, [this] {
        if (const auto queue = queue_.lock()) queue->giveBack();
    });
}

ImageJobQueue::ImageJobQueue(int capacity) : state_(std::make_shared<Ticket::State>(capacity)) {}

ImageJobQueue::~ImageJobQueue() { close(); }

void ImageJobQueue::enqueue(Start start) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        state_->waiting.push_back(std::move(start));
    }
    state_->pump();
}

void ImageJobQueue::close() {
    std::deque<Start> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        dropped.swap(state_->waiting);
    }
    // Destroyed outside the lock: what the jobs captured may take time to go.
}

int ImageJobQueue::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

int ImageJobQueue::waiting() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->waiting.size());
}

}  // namespace ViewModel
