// Lets the image jobs of the compression list start a few at a time. An image item decodes its
// input only when the queue lets it; it then holds the decoded pixels until the engine has
// written its output. With as many jobs let through as the engine has workers, plus a couple
// being decoded ahead of them, the workers never wait for a picture while the pictures of the
// items still waiting are never in memory: a batch of hundreds of photos costs a handful of
// decoded pictures, not one per file.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace ViewModel {

class ImageJobQueue {
public:
    // Held by a job from its start until its pixels are gone; the last copy going, or release(),
    // lets the next waiting job start.
    class Ticket {
    public:
        ~Ticket() { release(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void release();

    private:
        friend class ImageJobQueue;
        struct State;
        explicit Ticket(std::weak_ptr<State> queue) : queue_(std::move(queue)) {}
        std::weak_ptr<State> queue_;
        std::once_flag released_;
    };
    using Start = std::function<void(std::shared_ptr<Ticket>)>;

    // The compression service's two workers, and two pictures decoded (or being decoded) ahead.
    static constexpr int defaultCapacity = 4;

    explicit ImageJobQueue(int capacity = defaultCapacity);
    ~ImageJobQueue();
    ImageJobQueue(const ImageJobQueue&) = delete;
    ImageJobQueue& operator=(const ImageJobQueue&) = delete;

    // Runs `start` with a ticket at once when fewer than `capacity` tickets are out, else when one
    // comes back (on the thread that gives it back). `start` must be callable on any thread.
    void enqueue(Start start);
    // Drops the waiting jobs and starts no more; tickets still out come back harmlessly.
    void close();

    int running() const;
    int waiting() const;

private:
    std::shared_ptr<Ticket::State> state_;
};

}  // namespace ViewModel
