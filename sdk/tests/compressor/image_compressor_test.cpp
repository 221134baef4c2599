/*
 * Drives image compression jobs through ApplicationContext::compress or, for closer control,
 * ImageCompressor itself, and judges them by the returned code and by what lies on disk. Output is
 * read back and checked by its leading bytes, its decoded pixels or an outside tool. A scripted
 * codec replaces the real encoders to pin down which qualities the search for a target size tries.
 * Other tests fix the rules for the output path: a failed job leaves an earlier file as it was,
 * and a successful one passes over a taken name for the next free one.
 */
#include "test_support.h"
#include "velmora/compressor/ImageCompressor.h"
#include "velmora/image/CodecBase.h"
#include "velmora/util/Filesystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using namespace velmora::imagecompressor;
using velmora::image::CodecBase;
using velmora::image::Image;
using testsupport::TempDir;

const Image kPicture = testsupport::photoLike(96, 64, 3);
// Set before any test runs (and before the result files' permissions are first worked out).
const mode_t kUmask = ::umask(022);

std::string magicOf(const std::vector<unsigned char>& bytes) {
  // The length is checked first, so a file shorter than the prefix gives false and no read past
  // the end. The cast matters where char is signed: 0xFF would be -1 there and not equal the byte
  // 255.
  auto starts = [&](const std::string& prefix, size_t at = 0) {
    return bytes.size() >= at + prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin() + at,
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
  };
  if (starts("\xFF\xD8\xFF")) return "jpeg";
  if (starts("\x89PNG")) return "png";
  // RIFF is a container for other formats too; its form type follows the four-byte tag and a
  // four-byte size, hence offset 8.
  if (starts("RIFF") && starts("WEBP", 8)) return "webp";
  // A HEIF file opens with a four-byte box length, so the box type ftyp and the brand after it
  // start at offset 4.
  if (starts("ftypheic", 4) || starts("ftypmif1", 4)) return "heic";
  return "unknown";
}

// The independent tool that must accept a file of each kind.
std::string checkerFor(const std::string& kind, const std::string& path) {
  // The path is quoted because the case names used as file names contain blanks, such as "jpeg
  // quality 0". The decoded picture is thrown away; the exit status is what counts.
  if (kind == "jpeg") return "djpeg -outfile /dev/null '" + path + "'";
  if (kind == "png") return "pngcheck -q '" + path + "'";
  if (kind == "webp") return "dwebp '" + path + "' -o /dev/null";
  return "heif-info '" + path + "'";
}

