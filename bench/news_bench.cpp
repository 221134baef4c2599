// The news centre reading one news document at the feed's size ceiling, for families of documents
// whose elements are bad in each way a story, slide, item or button can be, and one of good
// stories: the CPU time and the memory above what the document itself holds that each read costs
// (NewsCenter::parse, the read a fetched document gets, the stories made included).
//
//   news-bench [family...]      (no family: all of them)
//
// One line per family on standard error (the centre's log lines go to standard output): its name,
// the document's size, the CPU time in ms, the peak resident memory above the level before the
// read in MB, and the number of stories read.
#include "feedback/NewsCenter.h"

#include "velmora/util/document_limits.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* head;     // the document up to its first repeated element
    const char* element;  // repeated, with commas between, up to the ceiling
    const char* tail;
};

const char* const story = R"({"title": "T", "preview_image_48x48": "https://x.test/p.png", "timestamp": 1, "id": "0")";

const std::vector<Family> families = {
    {"bad stories", R"({"news": [)", "{}", "]}"},
    {"stories of the wrong types", R"({"news": [)", R"({"title": 1})", "]}"},
    {"timestamps out of range",
     R"({"news": [)", R"({"title": "", "preview_image_48x48": "", "timestamp": 1e300})", "]}"},
    {"bad slides", nullptr, "{}", "]}]}"},
    {"bad durations", nullptr, R"({"background": "https://x.test/b.gif", "duration": "x"})", "]}]}"},
    {"bad items", nullptr, R"({"background": "", "items": [{"type": 1}]})", "]}]}"},
    {"bad buttons", nullptr, R"({"background": "", "items": [{"type": "app-button"}]})", "]}]}"},
    {"good stories", R"({"news": [)", R"({"title": "T", "preview_image_48x48": "", "timestamp": 1, "id": ""})", "]}"},
};

std::string document(const Family& family) {
    std::string text = family.head ? family.head : std::string(R"({"news": [)") + story + R"(, "slides": [)";
    const std::size_t room = velmora::feedDocumentMaxBytes - std::strlen(family.tail);
    for (bool first = true; text.size() + std::strlen(family.element) + 1 <= room; first = false)
        text += (first ? "" : ",") + std::string(family.element);
    return text + family.tail;
}

double cpuMs() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// A line of /proc/self/status in kB.
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return 0;
}

// Reads the family's document; false when it was not read as a news document.
bool measure(const Family& family) {
    const QByteArray text = QByteArray::fromStdString(document(family));
    Feedback::NewsCenter centre(std::shared_ptr<Feedback::RequestSender>{}, QString{});
    // The peak from here on: what the read holds above the document.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS:");
    const double start = cpuMs();
    const bool read = centre.parse(text);
    const double spent = cpuMs() - start;
    const long peak = statusKb("VmHWM:");
    std::fprintf(stderr, "%-28s %8lld bytes %9.1f ms CPU %8.1f MB above %6lld stories\n", family.name,
                 static_cast<long long>(text.size()), spent, (peak - before) / 1024.0,
                 static_cast<long long>(centre.stories().size()));
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const std::vector<std::string> wanted(argv + 1, argv + argc);
    int status = 0;
    for (const Family& family : families) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), family.name) == wanted.end()) continue;
        // Each family in a process of its own, so that no read reuses memory an earlier one freed.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(measure(family) ? 0 : 1);
        int result = 0;
        if (child < 0 || ::waitpid(child, &result, 0) != child || !WIFEXITED(result) || WEXITSTATUS(result) != 0) {
            std::fprintf(stderr, "%s: not read as a news document\n", family.name);
            status = 1;
        }
    }
    return status;
}
