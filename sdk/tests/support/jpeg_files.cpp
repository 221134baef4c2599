/*
 * Produces JPEG test files and measures how libjpeg reads them. Pictures are coded by the
 * command-line tools, through temporary files, or by libjpeg in memory; the byte edits then work
 * on the finished file, finding frame and scan headers by their markers. scanLayouts joins the two
 * and keeps a function for small files and one large file for each layout. atBound feeds the small
 * ones to readAsTheLibraryDoes, which counts blocks scan by scan through a progress callback. A
 * failed tool shows as an empty string, whereas the byte edits throw when a marker they need is
 * absent.
 */
#include "jpeg_files.h"

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <jerror.h>

namespace velmora::test {

namespace {

std::string temporaryPath(const char* suffix) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/velmora-jpeg-XXXXXX" + suffix;
  // mkstemps writes the chosen letters over the X's in the string's own buffer and creates the
  // file, so the name stays taken until the caller removes it. The suffix length (4 for ".jpg")
  // tells it where the X's end.
  const int fd = ::mkstemps(path.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  ::close(fd);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// High byte first, as JPEG stores 16-bit numbers: 4096 becomes 0x10 0x00. Higher bits are dropped,
// so callers stay below 65536.
std::string segmentLength(std::size_t length) {
  return {static_cast<char>(length >> 8 & 0xFF), static_cast<char>(length & 0xFF)};
}

// 0xC4, 0xC8 and 0xCC lie in the range of the frame markers but begin no frame: Huffman tables, a
// reserved marker and arithmetic conditioning.
bool isFrameMarker(unsigned char m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The offset of the first frame header (its 0xFF), walking the segments in front of it.
std::size_t frameHeader(const std::string& jpeg) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (isFrameMarker(marker)) return at;
    // The length field counts its own two bytes but not the marker, hence the 2: a segment at
    // offset 2 with length 16 is followed by one at 20. The loop condition guarantees the four
    // bytes read.
    at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
  }
  throw std::invalid_argument("no frame header in the JPEG");
}

// The header of an empty refinement scan of the DC coefficients of every component of the frame.
std::string emptyScanHeader(const std::string& jpeg) {
  const std::size_t frame = frameHeader(jpeg);
  // Marker (2 bytes), length (2), precision (1), height (2) and width (2) come first, so the
  // component count is at offset 9 and the 3-byte entries, each led by the component's id, start
  // at 10.
  const auto components = static_cast<unsigned char>(jpeg.at(frame + 9));
  // The length covers itself (2), the count (1), two bytes a component and the three closing
  // bytes: 8 for grey, 12 for three components.
  std::string header = "\xFF\xDA" + segmentLength(6 + 2 * std::size_t{components}) + static_cast<char>(components);
  for (unsigned c = 0; c < components; ++c) header += {jpeg.at(frame + 10 + 3 * c), '\0'};
  // First and last coefficient 0, then the step from bit 1 to bit 0. The explicit 3 is needed
  // because the literal begins with a zero byte, which would otherwise end the string.
  return header + std::string("\x00\x00\x10", 3);
}

// The end marker has to be the very last two bytes; a file with anything behind it throws too.
std::string withoutEnd(const std::string& jpeg, const char* who) {
  if (jpeg.size() < 4 || jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0)
    throw std::invalid_argument(std::string(who) + ": no end marker");
  return jpeg.substr(0, jpeg.size() - 2);
}

void flatRows(int, std::string& samples) { samples.assign(samples.size(), '\x80'); }

// Texture in every sample, so that the scans carry data.
void noiseRows(int line, std::string& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(line) * 3 + (i * static_cast<std::size_t>(line)) % 13) & 0xFF);
}

}  // namespace

std::string cjpeg(const std::string& options, int width, int height, int channels,
                  const std::function<void(int line, std::string& samples)>& row) {
  const std::string input = temporaryPath(channels == 1 ? ".pgm" : ".ppm");
  const std::string output = temporaryPath(".jpg");
  {
    // The block closes the stream, and so writes out what it still buffers, before the tool opens
    // the file.
    std::ofstream picture(input, std::ios::binary);
    picture << (channels == 1 ? "P5\n" : "P6\n") << width << ' ' << height << "\n255\n";
    std::string samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels), '\0');
    for (int line = 0; line < height; ++line) {
      row(line, samples);
      picture.write(samples.data(), static_cast<std::streamsize>(samples.size()));
    }
  }
  const std::string command = "cjpeg " + options + " -outfile '" + output + "' '" + input + "' 2>/dev/null";
  std::string jpeg;
  // A missing tool gives a non-zero status just as a failed one does; the temporary files are
  // removed either way.
  if (std::system(command.c_str()) == 0) jpeg = readFile(output);
  std::remove(input.c_str());
  std::remove(output.c_str());
  return jpeg;
}