TEST(ImageCompressor, FormatsAndModesPickTheirCodecAndWriteReadableFiles) {
  struct Case {
    const char* name;
    ImageFormat format;
    CompressionSettings settings;
    const char* kind;
  } cases[] = {
      {"jpeg quality", Jpeg, {70, boost::none, Lossy}, "jpeg"},
      {"jpeg quality 0", Jpeg, {0, boost::none, Lossy}, "jpeg"},
      {"jpeg target", Jpeg, {boost::none, 3000, Lossy}, "jpeg"},
      {"png lossy", Png, {40, boost::none, Lossy}, "png"},
      {"png lossless", Png, {boost::none, boost::none, Lossless}, "png"},
      {"png target", Png, {boost::none, 9000, Lossy}, "png"},
      {"webp quality 100", Webp, {100, boost::none, Lossy}, "webp"},
      {"webp lossless", Webp, {boost::none, boost::none, Lossless}, "webp"},
      {"webp target", Webp, {boost::none, 2000, Lossy}, "webp"},
      {"heif quality", Heif, {50, boost::none, Lossy}, "heic"},
      {"heif lossless", Heif, {boost::none, boost::none, Lossless}, "heic"},
      {"heif target", Heif, {boost::none, 3000, Lossy}, "heic"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder "nested" is not there at first, so the job has to create it.
    const std::string out = dir / (std::string("nested/") + c.name);
    auto context = ApplicationContext::create();
    const auto [code, path] = context->compress(kPicture, c.settings, c.format, out);
    EXPECT_EQ(path, out);
    // A target may be out of reach for a tiny picture; then no file or the quality-0 file.
    if (c.settings.desiredWeight && code == make_error_code(UnreachableDesiredWeight)) continue;
    ASSERT_EQ(code, make_error_code(Success)) << code.message();
    const auto bytes = testsupport::readFile(out);
    EXPECT_EQ(magicOf(bytes), c.kind);
    const std::string checker = checkerFor(c.kind, out);
    // The tool's name is the command up to its first blank, for example "djpeg". A missing tool
    // costs the case this check alone; the leading bytes have been compared by now.
    if (!testsupport::haveTool(checker.substr(0, checker.find(' ')))) {
      GTEST_LOG_(INFO) << "skipping the independent check: " << checker << " is not installed";
      continue;
    }
    int status = 0;
    testsupport::run(checker, &status);
    EXPECT_EQ(status, 0) << checker;
  }
}

TEST(ImageCompressor, LosslessPngKeepsEveryPixelAndLossyPngQuantises) {
  TempDir dir;
  auto context = ApplicationContext::create();
  ASSERT_FALSE(context->compress(kPicture, {boost::none, boost::none, Lossless}, Png, dir / "exact.png").first);
  ASSERT_FALSE(context->compress(kPicture, {40, boost::none, Lossy}, Png, dir / "lossy.png").first);
  auto png = velmora::image::CodecFactory::create(velmora::image::SupportedCodecs::Png);
  const Image exact = png->decode(testsupport::readFile(dir / "exact.png"));
  ASSERT_EQ(exact.height(), kPicture.height());
  ASSERT_EQ(exact.channelsNumber(), 3);
  EXPECT_TRUE(std::equal(exact.dataPtr(), exact.dataPtr() + exact.stride() * exact.height(), kPicture.dataPtr()));

  const Image lossy = png->decode(testsupport::readFile(dir / "lossy.png"));
  std::set<unsigned> colours;
  // Steps by three bytes per pixel, which takes rows without padding, and packs the colour into
  // one number: (1, 2, 3) becomes 0x010203, that is 66051.
  for (int i = 0; i < lossy.width() * lossy.height(); ++i) {
    const unsigned char* p = lossy.dataPtr() + i * 3;
    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
  }
  EXPECT_LE(colours.size(), 256u);
}

TEST(ImageCompressor, ConstructorAndCodecChoiceRefuseBadJobs) {
  struct Case {
    const char* name;
    Image image;
    CompressionSettings settings;
    ImageFormat format;
    std::string path;
    const char* text;
    // False when the constructor must refuse the job; true when it must accept it and perform()
    // refuses, because the format is matched to a codec there.
    bool fromPerform;
  } cases[] = {
      {"no image", Image(), {50, boost::none, Lossy}, Jpeg, "x", "Cannot create ImageCompressor without image width", false},
      {"no stride", Image(std::vector<unsigned char>(12), 2, 2, -1, 3), {50, boost::none, Lossy}, Jpeg, "x",
       "Cannot create ImageCompressor without image stride", false},
      {"lossless with quality", kPicture, {50, boost::none, Lossless}, Png, "x",
       "Cannot create lossless ImageCompressor with quality or desired weight", false},
      {"lossless with weight", kPicture, {boost::none, 10, Lossless}, Png, "x",
       "Cannot create lossless ImageCompressor with quality or desired weight", false},
      {"quality 101", kPicture, {101, boost::none, Lossy}, Jpeg, "x",
       "Cannot create ImageCompressor with quality greater than 100", false},
      {"lossy without anything", kPicture, {boost::none, boost::none, Lossy}, Jpeg, "x",
       "Cannot create lossy ImageCompressor without quality and desired weight", false},
      {"bad type", kPicture, {50, boost::none, static_cast<CompressionType>(7)}, Jpeg, "x",
       "isLossless: CompressionType must be lossy or lossless", false},
      {"empty path", kPicture, {50, boost::none, Lossy}, Jpeg, "", "Cannot create ImageCompressor without result fullpath",
       false},
      {"lossless jpeg", kPicture, {boost::none, boost::none, Lossless}, Jpeg, "x",
       "createImageCodec: lossless compression is not supported for Jpeg", true},
      {"format 4", kPicture, {50, boost::none, Lossy}, static_cast<ImageFormat>(4), "x",
       "createImageCodec: unsupported ImageFormat", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // A constructor that throws jumps straight to the catch. For the cases it must refuse,
      // getting past it fails the ASSERT_TRUE, which leaves the test; for the others perform() has
      // to throw before FAIL is reached.
      ImageCompressor compressor(c.image, c.settings, c.format, c.path);
      ASSERT_TRUE(c.fromPerform) << "the constructor accepted the job";
      compressor.perform();
      FAIL() << "perform accepted the job";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

TEST(ImageCompressor, EncoderRefusalAndUnwritablePathBecomeUnexpectedError) {
  TempDir dir;
  auto context = ApplicationContext::create();
  // The JPEG encoder takes 1 or 3 channels only.
  const auto rgba = testsupport::photoLike(16, 16, 4);
  EXPECT_EQ(context->compress(rgba, {50, boost::none, Lossy}, Jpeg, dir / "a.jpg").first,
            make_error_code(UnexpectedError));
  EXPECT_FALSE(boost::filesystem::exists(dir / "a.jpg"));
  // A folder cannot be made below a regular file.
  std::ofstream(dir / "file") << "x";
  EXPECT_EQ(context->compress(kPicture, {50, boost::none, Lossy}, Jpeg, dir / "file/b.jpg").first,
            make_error_code(UnexpectedError));
}

TEST(ImageCompressor, FailedJobLeavesAnEarlierFileUntouched) {
  TempDir dir;
  const std::string out = dir / "kept.jpg";
  std::ofstream(out) << "earlier result";
  auto context = ApplicationContext::create();
  const auto rgba = testsupport::photoLike(16, 16, 4);
  EXPECT_EQ(context->compress(rgba, {50, boost::none, Lossy}, Jpeg, out).first, make_error_code(UnexpectedError));
  const auto bytes = testsupport::readFile(out);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "earlier result");
  // A default-made directory_iterator is the end iterator, so the distance is the number of
  // entries: the kept file and nothing else.
  EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file is left";
}

// A codec whose output size is a function of the quality, recording the qualities asked for.
class SizedCodec : public CodecBase {
 public:
  explicit SizedCodec(std::function<size_t(int)> size) : size_(std::move(size)) {}
  Image decode(std::vector<unsigned char>) override { return {}; }
  std::vector<unsigned char> encode(const Image&, boost::optional<int> quality) override {
    // Noted before the throw below, so a quality out of reach shows up in the expected lists as
    // well. The optional is read unchecked: this codec has to be given a quality.
    qualities.push_back(*quality);
    const size_t size = size_(*quality);
    if (size == kNotReachable) throw velmora::image::QualityNotReachable("pnglossy::Codec::quantizeImage: error 99");
    return std::vector<unsigned char>(size, 0x42);
  }
  static constexpr size_t kNotReachable = static_cast<size_t>(-1);
  std::vector<int> qualities;

 private:
  std::function<size_t(int)> size_;
};

TEST(ImageCompressor, TargetSizeSearch) {
  // The expected qualities follow a bisection from 25 over 0 to 100. Too small puts the lower
  // bound at the quality plus 1, too large puts the upper bound at the quality itself, and the
  // next trial is the midpoint rounded down. For {25, 12, 19}: 25 is too large, so (0 + 25) / 2 =
  // 12; 12 is too small, so (13 + 25) / 2 = 19, which fits.
  struct Case {
    const char* name;
    unsigned long desired;
    std::function<size_t(int)> size;
    // The accepted band is a tenth either side of the target, edges included: 90000 to 110000 for
    // 100000. A target of 5 instead takes sizes up to 1029.
    Error result;
    // In this order, repeats included. 93 comes twice in one case: 93 too large makes it the upper
    // bound, then 92 too small makes the lower bound 93 as well, so the midpoint is 93 again.
    std::vector<int> qualities;
    // The code and the leftover file are separate matters: a search still too large at quality 0
    // reports UnreachableDesiredWeight yet leaves that file, while one that ends too small leaves
    // none.
    long written;  // bytes of the file left, -1 for none
  } cases[] = {
      {"upper band edge is inside", 100000, [](int) { return 110000; }, Success, {25}, 110000},
      {"lower band edge is inside", 100000, [](int) { return 90000; }, Success, {25}, 90000},
      {"always too large walks down to 0 and writes it", 100000, [](int) { return 110001; },
       UnreachableDesiredWeight, {25, 12, 6, 3, 1, 0}, 110001},
      {"inside at quality 0", 100000, [](int q) { return q == 0 ? 95000 : 200000; }, Success,
       {25, 12, 6, 3, 1, 0}, 95000},
      {"always too small ends at 100 and writes nothing", 100000, [](int) { return 10; }, UnreachableDesiredWeight,
       {25, 63, 82, 91, 96, 98, 99, 100}, -1},
      {"too large then too small", 100000, [](int q) { return q >= 25 ? 200000 : q >= 19 ? 100000 : 10; }, Success,
       {25, 12, 19}, 100000},
      {"one quality encoded twice near the end", 100000, [](int q) { return q <= 92 ? 10 : 200000; },
       UnreachableDesiredWeight, {25, 63, 82, 91, 96, 94, 93, 92, 93}, -1},
      {"below 10 bytes the band is 0..1029", 5, [](int) { return 1029; }, Success, {25}, 1029},
      {"just above that band", 5, [](int q) { return q == 0 ? 1029 : 1030; }, Success, {25, 12, 6, 3, 1, 0}, 1029},
      // A quality the encoder cannot reach is a trial that came out too large; the search goes on.
      {"qualities above 40 out of reach", 100000,
       [](int q) { return q > 40 ? SizedCodec::kNotReachable : q >= 30 ? 100000 : 10; }, Success, {25, 63, 44, 35}, 100000},
      {"out of reach above 40, too small below", 100000, [](int q) { return q > 40 ? SizedCodec::kNotReachable : 10; },
       UnreachableDesiredWeight, {25, 63, 44, 35, 40, 42, 41}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string out = dir / "out.bin";
    ImageCompressor compressor(kPicture, {boost::none, c.desired, Lossy}, Jpeg, out);
    auto* sized = new SizedCodec(c.size);
    std::unique_ptr<CodecBase> codec(sized);
    // Called directly with the start quality 25 and the range 0 to 100, so the scripted codec is
    // used and the Jpeg given above does not choose one.
    EXPECT_EQ(compressor.compressToDesiredWeightImpl(codec, c.desired, 25, 0, 100), make_error_code(c.result));
    EXPECT_EQ(sized->qualities, c.qualities);
    EXPECT_LE(sized->qualities.size(), 9u);
    if (c.written < 0) {
      EXPECT_FALSE(boost::filesystem::exists(out));
    } else {
      EXPECT_EQ(static_cast<long>(testsupport::readFile(out).size()), c.written);
    }
  }
}

TEST(ImageCompressor, QualityWinsOverDesiredWeight) {
  TempDir dir;
  // With quality 30 and a target of 1 byte both given, a file of more than 1000 bytes must still
  // count as Success: the target plays no part.
  ImageCompressor compressor(kPicture, {30, 1, Lossy}, Jpeg, dir / "q.jpg");
  EXPECT_EQ(compressor.perform(), make_error_code(Success));
  EXPECT_GT(testsupport::readFile(dir / "q.jpg").size(), 1000u);
  // A result gets the permissions of any new file (the umask of the test run is 022), not the
  // private ones of the temporary file it was written to.
  EXPECT_EQ(boost::filesystem::status(dir / "q.jpg").permissions(), boost::filesystem::perms(0644));
}

TEST(ImageCompressor, CategoryTexts) {
  EXPECT_STREQ(category().name(), "imagecompressor_error");
  EXPECT_EQ(make_error_code(Success).message(), "Success");
  EXPECT_EQ(make_error_code(UnexpectedError).message(), "Unexpected error");
  EXPECT_EQ(make_error_code(UnreachableDesiredWeight).message(), "Unreachable desired weight");
  EXPECT_EQ(std::error_code(9, category()).message(), "Unsuported error");
}

// The temporary file beside the result adds to the name; a name near the file-system limit must
// still give a result (the PDF compressor puts its output in place the same way).
TEST(ImageCompressor, LongestLegalNamesAreWritten) {
  const std::string euro = "\xE2\x82\xAC";
  std::string utf8;
  while (utf8.size() + euro.size() <= 251) utf8 += euro;  // 249 bytes, cut inside a character if at all
  // Extension included, the names are 246 + 4 = 250, 251 + 4 = 255 and 249 + 5 = 254 bytes, within
  // the 255 that common Linux file systems allow for one name.
  struct Case {
    const char* name;
    std::string fileName;
  } cases[] = {
      {"250 bytes", std::string(246, 'n') + ".jpg"},
      {"255 bytes", std::string(251, 'n') + ".jpg"},
      {"254 bytes of three-byte characters", utf8 + "x.jpg"},
  };
  auto context = ApplicationContext::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.fileName.size(), 255u);
    TempDir dir;
    const std::string out = dir / c.fileName;
    EXPECT_EQ(context->compress(kPicture, {50, boost::none, Lossy}, Jpeg, out).first, make_error_code(Success));
    EXPECT_GT(testsupport::readFile(out).size(), 1000u);
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file is left";
    // Taken meanwhile: the next free name, cut to the limit, holds the result.
    const auto [code, written] = context->compress(kPicture, {50, boost::none, Lossy}, Jpeg, out);
    EXPECT_EQ(code, make_error_code(Success));
    EXPECT_NE(written, out);
    // For the 255-byte name the added " (1)" would make 259, so at least four bytes of the stem
    // have to go; the number and the extension must survive, as the next check shows.
    EXPECT_LE(boost::filesystem::path(written).filename().string().size(), 255u);
    EXPECT_NE(written.find(" (1).jpg"), std::string::npos) << written;
    EXPECT_GT(testsupport::readFile(written).size(), 1000u);
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir.path), {}), 2) << "no temporary file is left";
  }
}

