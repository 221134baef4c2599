/*
 * Makes small media files by running ffmpeg and answers questions about them by running ffprobe.
 * Both go through runTool, which starts a child process, reads its standard output to the end and
 * then collects its exit code. Generated files land in a temporary folder that belongs to one
 * MediaFixtures object, where make() reuses a file already present under the same name. The
 * destructor deletes the folder, so returned paths are of use only while the object lives.
 */
#include "media_fixtures.h"

#include <boost/filesystem.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; runTool passes it on so that the child gets the
// same environment.
extern char** environ;

namespace velmora::test {

// Expects at least the program name in argv. Standard error is not redirected, so the tool's
// messages appear in the test's own output.
ToolResult runTool(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added: the write end becomes its
  // standard output, then its copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // With an empty standard input the tool cannot wait for keys or eat the input of the test run.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // The spawn call wants non-const pointers. They point into the strings of argv, which outlive
  // the call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or read() would wait forever for an end of
  // file.
  close(pipeFds[1]);
  ToolResult result;
  if (spawned != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot start " + argv[0] + " (install the ffmpeg package)");
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    // Data is appended, an interrupted read is tried again, and end of file or another error ends
    // the loop.
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // block on writing and not exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code and gets -1, which callers treat as a failure like
  // any other non-zero value.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // posix_spawnp may report success and have the child exit with 127 when the program cannot be
  // executed.
  if (result.exitCode == 127) throw std::runtime_error(argv[0] + " is not installed (package ffmpeg)");
  return result;
}

MediaFixtures::MediaFixtures() {
  // Each percent sign becomes a random hex digit, so tests running side by side get separate
  // folders.
  const auto dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("media-%%%%-%%%%-%%%%");
  boost::filesystem::create_directories(dir);
  folder_ = dir.string();
}

MediaFixtures::~MediaFixtures() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  boost::system::error_code ignored;
  boost::filesystem::remove_all(folder_, ignored);
}

std::string MediaFixtures::make(const std::string& name, const std::vector<std::string>& arguments) const {
  const std::string out = path(name);
  // The name alone decides about reuse: a second call with other arguments but the same name gets
  // the first file.
  if (boost::filesystem::exists(out)) return out;
  std::vector<std::string> argv{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(out);
  const auto result = runTool(argv);
  if (result.exitCode != 0 || !boost::filesystem::exists(out)) throw std::runtime_error("ffmpeg could not make " + name);
  return out;
}

std::string MediaFixtures::sineMp3() {
  return make("sine.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=0.5", "-c:a",
                           "libmp3lame", "-b:a", "64k"});
}

std::string MediaFixtures::toneWav() {
  // The two expressions split by the bar are the two channels. Each swings between 0.5 - 0.25 =
  // 0.25 and 0.75.
  return make("tone.wav", {"-f", "lavfi", "-i",
                           "aevalsrc=0.5+0.25*sin(2*PI*440*t)|0.5+0.25*sin(2*PI*440*t):s=44100:d=0.5", "-c:a",
                           "pcm_s16le"});
}

std::string MediaFixtures::coverMp3() {
  // The picture has to exist first, as it is the second input of the next command; the maps take
  // the sound from input 0 and the picture from input 1.
  const std::string cover = make("cover.png", {"-f", "lavfi", "-i", "color=c=red:s=64x48", "-frames:v", "1"});
  return make("cover.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=0.5", "-i", cover,
                            "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v",
                            "attached_pic", "-id3v2_version", "3"});
}

std::string MediaFixtures::shortVideo() {
  // 25 frames per second for 1 second gives the 25 pictures that the splitter test counts.
  return make("video.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=48000:duration=1", "-c:v", "mpeg4", "-bf", "2", "-g",
                            "12", "-c:a", "libmp3lame", "-shortest"});
}

std::string MediaFixtures::truncated() {
  const std::string video = shortVideo();
  return truncatedCopy(video, "truncated.mkv", static_cast<long>(boost::filesystem::file_size(video) / 2));
}

std::string MediaFixtures::notMedia() {
  return writeFile("notes.txt", "These lines are plain text and hold no media at all.\n");
}

std::string MediaFixtures::truncatedCopy(const std::string& from, const std::string& name, long bytes) const {
  std::ifstream in(from, std::ios::binary);
  std::string content(static_cast<size_t>(bytes), '\0');
  in.read(content.data(), bytes);
  // Cuts the string to what was really read when the source is shorter than asked.
  content.resize(static_cast<size_t>(in.gcount()));
  return writeFile(name, content);
}

std::string MediaFixtures::writeFile(const std::string& name, const std::string& content) const {
  const std::string out = path(name);
  // Replaces an existing file, unlike make().
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << content;
  return out;
}

std::string probeStream(const std::string& file, const std::string& kind, const std::string& entry) {
  // The output options strip section wrappers and key names, which leaves the bare value and a
  // line end to trim.
  const auto result = runTool({"ffprobe", "-v", "error", "-select_streams", kind + ":0", "-show_entries",
                               "stream=" + entry, "-of", "default=noprint_wrappers=1:nokey=1", file});
  if (result.exitCode != 0) throw std::runtime_error("ffprobe failed on " + file);
  std::string value = result.output;
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

namespace {
// ffprobe prints one line per decoded frame. For nb_samples the values are added, so two frames of
// 1152 give 2304; for another entry the lines are counted, so 25 lines of 160 give 25.
long long sumFrames(const std::string& file, const std::string& kind, const std::string& entry) {
  const auto result = runTool({"ffprobe", "-v", "error", "-select_streams", kind + ":0", "-show_entries",
                               "frame=" + entry, "-of", "default=noprint_wrappers=1:nokey=1", file});
  if (result.exitCode != 0) throw std::runtime_error("ffprobe failed on " + file);
  std::istringstream lines(result.output);
  long long total = 0, value = 0, count = 0;
  while (lines >> value) {
    total += value;
    ++count;
  }
  return entry == "nb_samples" ? total : count;
}
}  // namespace

long long probeDecodedSamples(const std::string& file) { return sumFrames(file, "a", "nb_samples"); }
// The width merely serves as a number that each picture prints; its value is not used.
long long probeDecodedPictures(const std::string& file) { return sumFrames(file, "v", "width"); }

}  // namespace velmora::test
