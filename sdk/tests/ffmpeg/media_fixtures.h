// Test helper: media files made on the spot with the ffmpeg tool in a temporary folder, and
// answers of ffprobe about them. A missing tool fails the test that asked (never a quiet pass).
#pragma once

#include <string>
#include <vector>

namespace velmora::test {

struct ToolResult {
  int exitCode = -1;
  std::string output;  // standard output
};

// Runs a program found on PATH with an argument vector (no shell) and collects its standard output.
ToolResult runTool(const std::vector<std::string>& argv);

class MediaFixtures {
 public:
  MediaFixtures();
  ~MediaFixtures();
  MediaFixtures(const MediaFixtures&) = delete;
  MediaFixtures& operator=(const MediaFixtures&) = delete;

  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Runs ffmpeg with these arguments after the common ones and the output path last; returns the
  // output path. Throws std::runtime_error when ffmpeg is missing or fails.
  std::string make(const std::string& name, const std::vector<std::string>& arguments) const;

  // The fixtures the media tests share.
  std::string sineMp3();          // 0.5 s, 440 Hz, 44100 Hz mono MP3
  std::string toneWav();          // 0.5 s stereo 44100 Hz S16 WAV, every sample above 0.2
  std::string coverMp3();         // sine MP3 with an attached cover picture (a video stream)
  std::string shortVideo();       // 1 s 160x120 25 fps MPEG-4 with B-frames and an audio track, in Matroska
  std::string truncated();        // the first half of the short video
  std::string notMedia();         // a text file

  // Copies the first `bytes` bytes of `from` to a new file.
  std::string truncatedCopy(const std::string& from, const std::string& name, long bytes) const;
  std::string writeFile(const std::string& name, const std::string& content) const;

 private:
  std::string folder_;
};

// ffprobe answers: one value of the first stream of a kind ("a" or "v").
std::string probeStream(const std::string& file, const std::string& kind, const std::string& entry);
// The number of samples of the first audio stream, decoded in full by ffprobe.
long long probeDecodedSamples(const std::string& file);
// The number of decoded pictures of the first video stream.
long long probeDecodedPictures(const std::string& file);

}  // namespace velmora::test
