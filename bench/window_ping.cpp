// How long a window's thread goes without handling its events: window-ping sends the window the
// window manager's ping (_NET_WM_PING) every INTERVAL milliseconds for SECONDS seconds, and the
// program owning it answers on the thread that handles its events, whatever else it is doing on its
// other threads. A ping that waits for its answer while the thread is held counts the whole wait.
// Prints "pinging window WINDOW" once it is connected and will answer SIGTERM with its figures, each
// wait of more than 100 ms as it ends (when it began, by the wall clock, and how long it was), then
// the longest wait, the number of pings and how many waited more than 100 ms, at the end
// or when it is asked to stop (SIGTERM, SIGINT); exits 1 when the window never answered.
//
// On a busy machine a ping also waits while the threads that carry it wait for a processor. With
// --thread, each named thread's time queued for a processor during a wait (the kernel's scheduler
// statistics, /proc/<tid>/schedstat) and this program's own is taken out of that wait: what is left
// is the time the window's thread was held (working, or blocked on something else), and the longest
// of it is printed as "held" after the longest wait. Name the threads that pass the ping on: the
// window's thread, the thread that reads its display connection, the display server's.
//
//   window-ping WINDOW SECONDS [INTERVAL] [--thread TID]...   (WINDOW as xdotool gives it, in decimal)
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopping = 0;

void stop(int) { stopping = 1; }

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Nanoseconds the thread has spent queued for a processor; -1 when the system does not say.
long long queuedNanoseconds(const std::string& schedstat) {
    std::FILE* file = std::fopen(schedstat.c_str(), "r");
    if (!file) return -1;
    unsigned long long running = 0;
    unsigned long long queued = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &queued);
    std::fclose(file);
    return read == 2 ? static_cast<long long>(queued) : -1;
}

// The time queued for a processor of every watched thread, summed; a thread that has ended since
// it was last read counts with its last figure (it waits no more). -1 when a thread was never read.
long long queuedNow(const std::vector<std::string>& watched, std::vector<long long>& last) {
    last.resize(watched.size(), -1);
    long long sum = 0;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const long long queued = queuedNanoseconds(watched[i]);
        if (queued >= 0) last[i] = queued;
        if (last[i] < 0) return -1;
        sum += last[i];
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    // This program's own thread, which takes the answer, is always watched.
    std::vector<std::string> watched{"/proc/thread-self/schedstat"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--thread") == 0 && i + 1 < argc) {
            const long tid = std::atol(argv[++i]);
            if (tid <= 0) {
                std::fprintf(stderr, "window-ping: no thread '%s'\n", argv[i]);
                return 2;
            }
            watched.push_back("/proc/" + std::to_string(tid) + "/task/" + std::to_string(tid) + "/schedstat");
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() < 2 || positional.size() > 3) {
        std::fprintf(stderr, "usage: window-ping WINDOW SECONDS [INTERVAL] [--thread TID]...\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(positional[0].c_str(), nullptr, 10));
    const auto duration = std::chrono::milliseconds(long(std::strtod(positional[1].c_str(), nullptr) * 1000));
    const auto interval = std::chrono::milliseconds(positional.size() > 2 ? std::atol(positional[2].c_str()) : 20);
    std::vector<long long> lastQueued;
    if (watched.size() > 1 && queuedNow(watched, lastQueued) < 0) {
        std::fprintf(stderr, "window-ping: the scheduler's statistics of the threads cannot be read\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = &stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window-ping: no display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
    // The answer is sent to the root window, for whoever watches its structure.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    std::printf("pinging window %u\n", unsigned(window));
    std::fflush(stdout);

    const auto end = Clock::now() + duration;
    std::uint32_t sequence = 0;
    Clock::duration longest{};
    Clock::duration longestHeld{};
    int pings = 0;
    int answered = 0;
    int slow = 0;
    while (Clock::now() < end && !stopping) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = ++sequence;
        message.data.data32[2] = window;
        const long long queuedBefore = watched.size() > 1 ? queuedNow(watched, lastQueued) : -1;
        const auto sent = Clock::now();
        const auto sentAt = std::chrono::system_clock::now();
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        ++pings;
        bool back = false;
        // Waits for this ping's answer, however long past the end it takes (the wait is the finding),
        // unless asked to stop.
        while (!back && !stopping) {
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, 1000);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (answer->data.data32[0] == ping && answer->data.data32[1] == sequence) back = true;
                }
                std::free(event);
            }
            if (xcb_connection_has_error(connection)) {
                std::fprintf(stderr, "window-ping: the display went away\n");
                return 2;
            }
            if (!back && Clock::now() - sent > duration + std::chrono::seconds(600)) break;
        }
        const auto waited = Clock::now() - sent;
        if (back) ++answered;
        longest = std::max(longest, waited);
        const long long queuedAfter = queuedBefore >= 0 ? queuedNow(watched, lastQueued) : -1;
        const auto queued = queuedAfter >= queuedBefore && queuedBefore >= 0 ? std::chrono::nanoseconds(queuedAfter - queuedBefore)
                                                                            : std::chrono::nanoseconds(0);
        longestHeld = std::max<Clock::duration>(longestHeld, std::max<Clock::duration>(waited - queued, Clock::duration(0)));
        if (waited > std::chrono::milliseconds(100)) {
            ++slow;
            const std::time_t seconds = std::chrono::system_clock::to_time_t(sentAt);
            std::tm local{};
            ::localtime_r(&seconds, &local);
            const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sentAt.time_since_epoch()).count() % 1000;
            std::printf("slow at %02d:%02d:%02d.%03lld: %lld ms\n", local.tm_hour, local.tm_min, local.tm_sec,
                        static_cast<long long>(millis),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(interval);
    }
    const auto milliseconds = [](Clock::duration d) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    std::printf("longest %lld ms, %d pings, %d over 100 ms\n", milliseconds(longest), pings, slow);
    if (watched.size() > 1) std::printf("held %lld ms at the longest, the threads' time queued for a processor taken out\n", milliseconds(longestHeld));
    xcb_disconnect(connection);
    return answered > 0 ? 0 : 1;
}
