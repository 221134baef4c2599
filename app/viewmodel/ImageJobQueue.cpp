// The start queue of the image jobs: the tickets out, their bytes, and the jobs waiting for one.
#include "app/viewmodel/ImageJobQueue.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace ViewModel {

struct ImageJobQueue::Ticket::State : std::enable_shared_from_this<State> {
    State(int capacity, ReadLimits limits, std::uint64_t budget)
        : capacity(capacity), limits(std::move(limits)), ownBudget(budget), budget(budget) {}

    struct Job {
        std::uint64_t bytes;
        Start start;
        // A job on its way again: no job of its lane passes it (of the rows' lane: no job).
        bool first = false;
        bool drawing = false;
        // How many later jobs started past it (past a drawing: later drawings).
        int passes = 0;
    };

    // The limits now, read without the lock (they read files).
    Limits readLimits(std::uint64_t held) const { return limits ? limits(held) : Limits{ownBudget, UINT64_MAX}; }

    // `budgetNow`: the budget read for this round. Tickets let through under a higher one may hold
    // more than it: none starts beside them until they come back.
    int runningIn(bool drawing) const { return drawing ? drawingsRunning : rowsRunning; }

    bool roomFor(const Job& job, std::uint64_t budgetNow) const {
        if (aloneOut) return false;
        // A row alone does not wait for the drawings out: they stand stopped while it is worked on,
        // and its whole limit is read from the memory there is beside what they hold.
        if (job.bytes > budgetNow) return rowsRunning == 0 && (!job.drawing || drawingsRunning == 0);
        return runningIn(job.drawing) < capacity && bytesOut <= budgetNow && job.bytes <= budgetNow - bytesOut;
    }

    // The first waiting job the rule lets start now; none when the first row that may not be passed
    // (on its way again, or passed often enough) does not fit. A drawing that may not be passed
    // holds back only the drawings after it.
    std::deque<Job>::iterator next(std::uint64_t budgetNow) {
        bool drawingsHeld = false;
        for (auto job = waiting.begin(); job != waiting.end(); ++job) {
            if (job->drawing && drawingsHeld) continue;
            if (roomFor(*job, budgetNow)) return job;
            if (!(job->first || job->passes >= maxPasses)) continue;
            if (!job->drawing) break;
            drawingsHeld = true;
        }
        return waiting.end();
    }

    // Called outside the lock, in the order of the changes: `reported` is what the watcher was
    // told last, under `watching`.
    void tellRows() {
        if (!rowsWatcher) return;
        std::lock_guard order(watching);
        bool out = false;
        {
            std::lock_guard lock(mutex);
            out = rowsRunning > 0;
        }
        if (out == reported) return;
        reported = out;
        rowsWatcher(out);
    }

    // Starts waiting jobs while the rule lets them. A ticket given back during a start (a job that
    // ends at once) lets the running loop go on instead of nesting another one.
    void pump() {
        std::unique_lock lock(mutex);
        if (pumping) return;
        pumping = true;
        // Read once a job waits, for every job this round lets through.
        std::optional<Limits> now;
        std::uint64_t budgetNow = 0;
        while (!closed && !waiting.empty()) {
            if (!now) {
                const std::uint64_t held = bytesOut;
                lock.unlock();
                now = readLimits(held);
                lock.lock();
                budgetNow = budget = std::min(now->budget, now->whole);
                continue;
            }
            const auto found = next(budgetNow);
            if (found == waiting.end()) break;
            for (auto passed = waiting.begin(); passed != found; ++passed)
                if (!passed->drawing || found->drawing) ++passed->passes;
            Job job = std::move(*found);
            waiting.erase(found);
            const bool alone = job.bytes > budgetNow;
            // Alone, it holds what the drawings out leave of the budget.
            const std::uint64_t held = alone ? budgetNow - std::min(bytesOut, budgetNow) : job.bytes;
            ++(job.drawing ? drawingsRunning : rowsRunning);
            bytesOut += held;
            aloneOut = alone;
            lock.unlock();
            if (!job.drawing) tellRows();
            std::shared_ptr<Ticket> ticket(new Ticket(weak_from_this(), held, alone, now->whole, job.drawing));
            job.start(std::move(ticket));
            job.start = nullptr;
            lock.lock();
        }
        pumping = false;
    }

    const int capacity;
    const ReadLimits limits;
    const std::uint64_t ownBudget;
    mutable std::mutex mutex;
    // The budget read last.
    std::uint64_t budget;
    std::deque<Job> waiting;
    int rowsRunning = 0;
    int drawingsRunning = 0;
    std::uint64_t bytesOut = 0;
    bool aloneOut = false;
    bool pumping = false;
    bool closed = false;
    std::function<void(bool)> rowsWatcher;
    std::mutex watching;
    bool reported = false;
};

void ImageJobQueue::Ticket::release() {
    const auto queue = queue_.lock();
    if (!queue) return;
    {
        std::lock_guard lock(queue->mutex);
        if (released_) return;
        released_ = true;
        --(drawing_ ? queue->drawingsRunning : queue->rowsRunning);
        queue->bytesOut -= bytes_;
        if (alone_) queue->aloneOut = false;
    }
    // A row that comes back lets the next start before the watcher hears of none out.
    queue->pump();
    if (!drawing_) queue->tellRows();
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
    // Alone, it is the only ticket out; what its job holds now is in use, not room.
    const Limits now = alone_ ? queue->readLimits(0) : Limits{UINT64_MAX, UINT64_MAX};
    {
        std::lock_guard lock(queue->mutex);
        if (released_) return false;
        if (!alone_ && bytes > bytes_) return false;
        if (alone_) queue->budget = std::min(now.budget, now.whole);
        if (alone_ && bytes > queue->budget) return true;
        queue->bytesOut = queue->bytesOut - bytes_ + bytes;
        bytes_ = bytes;
        if (alone_) queue->aloneOut = false;
        alone_ = false;
    }
    queue->pump();
    return true;
}

ImageJobQueue::ImageJobQueue(int capacity, std::uint64_t budgetBytes)
    : state_(std::make_shared<Ticket::State>(capacity, ReadLimits(), budgetBytes)) {}

ImageJobQueue::ImageJobQueue(int capacity, ReadLimits limits)
    : state_(std::make_shared<Ticket::State>(capacity, std::move(limits), 0)) {}

ImageJobQueue::~ImageJobQueue() { close(); }

void ImageJobQueue::enqueue(std::uint64_t bytes, Start start, Place place, Lane lane) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        const bool drawing = lane == Lane::Drawings;
        if (place == Place::First)
            state_->waiting.push_front({bytes, std::move(start), true, drawing});
        else
            state_->waiting.push_back({bytes, std::move(start), false, drawing});
    }
    state_->pump();
}

void ImageJobQueue::watchRows(std::function<void(bool rowsOut)> rowsOut) { state_->rowsWatcher = std::move(rowsOut); }

void ImageJobQueue::close() {
    std::deque<Ticket::State::Job> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        dropped.swap(state_->waiting);
    }
    // Destroyed outside the lock: what the jobs captured may take time to go.
}

std::uint64_t ImageJobQueue::budget() const {
    std::lock_guard lock(state_->mutex);
    return state_->budget;
}

int ImageJobQueue::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->rowsRunning + state_->drawingsRunning;
}

int ImageJobQueue::drawingsRunning() const {
    std::lock_guard lock(state_->mutex);
    return state_->drawingsRunning;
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