// The result never replaces what another program put at the output path after the name was
// chosen, not even a link: it goes to the next free name, which is reported as the output path.
// A name that the application has reserved for another job is not free either.
TEST(ImageCompressor, OutputPathTakenMeanwhileIsNeverReplaced) {
  struct Case {
    const char* name;
    std::string path;                 // the output path given to the job
    std::vector<std::string> files;   // there before the job ends
    std::vector<std::string> links;   // dangling links there before the job ends
    std::vector<std::string> reserved;
    // The number is counted up from the bare name: a job for "photo (1).jpg" with that name taken
    // goes to "photo (2).jpg" and not to "photo (1) (1).jpg".
    std::string expected;
  } cases[] = {
      {"free", "photo.jpg", {}, {}, {}, "photo.jpg"},
      {"taken", "photo.jpg", {"photo.jpg"}, {}, {}, "photo (1).jpg"},
      {"taken, next taken too", "photo.jpg", {"photo.jpg", "photo (1).jpg"}, {}, {}, "photo (2).jpg"},
      {"numbered name taken", "photo (1).jpg", {"photo.jpg", "photo (1).jpg"}, {}, {}, "photo (2).jpg"},
      {"dangling link", "photo.jpg", {}, {"photo.jpg"}, {}, "photo (1).jpg"},
      {"next name reserved by another job", "photo.jpg", {"photo.jpg"}, {}, {"photo (1).jpg"}, "photo (2).jpg"},
  };
  auto context = ApplicationContext::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const auto& file : c.files) std::ofstream(dir / file) << "another program's " << file;
    // The target does not exist, so a check that follows links would call the name free; the job
    // has to treat the link itself as taking the name.
    for (const auto& link : c.links) boost::filesystem::create_symlink(dir / "nowhere", dir / link);
    std::vector<boost::filesystem::path> reserved;
    for (const auto& name : c.reserved) {
      // A reservation is made by asking for a free name from index 1: "photo (1)" is trimmed to
      // "photo" and comes back as "photo (1).jpg". It puts no file in the folder, so a look at the
      // disk would not reveal it to the job.
      const auto stem = boost::filesystem::path(name).stem();
      reserved.push_back(velmora::utils::Filesystem::findUniqueFileName(
          dir.path, velmora::utils::Filesystem::trimFileNameIndex(stem.string()), ".jpg", 1));
      ASSERT_EQ(reserved.back(), dir.path / name);
    }
    const auto [code, written] = context->compress(kPicture, {50, boost::none, Lossy}, Jpeg, dir / c.path);
    EXPECT_EQ(code, make_error_code(Success));
    EXPECT_EQ(written, dir / c.expected);
    EXPECT_EQ(magicOf(testsupport::readFile(written)), "jpeg");
    for (const auto& file : c.files) {
      const auto bytes = testsupport::readFile(dir / file);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "another program's " + file);
    }
    for (const auto& link : c.links) EXPECT_TRUE(boost::filesystem::is_symlink(dir.path / link));
    for (const auto& path : reserved) velmora::utils::Filesystem::releaseUniqueFilePath(path);
    const auto entries = std::distance(boost::filesystem::directory_iterator(dir.path), {});
    EXPECT_EQ(entries, static_cast<long>(c.files.size() + c.links.size() + 1)) << "no temporary file is left";
  }
}

