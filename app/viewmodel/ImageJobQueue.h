// Lets the image jobs of the compression list start a few at a time, within one memory budget. An
// image job decodes its input only when the queue lets it; it then holds its share until the engine
// has written its output. With as many jobs let through as the engine has workers, plus a couple
// being decoded ahead of them, the workers never wait for a picture while the pictures of the items
// still waiting are never in memory: a batch of hundreds of photos costs a handful of decoded
// pictures, not one per file. Each job asks for the bytes its picture will hold on its way
// (PictureCost.h); the jobs out never hold more than the budget together, so a few large pictures
// take turns instead of exhausting memory at once. The budget is never more than the whole limit
// the queue is given (the memory there is room for when a job is let through). A job of more than
// the budget (or of a size no one can tell) runs alone: it waits until no other job is out, and
// none starts beside it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ViewModel {

class ImageJobQueue {
public:
    // Held by a job from its start until its pixels are gone; the last copy going, or release(),
    // gives back its place and its bytes and lets the next waiting job start.
    class Ticket {
    public:
        ~Ticket() { release(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void release();
        // The bytes held; for a job that runs alone, the whole budget.
        std::uint64_t bytes() const;
        bool alone() const;
        // The whole limit the queue read when it let the job through (UINT64_MAX without one).
        std::uint64_t wholeLimit() const { return wholeLimit_; }
        // Holds `bytes` from now on when that is no more than the ticket holds (a job running alone
        // holds any amount, and lets others start beside it once it needs no more than the
        // budget); false, with nothing changed, when the job needs more than it holds: it must
        // ask the queue again.
        bool cover(std::uint64_t bytes);

    private:
        friend class ImageJobQueue;
        struct State;
        Ticket(std::weak_ptr<State> queue, std::uint64_t bytes, bool alone, std::uint64_t wholeLimit)
            : queue_(std::move(queue)), bytes_(bytes), alone_(alone), wholeLimit_(wholeLimit) {}
        std::weak_ptr<State> queue_;
        std::uint64_t bytes_;
        bool alone_;
        const std::uint64_t wholeLimit_;
        bool released_ = false;
    };
    using Start = std::function<void(std::shared_ptr<Ticket>)>;

    // The compression service's two workers, and two pictures decoded (or being decoded) ahead.
    static constexpr int defaultCapacity = 4;
    // The share of a job whose size no one can tell: it runs alone.
    static constexpr std::uint64_t unknown = UINT64_MAX;

    // `wholeLimit`, when given, is read each time jobs may be let through (on the thread that lets
    // them): the budget is then no more than what it answers.
    using WholeLimit = std::function<std::uint64_t()>;
    ImageJobQueue(int capacity, std::uint64_t budgetBytes, WholeLimit wholeLimit = {});
    ~ImageJobQueue();
    ImageJobQueue(const ImageJobQueue&) = delete;
    ImageJobQueue& operator=(const ImageJobQueue&) = delete;

    enum class Place { Last, First };
    // Runs `start` with a ticket for `bytes` at once when fewer than `capacity` tickets are out and
    // the bytes of those leave room for it, else when enough come back (on the thread that gives
    // them back). A job of more bytes than the whole budget runs alone. Jobs start in the order they
    // came, a large job waiting for room holding back the smaller ones behind it; Place::First puts
    // a job that was already on its way (to be run again, or to hold more) before every waiting one.
    // `start` must be callable on any thread; after close() it is dropped.
    void enqueue(std::uint64_t bytes, Start start, Place place = Place::Last);
    // Drops the waiting jobs and starts no more; tickets still out come back harmlessly.
    void close();

    // The budget the queue was made with; less while the whole limit is lower.
    std::uint64_t budget() const;
    int running() const;
    int waiting() const;
    // The bytes of the tickets out.
    std::uint64_t bytesOut() const;

private:
    std::shared_ptr<Ticket::State> state_;
};

}  // namespace ViewModel
