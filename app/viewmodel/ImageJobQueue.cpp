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
        // A drawing that gave way to rows: it waits until none is out or waits.
        bool afterRows = false;
        // Given the rest of the whole limit, once that is more than `bytes`.
        bool rest = false;
        // How many later jobs started past it (past a drawing: later drawings).
        int passes = 0;
    };

    // A ticket out whose job can give its room back at once, in the order they offered it.
    struct Offer {
        std::uint64_t ticket;
        std::uint64_t bytes;
        // Alone, or given the rest of the whole limit: nothing starts beside it.
        bool alone;
        std::function<bool()> giveWay;
        bool asked = false;
    };

    // The limits now, read without the lock (they read files).
    Limits readLimits(std::uint64_t held) const { return limits ? limits(held) : Limits{ownBudget, UINT64_MAX}; }

    int runningIn(bool drawing) const { return drawing ? drawingsRunning : rowsRunning; }

    static bool fits(std::uint64_t bytes, std::uint64_t out, std::uint64_t budgetNow) {
        return out <= budgetNow && bytes <= budgetNow - out;
    }

    bool rowWaits() const {
        return std::any_of(waiting.begin(), waiting.end(), [](const Job& job) { return !job.drawing; });
    }

    // `now`: the limits read for this round. Tickets let through under a higher budget may hold
    // more than it: none starts beside them until they come back.
    bool roomFor(const Job& job, const Limits& now) const {
        const std::uint64_t budgetNow = now.budget;
        if (rowAloneOut || restOut > 0) return false;
        if (job.rest) {
            if (drawingAloneOut || rowsRunning > 0 || rowWaits() || runningIn(job.drawing) >= capacity) return false;
            return bytesOut == 0 || (now.now > bytesOut && now.now - bytesOut > job.bytes);
        }
        if (!job.drawing) {
            // A drawing alone may hold all the memory: it gives way first (askToGiveWay).
            if (drawingAloneOut) return false;
            // A row alone does not wait for the drawings out: they stand stopped while it is worked
            // on, and its whole limit is read from the memory there is beside what they hold.
            if (job.bytes > budgetNow) return rowsRunning == 0;
            return rowsRunning < capacity && fits(job.bytes, bytesOut, budgetNow);
        }
        if (drawingAloneOut) return false;
        const bool alone = job.bytes > budgetNow;
        if ((alone || job.afterRows) && (rowsRunning > 0 || rowWaits())) return false;
        if (alone) return drawingsRunning == 0;
        return drawingsRunning < capacity && fits(job.bytes, bytesOut, budgetNow);
    }

    // A row that does not start: where it would start without the drawings being read (their
    // offers), those are asked to give way, the latest let through first, until it would. Their
    // `giveWay` calls are added to `asking`, to be made outside the lock.
    void askToGiveWay(const Job& row, std::uint64_t budgetNow, std::vector<std::pair<std::uint64_t, std::function<bool()>>>& asking) {
        if (rowAloneOut || offers.empty()) return;
        const bool alone = row.bytes > budgetNow;
        if (alone ? rowsRunning > 0 : rowsRunning >= capacity) return;
        // What stays out whichever drawings give way: the rows' and the work of drawings read.
        std::uint64_t staying = bytesOut;
        int aloneStaying = (drawingAloneOut ? 1 : 0) + restOut;
        for (const Offer& offer : offers) {
            staying -= offer.bytes;
            if (offer.alone) --aloneStaying;
        }
        const bool aloneStays = aloneStaying > 0;
        if (aloneStays || (!alone && !fits(row.bytes, staying, budgetNow))) return;
        // Those asked already are on their way out.
        std::uint64_t after = bytesOut;
        int aloneAfter = (drawingAloneOut ? 1 : 0) + restOut;
        for (const Offer& offer : offers) {
            if (!offer.asked) continue;
            after -= offer.bytes;
            if (offer.alone) --aloneAfter;
        }
        for (auto offer = offers.rbegin(); offer != offers.rend(); ++offer) {
            if (aloneAfter == 0 && (alone || fits(row.bytes, after, budgetNow))) return;
            if (offer->asked) continue;
            offer->asked = true;
            after -= offer->bytes;
            if (offer->alone) --aloneAfter;
            asking.emplace_back(offer->ticket, offer->giveWay);
        }
    }

    // The first waiting job the rule lets start now; none when the first row that may not be passed
    // (on its way again, or passed often enough) does not fit. A drawing that may not be passed
    // holds back only the drawings after it. The first row that does not start only because of
    // drawings being read asks them to give way.
    std::deque<Job>::iterator next(const Limits& now, std::vector<std::pair<std::uint64_t, std::function<bool()>>>& asking) {
        bool drawingsHeld = false;
        bool rowAsked = false;
        for (auto job = waiting.begin(); job != waiting.end(); ++job) {
            if (job->drawing && drawingsHeld) continue;
            if (roomFor(*job, now)) return job;
            if (!job->drawing && !rowAsked) {
                askToGiveWay(*job, now.budget, asking);
                rowAsked = true;
            }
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

    void dropOffer(std::uint64_t ticket) {
        offers.erase(std::remove_if(offers.begin(), offers.end(), [ticket](const Offer& offer) { return offer.ticket == ticket; }),
                     offers.end());
    }

    // Starts waiting jobs while the rule lets them. A ticket given back during a start (a job that
    // ends at once) lets the running loop go on instead of nesting another one. The drawings asked
    // to give way are asked once the loop is done, outside the lock; one that no longer can is
    // asked no more, and the rule is gone through again.
    void pump() {
        for (;;) {
            std::vector<std::pair<std::uint64_t, std::function<bool()>>> asking;
            {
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
                        budgetNow = budget = now->budget = std::min(now->budget, now->whole);
                        continue;
                    }
                    const auto found = next(*now, asking);
                    if (found == waiting.end()) break;
                    for (auto passed = waiting.begin(); passed != found; ++passed)
                        if (!passed->drawing || found->drawing) ++passed->passes;
                    Job job = std::move(*found);
                    waiting.erase(found);
                    const bool alone = !job.rest && job.bytes > budgetNow;
                    // Alone, it holds what the others out leave of the budget; given the rest, what
                    // they leave of the whole limit.
                    const std::uint64_t held = job.rest ? now->now - std::min(bytesOut, now->now)
                                               : alone  ? budgetNow - std::min(bytesOut, budgetNow)
                                                        : job.bytes;
                    ++(job.drawing ? drawingsRunning : rowsRunning);
                    bytesOut += held;
                    if (alone) (job.drawing ? drawingAloneOut : rowAloneOut) = true;
                    if (job.rest) ++restOut;
                    const std::uint64_t id = ++lastTicket;
                    lock.unlock();
                    if (!job.drawing) tellRows();
                    std::shared_ptr<Ticket> ticket(
                        new Ticket(weak_from_this(), id, held, alone, job.rest, job.rest ? now->now : now->whole, job.drawing));
                    job.start(std::move(ticket));
                    job.start = nullptr;
                    lock.lock();
                }
                pumping = false;
            }
            bool declined = false;
            for (auto& [ticket, giveWay] : asking) {
                if (giveWay()) continue;
                std::lock_guard lock(mutex);
                dropOffer(ticket);
                declined = true;
            }
            if (!declined) return;
        }
    }

    const int capacity;
    const ReadLimits limits;
    const std::uint64_t ownBudget;
    mutable std::mutex mutex;
    // The budget read last.
    std::uint64_t budget;
    std::deque<Job> waiting;
    std::vector<Offer> offers;
    int rowsRunning = 0;
    int drawingsRunning = 0;
    std::uint64_t bytesOut = 0;
    std::uint64_t lastTicket = 0;
    bool rowAloneOut = false;
    bool drawingAloneOut = false;
    // Tickets given the rest of the whole limit.
    int restOut = 0;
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
        if (alone_) (drawing_ ? queue->drawingAloneOut : queue->rowAloneOut) = false;
        if (rest_) --queue->restOut;
        queue->dropOffer(id_);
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
        if (alone_) (drawing_ ? queue->drawingAloneOut : queue->rowAloneOut) = false;
        if (rest_) --queue->restOut;
        alone_ = false;
        rest_ = false;
        for (State::Offer& offer : queue->offers)
            if (offer.ticket == id_) {
                offer.bytes = bytes;
                offer.alone = false;
            }
    }
    queue->pump();
    return true;
}

void ImageJobQueue::Ticket::giveWayWith(std::function<bool()> giveWay) {
    const auto queue = queue_.lock();
    if (!queue) return;
    {
        std::lock_guard lock(queue->mutex);
        queue->dropOffer(id_);
        if (released_ || !giveWay) return;
        queue->offers.push_back({id_, bytes_, alone_ || rest_, std::move(giveWay)});
    }
    // A row may wait for what it holds.
    queue->pump();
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
        if (place == Place::Last)
            state_->waiting.push_back({bytes, std::move(start), false, drawing});
        else
            state_->waiting.push_front({bytes, std::move(start), true, drawing, drawing && place == Place::AfterRows});
    }
    state_->pump();
}

void ImageJobQueue::enqueueRest(std::uint64_t least, Start start, Place place, Lane lane) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        const bool drawing = lane == Lane::Drawings;
        Ticket::State::Job job{least, std::move(start), true, drawing, drawing && place == Place::AfterRows};
        job.rest = true;
        state_->waiting.push_front(std::move(job));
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