// Noise needs far more than 256 colours: high qualities are out of reach of the lossy PNG
// quantiser, which the search takes as misses, not as a failure of the job.
TEST(ImageCompressor, LossyPngSearchGoesOnPastUnreachableQualities) {
  TempDir dir;
  std::vector<unsigned char> noise(64 * 64 * 3);
  unsigned seed = 7;
  // The low bits of such a generator repeat after a short run, so bits 16 to 23 are taken. The
  // fixed seed gives the same picture in each run, and unsigned overflow wraps by definition.
  for (auto& byte : noise) byte = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
  const Image picture(std::move(noise), 64, 64, 64 * 3, 3);
  auto context = ApplicationContext::create();
  // Larger than any lossy PNG of this picture can be: every reachable quality is too small.
  const auto [code, path] = context->compress(picture, {boost::none, 10000000, Lossy}, Png, dir / "noise.png");
  // The raw picture is 64 * 64 * 3 = 12288 bytes against a target of 10000000, so reachable trials
  // come out too small and the search climbs into the refused qualities. A refusal taken as a
  // failure of the job would not give this code.
  EXPECT_EQ(code, make_error_code(UnreachableDesiredWeight));
  EXPECT_FALSE(boost::filesystem::exists(dir / "noise.png"));
}

}  // namespace