std::string jpegtran(const std::string& options, const std::string& jpeg) {
  const std::string input = temporaryPath(".jpg");
  const std::string output = temporaryPath(".jpg");
  std::ofstream(input, std::ios::binary).write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
  const std::string command = "jpegtran " + options + " -outfile '" + output + "' '" + input + "' 2>/dev/null";
  std::string result;
  if (std::system(command.c_str()) == 0) result = readFile(output);
  std::remove(input.c_str());
  std::remove(output.c_str());
  return result;
}

std::string libraryJpeg(int width, int height, int components, J_COLOR_SPACE space, int quality,
                        const std::function<void(jpeg_compress_struct&)>& configure,
                        const std::function<void(unsigned line, std::vector<unsigned char>& row)>& fill) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates and enlarges the memory itself. Destroying the compressor
  // does not free it, so the bytes are copied out at the end and the buffer is released by hand.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  // Needs in_color_space to be set already, since the defaults choose the file's colour space from
  // it. `configure` comes later, so its settings win.
  jpeg_set_defaults(&info);
  if (quality > 0) jpeg_set_quality(&info, quality, TRUE);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
  while (info.next_scanline < info.image_height) {
    fill(info.next_scanline, row);
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

std::string cmykJpeg(int width, int height, bool adobe) {
  return libraryJpeg(
      width, height, 4, JCS_CMYK, 0, [adobe](jpeg_compress_struct& info) { info.write_Adobe_marker = adobe ? TRUE : FALSE; },
      [width](unsigned line, std::vector<unsigned char>& row) {
        for (int x = 0; x < width; ++x)
          for (int c = 0; c < 4; ++c)
            row[static_cast<std::size_t>(x) * 4 + c] =
                static_cast<unsigned char>((x * (c + 1) * 255 / width + static_cast<int>(line) * c) & 0xFF);
      });
}

std::string withFrameSize(const std::string& jpeg, int width, int height) {
  std::string out = jpeg;
  const std::size_t frame = frameHeader(jpeg);
  // Height comes before width, at offset 5 of the header. Four bytes replace four, so nothing
  // behind them moves: 4096 x 4096 is written as 10 00 10 00.
  out.replace(frame + 5, 4, segmentLength(static_cast<std::size_t>(height)) + segmentLength(static_cast<std::size_t>(width)));
  return out;
}

std::string withEmptyScans(const std::string& jpeg, int copies) {
  const std::string header = emptyScanHeader(jpeg);
  std::string out = withoutEnd(jpeg, "withEmptyScans");
  out.reserve(out.size() + header.size() * static_cast<std::size_t>(copies) + 2);
  for (int i = 0; i < copies; ++i) out += header;
  return out + "\xFF\xD9";
}

std::string withLastScanRepeated(const std::string& jpeg, int copies) {
  // In a progressive Huffman-coded file the last segment before the last scan defines its table;
  // entropy-coded data never holds 0xFF 0xC4 or 0xFF 0xDA (an 0xFF there is followed by 0x00 or
  // a restart marker). An arithmetic-coded file has no tables to define.
  const std::string body = withoutEnd(jpeg, "withLastScanRepeated");
  const std::size_t scan = body.rfind("\xFF\xDA");
  const std::size_t table = body.rfind("\xFF\xC4");
  if (scan == std::string::npos) throw std::invalid_argument("withLastScanRepeated: no scan");
  // The table belongs to the last scan only if no other scan header stands between them, so the
  // first scan header found from the table on must be the last one. Otherwise the repeated part
  // begins at the scan header itself.
  const std::size_t from = table != std::string::npos && body.find("\xFF\xDA", table) == scan ? table : scan;
  const std::string last = body.substr(from);
  // The original last scan is cut off here, so `copies` counts it too: 1 gives the file back, 0
  // leaves that scan out.
  std::string out = body.substr(0, from);
  out.reserve(out.size() + last.size() * static_cast<std::size_t>(copies) + 2);
  for (int i = 0; i < copies; ++i) out += last;
  return out + "\xFF\xD9";
}

std::string withHiddenScans(const std::string& jpeg, unsigned char marker, int copies) {
  const std::size_t scan = jpeg.find("\xFF\xDA");
  if (scan == std::string::npos || scan + 4 > jpeg.size()) throw std::invalid_argument("withHiddenScans: no scan");
  std::size_t at = scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
  // The first restart marker in the scan's data; 0xFF 0x00 is a stuffed byte.
  for (;; at += 2) {
    at = jpeg.find('\xFF', at);
    if (at == std::string::npos || at + 1 >= jpeg.size()) throw std::invalid_argument("withHiddenScans: no restart marker");
    const auto next = static_cast<unsigned char>(jpeg[at + 1]);
    if (next >= 0xD0 && next <= 0xD7) break;
    if (next != 0x00) throw std::invalid_argument("withHiddenScans: a marker before the first restart marker");
  }
  const std::string header = emptyScanHeader(jpeg);
  std::string out = jpeg.substr(0, at);
  for (int left = copies; left > 0;) {
    // Chunks keep the 16-bit length field from overflowing: a header for three components has 14
    // bytes, so 1000 of them and the field itself make 14002. 2500 copies become chunks of 1000,
    // 1000 and 500.
    const int count = std::min(left, 1000);
    out += {'\xFF', static_cast<char>(marker)};
    out += segmentLength(2 + header.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += header;
    left -= count;
  }
  return out + "\xFF\xD9";
}

namespace {

// libjpeg as a plain caller uses it: fatal errors jump out, warnings are only counted (and those of
// damaged scan data noted), and a progress monitor notes the blocks of each scan as it starts.
struct Reading {
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  bool damaged = false;
  int scan = 0;
  double blocks = 0;
};

Reading* readingOf(j_common_ptr info) { return static_cast<Reading*>(info->client_data); }

// libjpeg expects its fatal error handler not to return; the jump ends in decodeWhole, which then
// reports failure.
void jumpOut(j_common_ptr info) { std::longjmp(readingOf(info)->jump, 1); }

void noteWarning(j_common_ptr info, int level) {
  // Negative levels are warnings, the others trace messages. Warnings other than these two leave
  // the flag alone.
  if (level < 0 && (info->err->msg_code == JWRN_HIT_MARKER || info->err->msg_code == JWRN_JPEG_EOF))
    readingOf(info)->damaged = true;
}

void noteScan(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  Reading* reading = readingOf(common);
  // The monitor is called many times during a scan, so a scan counts only when its number is new.
  if (info->input_scan_number <= reading->scan) return;
  reading->scan = info->input_scan_number;
  // A scan may cover only some components. In a 64 x 64 colour frame with chroma halved both ways
  // (64 + 16 + 16 blocks), a scan of the first component adds 64 of 96, two thirds of a pass.
  for (int c = 0; c < info->comps_in_scan; ++c)
    reading->blocks += static_cast<double>(info->cur_comp_info[c]->width_in_blocks) * info->cur_comp_info[c]->height_in_blocks;
}

// Decodes the whole picture; false when the library failed. Only plain C calls run between the jump
// point and the jumps.
bool decodeWhole(jpeg_decompress_struct* info, const std::string& jpeg, std::vector<unsigned char>& row, double& frame) {
  if (setjmp(readingOf(reinterpret_cast<j_common_ptr>(info))->jump) != 0) return false;
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  jpeg_calc_output_dimensions(info);
  row.resize(static_cast<std::size_t>(info->output_width) * static_cast<std::size_t>(info->output_components));
  // For a file of several scans this call reads them all before it returns, and the monitor runs
  // meanwhile. A file that fails in it leaves `frame` at 0, as the sum comes after.
  jpeg_start_decompress(info);
  for (int c = 0; c < info->num_components; ++c)
    frame += static_cast<double>(info->comp_info[c].width_in_blocks) * info->comp_info[c].height_in_blocks;
  while (info->output_scanline < info->output_height) {
    JSAMPROW pointer = row.data();
    jpeg_read_scanlines(info, &pointer, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

LibraryReading readAsTheLibraryDoes(const std::string& jpeg) {
  auto reading = std::make_unique<Reading>();
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&reading->errors);
  reading->errors.error_exit = jumpOut;
  reading->errors.emit_message = noteWarning;
  info.client_data = reading.get();
  jpeg_create_decompress(&info);
  // Creating the decompressor clears the struct except for err and client_data, so the monitor can
  // be attached only now.
  reading->progress.progress_monitor = noteScan;
  info.progress = &reading->progress;
  std::vector<unsigned char> row;
  double frame = 0;
  LibraryReading result;
  result.decoded = decodeWhole(&info, jpeg, row, frame);
  result.scans = info.input_scan_number;
  // Blocks read over blocks of the frame: 640 read in a frame of 64 are 10 passes.
  result.framePasses = frame > 0 ? reading->blocks / frame : 0;
  result.damaged = reading->damaged;
  jpeg_destroy_decompress(&info);
  return result;
}

const std::vector<ScanLayout>& scanLayouts() {
  // The large files take an unbounded decoder a minute or more: thousands of scans, each over a
  // frame of 4 to 16 megapixels (a few milliseconds to a few tens of milliseconds each).
  static const std::vector<ScanLayout> layouts = [] {
    std::vector<ScanLayout> all;
    const auto hidden = [&all](const char* name, const std::string& options, int channels, unsigned char marker) {
      // The B counts the interval in blocks, not rows, which gives withHiddenScans an early
      // restart marker to cut at.
      const std::string base = cjpeg(options + " -restart 1B", 64, 64, channels, noiseRows);
      if (base.empty()) return;
      // The function holds its own copy of `base`, as it outlives this call. The large file is the
      // same 64 x 64 data under a 4096 x 4096 header: few bytes, but 512 x 512 blocks for each
      // grey scan.
      all.push_back({name, channels == 3, [base, marker](int copies) { return withHiddenScans(base, marker, copies); },
                     withHiddenScans(withFrameSize(base, 4096, 4096), marker, 10000), 4096, 4096});
    };
    hidden("hidden behind 0xFF 0x02, Huffman, grey", "-progressive -grayscale", 1, 0x02);
    hidden("hidden behind 0xFF 0xBF, arithmetic, grey", "-arithmetic -progressive -grayscale", 1, 0xBF);
    hidden("hidden behind 0xFF 0x7F, Huffman, colour", "-progressive", 3, 0x7F);
    hidden("hidden behind 0xFF 0x02, arithmetic, colour", "-arithmetic -progressive", 3, 0x02);
    // Scans in plain sight; the large files of a flat picture, whose repeated scans hold little.
    const auto visible = [&all](const char* name, const std::string& options, int channels, bool repeated) {
      const std::string base = cjpeg(options, 64, 64, channels, repeated ? flatRows : noiseRows);
      const std::string largeBase = cjpeg(options, 2048, 2048, channels, flatRows);
      if (base.empty() || largeBase.empty()) return;
      const auto add = [repeated](const std::string& jpeg, int copies) {
        return repeated ? withLastScanRepeated(jpeg, copies) : withEmptyScans(jpeg, copies);
      };
      all.push_back({name, channels == 3, [base, add](int copies) { return add(base, copies); }, add(largeBase, 20000),
                     2048, 2048});
    };
    visible("empty scans after the last one, Huffman, grey", "-progressive -grayscale", 1, false);
    visible("empty scans after the last one, arithmetic, colour, restart interval", "-arithmetic -progressive -restart 1",
            3, false);
    visible("the last scan repeated, Huffman, grey", "-progressive -grayscale", 1, true);
    visible("the last scan repeated, Huffman, colour, restart interval", "-progressive -restart 32", 3, true);
    visible("the last scan repeated, arithmetic, grey, restart interval", "-arithmetic -progressive -grayscale -restart 32",
            1, true);
    return all;
  }();
  return layouts;
}

// Adds one scan at a time and reads each file afresh. The loop ends only at a failed reading or
// one above `passes`, so added scans must raise framePasses. If 5 copies stay within and 6 go
// past, `copies` is 5.
LayoutAtBound atBound(const ScanLayout& layout, unsigned passes) {
  LayoutAtBound result;
  result.within = readAsTheLibraryDoes(layout.small(0));
  for (int copies = 1;; ++copies) {
    const LibraryReading reading = readAsTheLibraryDoes(layout.small(copies));
    if (!reading.decoded || reading.framePasses > passes) {
      result.copies = copies - 1;
      result.past = reading;
      return result;
    }
    result.within = reading;
  }
}

std::vector<OrdinaryJpeg> ordinaryProgressiveJpegs() {
  const auto photo = [](int line, std::string& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<char>((i / 3 * 255 / 320 + static_cast<std::size_t>(line) / 2 + (i * 37 + line) % 9) & 0xFF);
  };
  // Input for jpegtran below. No entry is dropped when a tool fails: its `bytes` are then empty.
  const std::string baseline = cjpeg("", 320, 240, 3, photo);
  std::vector<OrdinaryJpeg> files = {
      {"cjpeg -progressive", cjpeg("-progressive", 320, 240, 3, photo), 320, 240},
      {"cjpeg -progressive -grayscale", cjpeg("-progressive -grayscale", 320, 240, 1, photo), 320, 240, false, true},
      {"cjpeg -progressive -rgb", cjpeg("-progressive -rgb", 320, 240, 3, photo), 320, 240},
      {"cjpeg -arithmetic -progressive", cjpeg("-arithmetic -progressive", 320, 240, 3, photo), 320, 240},
      {"jpegtran -progressive", jpegtran("-progressive", baseline), 320, 240},
      {"jpegtran -progressive of a CMYK file", jpegtran("-progressive", cmykJpeg(320, 240, true)), 320, 240, true},
  };
  return files;
}

}  // namespace velmora::test
