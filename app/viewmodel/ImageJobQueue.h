// Lets the image jobs of the compression list start a few at a time, within one memory budget. An
// image job decodes its input only when the queue lets it; it then holds its share until the engine
// has written its output. With as many jobs let through as the engine has workers, plus a couple
// being decoded ahead of them, the workers never wait for a picture while the pictures of the items
// still waiting are never in memory: a batch of hundreds of photos costs a handful of decoded
// pictures, not one per file. Each job asks for the bytes its picture will hold on its way
// (PictureCost.h); the jobs out never hold more than the budget together, so a few large pictures
// take turns instead of exhausting memory at once.
//
// The rule jobs are let through by, each time a job comes or a ticket comes back:
// - The budget and the whole limit are read then (Limits): the budget is never more than the whole
//   limit, the memory there is room for with the bytes of the tickets out counted as room.
// - A job starts when fewer than `capacity` tickets are out and its bytes fit in what the tickets
//   out leave of the budget.
// - A job of more bytes than the budget (or of a size no one can tell) runs alone: it starts once
//   no ticket is out (a row's: no ticket of a row), and none starts beside it until it holds no
//   more than the budget (Ticket::cover).
// - The waiting jobs are looked at in the order they came. One that does not fit yet does not hold
//   back the later ones that do: they start past it. But no waiting job is passed by more than
//   `maxPasses` later jobs: once it has been passed that often, no job behind it starts until it
//   has started, so it starts as soon as the tickets out by then have come back far enough.
// - A job already on its way (Place::First: read again alone, or holding more for its work) waits
//   before every other, and no job passes it.
// - Drawings go in a lane of their own (Lane::Drawings), as what a drawing costs cannot be told
//   before it is drawn and its reader may take minutes: their tickets count against a capacity of
//   their own, and a drawing never holds a job of the rows' lane. A waiting drawing is passed by any
//   number of rows and holds back only the drawings after it; a waiting row holds back both lanes
//   as above. The budget is one for both: a row alone holds what the drawings out leave of it.
// - A drawing alone (more than the budget, or no size) starts once no ticket is out and no row
//   waits, and none of its lane starts beside it; rows are not held by it.
// - A drawing read again under the whole limit (enqueueRest) is given the rest of it: the whole
//   limit of the memory there is now (Limits::now, the bytes out not counted as room) less the bytes
//   out, which its ticket holds, so that no two are given the whole limit at once, whether or not
//   the jobs out have taken their memory yet. It starts before the other drawings, once no row is
//   out or waits and the rest is more than the limit its reader met before, or once no ticket is
//   out (it then holds the whole limit). Nothing starts beside it until it covers less (a row makes
//   it give way, as a drawing alone), as the budget, which counts the bytes out as room, would.
// - A row that does not fit only because of what drawings being read hold is not held either: the
//   drawings give way (Ticket::giveWayWith), the latest let through first, as many as it takes for
//   the row to fit as it would without them. A drawing that gave way comes back Place::AfterRows:
//   before the other drawings, once no row is out or waits.
// - Whether jobs of the rows' lane are out is told to the one watching (watchRows) each time it
//   changes: drawing readers stop while rows are worked on (PictureReaders::holdGivingWay).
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
        // The bytes held; for a job that runs alone, the budget (a row's: what the drawings out
        // left of it).
        std::uint64_t bytes() const;
        bool alone() const;
        // The whole limit the queue read when it let the job through (UINT64_MAX without one); for
        // a job given the rest of it, the whole limit of the memory there was then.
        std::uint64_t wholeLimit() const { return wholeLimit_; }
        // Holds `bytes` from now on when that is no more than the ticket holds (a job running alone
        // holds any amount, and lets others start beside it once it needs no more than the
        // budget); false, with nothing changed, when the job needs more than it holds: it must
        // ask the queue again.
        bool cover(std::uint64_t bytes);
        // While the job can still give its room back at once (a drawing being read): `giveWay` is
        // called, once, when a row needs that room. It ends the job's work, puts the job back
        // (Place::AfterRows) and gives this ticket back, on the thread it is called on (one that let
        // a job through or gave a ticket back, outside the queue's lock), or answers false where it
        // no longer can (its reader has ended). An empty function: the job can no longer give way.
        void giveWayWith(std::function<bool()> giveWay);

    private:
        friend class ImageJobQueue;
        struct State;
        Ticket(std::weak_ptr<State> queue, std::uint64_t id, std::uint64_t bytes, bool alone, bool rest, std::uint64_t wholeLimit,
               bool drawing)
            : queue_(std::move(queue)), id_(id), bytes_(bytes), alone_(alone), rest_(rest), drawing_(drawing),
              wholeLimit_(wholeLimit) {}
        std::weak_ptr<State> queue_;
        const std::uint64_t id_;
        std::uint64_t bytes_;
        bool alone_;
        // Given the rest of the whole limit, until it covers less.
        bool rest_;
        const bool drawing_;
        const std::uint64_t wholeLimit_;
        bool released_ = false;
    };
    using Start = std::function<void(std::shared_ptr<Ticket>)>;

    // The compression service's two workers, and two pictures decoded (or being decoded) ahead; as
    // many drawings beside them.
    static constexpr int defaultCapacity = 4;
    // The share of a job whose size no one can tell: it runs alone.
    static constexpr std::uint64_t unknown = UINT64_MAX;
    // How many later jobs may start past a waiting one. Each holds its ticket until the engine has
    // written its output, and four are out at most: a large picture waits for about four rounds of
    // small ones (a few seconds of photos) before the queue makes room for it.
    static constexpr int maxPasses = 16;

    // What the queue reads each time jobs may be let through, on the thread that lets them: the
    // whole limit with `held`, the bytes of the tickets out, counted as room, and the budget under
    // it (no more than the whole limit); and the whole limit of the memory there is now, nothing
    // counted as room.
    struct Limits {
        std::uint64_t budget;
        std::uint64_t whole;
        std::uint64_t now = UINT64_MAX;
    };
    using ReadLimits = std::function<Limits(std::uint64_t held)>;
    // A budget of its own, and no whole limit.
    ImageJobQueue(int capacity, std::uint64_t budgetBytes);
    ImageJobQueue(int capacity, ReadLimits limits);
    ~ImageJobQueue();
    ImageJobQueue(const ImageJobQueue&) = delete;
    ImageJobQueue& operator=(const ImageJobQueue&) = delete;

    // Last: behind every waiting job. First: a job on its way again, before every other (of the
    // drawings' lane: before the other drawings). AfterRows: a drawing that gave way to rows, before
    // the other drawings, once no row is out or waits.
    enum class Place { Last, First, AfterRows };
    enum class Lane { Rows, Drawings };
    // Runs `start` with a ticket for `bytes` once the rule above lets the job through: at once, or
    // when tickets come back (on the thread that gives them back). `start` must be callable on any
    // thread; after close() it is dropped.
    void enqueue(std::uint64_t bytes, Start start, Place place = Place::Last, Lane lane = Lane::Rows);
    // Runs `start` with a ticket for the rest of the whole limit, more than `least` (or all of it,
    // where no ticket is out), as the rule above lets it: Place::First or Place::AfterRows.
    void enqueueRest(std::uint64_t least, Start start, Place place, Lane lane = Lane::Drawings);
    // `rowsOut` is called with true when a job of the rows' lane has a ticket out where none had,
    // and with false when the last one comes back: on the thread that let it through or gave it
    // back, outside the queue's lock, in the order the changes happened. Set before any job comes.
    void watchRows(std::function<void(bool rowsOut)> rowsOut);
    // Drops the waiting jobs and starts no more; tickets still out come back harmlessly.
    void close();

    // The budget read last (the one the queue was made with, for a budget of its own).
    std::uint64_t budget() const;
    // Tickets out, of both lanes, and of the drawings' alone.
    int running() const;
    int drawingsRunning() const;
    int waiting() const;
    // The bytes of the tickets out.
    std::uint64_t bytesOut() const;

private:
    std::shared_ptr<Ticket::State> state_;
};

}  // namespace ViewModel
