// Lets the image jobs of the compression list start a few at a time, within one memory budget. An
// image item decodes its input only when the queue lets it; it then holds the decoded pixels until
// the engine has written its output. With as many jobs let through as the engine has workers, plus
// a couple being decoded ahead of them, the workers never wait for a picture while the pictures of
// the items still waiting are never in memory: a batch of hundreds of photos costs a handful of
// decoded pictures, not one per file. Each job also asks for the bytes its picture will hold on the
// way through decoding and compression (PictureCost.h); the jobs out never hold more than the
// budget together, so a few huge pictures take turns instead of exhausting memory at once.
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
        std::uint64_t bytes() const { return bytes_; }

    private:
        friend class ImageJobQueue;
        struct State;
        Ticket(std::weak_ptr<State> queue, std::uint64_t bytes) : queue_(std::move(queue)), bytes_(bytes) {}
        std::weak_ptr<State> queue_;
        const std::uint64_t bytes_;
        std::once_flag released_;
    };
    using Start = std::function<void(std::shared_ptr<Ticket>)>;

    // The compression service's two workers, and two pictures decoded (or being decoded) ahead.
    static constexpr int defaultCapacity = 4;

    ImageJobQueue(int capacity, std::uint64_t budgetBytes);
    ~ImageJobQueue();
    ImageJobQueue(const ImageJobQueue&) = delete;
    ImageJobQueue& operator=(const ImageJobQueue&) = delete;

    // Runs `start` with a ticket for `bytes` at once when fewer than `capacity` tickets are out and
    // the bytes of those leave room for it, else when enough come back (on the thread that gives
    // them back). Jobs start in the order they came: a large job waiting for room holds back the
    // smaller ones behind it. A job of more bytes than the whole budget can never start: false,
    // and `start` is dropped. `start` must be callable on any thread.
    bool enqueue(std::uint64_t bytes, Start start);
    // Drops the waiting jobs and starts no more; tickets still out come back harmlessly.
    void close();

    std::uint64_t budget() const;
    int running() const;
    int waiting() const;
    // The bytes of the tickets out.
    std::uint64_t bytesOut() const;

private:
    std::shared_ptr<Ticket::State> state_;
};

}  // namespace ViewModel
