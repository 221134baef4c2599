// PDF fixtures are built by the test with qpdf; the results are checked with the qpdf and poppler
// command-line tools. Memory use is checked in a child process whose address space is cut.
#include "resource_limits.h"
#include "jpeg_files.h"
#include "log_capture.h"
#include "test_support.h"
#include "velmora/compressor/PdfCompressor.h"
#include "velmora/image/CodecBase.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/JpegDecoder.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include <jpeglib.h>
#include <sys/resource.h>
#include <zlib.h>

namespace {

using namespace velmora::pdfcompressor;
using testsupport::TempDir;

struct ImageSpec {
  std::string key;         // resource name, "/Im1"
  std::string colorSpace;  // "/DeviceRGB", "/DeviceGray", "/DeviceCMYK", "indexed"
  int bits = 8;
  bool dct = false;
  bool smask = false;
  int width = 64, height = 48;
};

int componentsOf(const std::string& colorSpace) {
  if (colorSpace == "/DeviceGray" || colorSpace == "indexed") return 1;
  return colorSpace == "/DeviceCMYK" ? 4 : 3;
}

QPDFObjectHandle makeImage(QPDF& pdf, const ImageSpec& spec) {
  const int components = componentsOf(spec.colorSpace);
  std::string samples;
  const int rowBytes = (spec.width * components * spec.bits + 7) / 8;
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < rowBytes; ++x) samples.push_back(static_cast<char>((x * 7 + y * 3) % 256));
  auto image = QPDFObjectHandle::newStream(&pdf);
  auto dict = image.getDict();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(spec.width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(spec.height));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(spec.bits));
  if (spec.colorSpace == "indexed") {
    auto lookup = std::string(256 * 3, '\0');
    for (int i = 0; i < 256 * 3; ++i) lookup[i] = static_cast<char>(i % 256);
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::parse("[/Indexed /DeviceRGB 255 <" + std::string(256 * 6, 'a') + ">]"));
  } else {
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(spec.colorSpace));
  }
  if (spec.dct) {
    velmora::image::jpeg::Codec codec;
    velmora::image::Image picture(reinterpret_cast<const unsigned char*>(samples.data()), spec.width, spec.height,
                                  spec.width * components, components);
    auto jpeg = codec.encode(picture, 95);
    image.replaceStreamData(std::string(jpeg.begin(), jpeg.end()), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
  } else {
    image.replaceStreamData(samples, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  }
  if (spec.smask) {
    ImageSpec maskSpec{"", "/DeviceGray", 8, false, false, spec.width, spec.height};
    dict.replaceKey("/SMask", makeImage(pdf, maskSpec));
  }
  return image;
}

// Pages list the resource names of the images they show; every image drawn once per page.
void makePdf(const std::string& path, const std::vector<ImageSpec>& images, const std::vector<std::vector<int>>& pages,
             const std::string& userPassword = "") {
  QPDF pdf;
  pdf.emptyPDF();
  std::vector<QPDFObjectHandle> objects;
  for (const auto& spec : images) objects.push_back(pdf.makeIndirectObject(makeImage(pdf, spec)));
  QPDFPageDocumentHelper helper(pdf);
  for (const auto& shown : pages) {
    auto xobjects = QPDFObjectHandle::newDictionary();
    std::string content;
    for (int index : shown) {
      xobjects.replaceKey(images[index].key, objects[index]);
      content += "q 100 0 0 80 20 20 cm " + images[index].key + " Do Q\n";
    }
    if (shown.empty()) content = "BT /F1 12 Tf 20 20 Td (no images) Tj ET\n";
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    auto contents = QPDFObjectHandle::newStream(&pdf, content);
    auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 150] >>");
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", contents);
    helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Title (Fixture title) >>")));
  QPDFWriter writer(pdf, path.c_str());
  if (!userPassword.empty()) writer.setR6EncryptionParameters(userPassword.c_str(), "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
  writer.write();
}

struct ListedImage {
  int page;
  std::string color;
  int bpc;
  std::string enc;
  int object;
};

// "pdfimages -list": page num type width height color comp bpc enc interp object ID ...
std::vector<ListedImage> listImages(const std::string& path) {
  std::istringstream lines(testsupport::run("pdfimages -list '" + path + "'"));
  std::vector<ListedImage> out;
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    ListedImage image;
    std::string num, type, width, height, comp, interp;
    fields >> image.page >> num >> type >> width >> height >> image.color >> comp >> image.bpc >> image.enc >> interp >>
        image.object;
    if (type == "image") out.push_back(image);
  }
  return out;
}

class PdfCompressorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"qpdf", "pdfimages", "pdftoppm"})
      if (!testsupport::haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }

  Error compress(const std::string& source, const std::string& output, int quality = 60) {
    auto context = ApplicationContext::create();
    const auto [code, path] = context->compress({quality}, source, output);
    EXPECT_EQ(path, output);
    EXPECT_EQ(&code.category(), &category());
    return static_cast<Error>(code.value());
  }

  void expectSound(const std::string& path) {
    int status = 0;
    testsupport::run("qpdf --check '" + path + "'", &status);
    EXPECT_EQ(status, 0) << "qpdf --check " << path;
    testsupport::run("pdftoppm -r 20 -png '" + path + "' '" + dir / "render" + "'", &status);
    EXPECT_EQ(status, 0) << "pdftoppm " << path;
  }

  TempDir dir;
};

TEST_F(PdfCompressorTest, ReplacesQualifyingImagesAndKeepsTheRest) {
  const std::vector<ImageSpec> images = {
      {"/Rgb", "/DeviceRGB"},                         // 0: Flate RGB  -> jpeg rgb
      {"/Dct", "/DeviceRGB", 8, true},                // 1: DCT        -> re-encoded jpeg
      {"/Cmyk", "/DeviceCMYK"},                       // 2: CMYK       -> jpeg rgb
      {"/Gray", "/DeviceGray"},                       // 3: gray       -> jpeg gray
      {"/Masked", "/DeviceRGB", 8, false, true},      // 4: SMask      -> kept
      {"/Indexed", "indexed"},                        // 5: indexed    -> kept
      {"/OneBit", "/DeviceGray", 1},                  // 6: 1-bit      -> kept
  };
  const std::string source = dir / "source.pdf", output = dir / "out/compressed.pdf";
  makePdf(source, images, {{0, 1, 2, 3}, {4, 5, 6, 0}});
  const auto sourceBytes = testsupport::readFile(source);

  ASSERT_EQ(compress(source, output), Success);
  expectSound(output);
  EXPECT_EQ(testsupport::readFile(source), sourceBytes) << "the source is never modified";

  const auto listed = listImages(output);
  std::map<std::string, int> jpegByColor;
  std::map<int, std::vector<std::string>> encByPage;
  for (const auto& image : listed) {
    encByPage[image.page].push_back(image.enc + "/" + image.color);
  }
  EXPECT_EQ(encByPage[1], (std::vector<std::string>{"jpeg/rgb", "jpeg/rgb", "jpeg/rgb", "jpeg/gray"}));
  // Page 2: the masked, the indexed and the 1-bit image stay; the shared RGB image is the same
  // object as on page 1.
  ASSERT_EQ(encByPage[2].size(), 4u) << ::testing::PrintToString(encByPage[2]);
  EXPECT_EQ(std::count(encByPage[2].begin(), encByPage[2].end(), "jpeg/rgb"), 1);
  int sharedOnPage1 = -1, sharedOnPage2 = -2;
  for (const auto& image : listed) {
    if (image.page == 1 && image.enc == "jpeg" && sharedOnPage1 < 0) sharedOnPage1 = image.object;
    if (image.page == 2 && image.enc == "jpeg") sharedOnPage2 = image.object;
  }
  EXPECT_EQ(sharedOnPage1, sharedOnPage2) << "an image on two pages stays one object";

  // The document information is kept.
  EXPECT_NE(testsupport::run("qpdf --show-object=trailer '" + output + "'").find("/Info"), std::string::npos);
}

TEST_F(PdfCompressorTest, DocumentWithoutImagesIsCopied) {
  const std::string source = dir / "text.pdf", output = dir / "text-out.pdf";
  makePdf(source, {}, {{}, {}});
  ASSERT_EQ(compress(source, output), Success);
  expectSound(output);
  EXPECT_NE(testsupport::run("qpdf --show-npages '" + output + "'").find("2"), std::string::npos);
}

TEST_F(PdfCompressorTest, FailuresGiveTheirCodeAndLeaveNoOutput) {
  const std::string good = dir / "good.pdf";
  makePdf(good, {{"/Rgb", "/DeviceRGB"}}, {{0}});
  const std::string encrypted = dir / "locked.pdf";
  makePdf(encrypted, {{"/Rgb", "/DeviceRGB"}}, {{0}}, "secret");
  const std::string garbage = dir / "garbage.pdf";
  std::ofstream(garbage) << std::string(5000, 'z');
  std::ofstream(dir / "blocker") << "a file where a folder is needed";

  struct Case {
    const char* name;
    std::string source, output;
    Error expected;
  } cases[] = {
      {"missing source", dir / "missing.pdf", dir / "o1.pdf", CantCreateCopyingContext},
      {"not a PDF", garbage, dir / "o2.pdf", CantCreateParser},
      {"password protected", encrypted, dir / "o3.pdf", CantCreateParser},
      {"output cannot be created", good, dir / "blocker/o4.pdf", CantStartPdfWriter},
      {"output is the source", good, good, CantStartPdfWriter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compress(c.source, c.output), c.expected);
    if (c.output != c.source) {
      EXPECT_FALSE(boost::filesystem::exists(c.output));
    }
  }
  std::vector<std::string> left;
  for (auto& entry : boost::filesystem::directory_iterator(dir.path)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"blocker", "garbage.pdf", "good.pdf", "locked.pdf"}));
}

// A file that another program put at the output path after the name was chosen is kept; the
// document goes to the next free name, which is reported.
TEST_F(PdfCompressorTest, OutputPathTakenMeanwhileIsNeverReplaced) {
  const std::string source = dir / "doc.pdf", output = dir / "out/doc.pdf";
  makePdf(source, {{"/Rgb", "/DeviceRGB"}}, {{0}});
  boost::filesystem::create_directories(dir.path / "out");
  std::ofstream(output) << "another program's file";
  auto context = ApplicationContext::create();
  const auto [code, written] = context->compress({60}, source, output);
  EXPECT_EQ(code, make_error_code(Success));
  EXPECT_EQ(written, dir / "out/doc (1).pdf");
  expectSound(written);
  const auto kept = testsupport::readFile(output);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "another program's file");
  EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(dir.path / "out"), {}), 2) << "no temporary file is left";
}

TEST_F(PdfCompressorTest, CategoryTexts) {
  EXPECT_STREQ(category().name(), "pdfcompressor_error");
  const std::pair<int, const char*> texts[] = {{0, "Success"},
                                               {1, "Can't copy PDF"},
                                               {2, "Can't start PDFWriter"},
                                               {3, "Can't create copying context"},
                                               {4, "Can't create parser PDF"},
                                               {5, "Unexpected error"},
                                               {6, "Unsuported error"}};
  for (const auto& [value, text] : texts) EXPECT_EQ(std::error_code(value, category()).message(), text);
}

// One page per image; each image fills its page.
struct PageImage {
  const char* name;
  // Largest mean difference of the rendered pages. The renderer models inks more finely than
  // the plain CMYK conversion of the compressor; a near-black or inverted page is off by far more.
  double tolerance;
  std::string samples;  // stream data as stored
  std::string filter;   // "" or "/DCTDecode"
  std::string colorSpace;
  std::string decode;  // "" or a Decode array
  std::string mask;    // "" or a colour-key Mask array
};

void makeImagePages(const std::string& path, const std::vector<PageImage>& images, int width, int height) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFPageDocumentHelper helper(pdf);
  for (const auto& spec : images) {
    auto image = QPDFObjectHandle::newStream(&pdf);
    image.replaceStreamData(spec.samples, spec.filter.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::newName(spec.filter),
                            QPDFObjectHandle::newNull());
    auto dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(spec.colorSpace));
    if (!spec.decode.empty()) dict.replaceKey("/Decode", QPDFObjectHandle::parse(spec.decode));
    if (!spec.mask.empty()) dict.replaceKey("/Mask", QPDFObjectHandle::parse(spec.mask));
    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im", pdf.makeIndirectObject(image));
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 150] >>");
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 200 0 0 150 0 0 cm /Im Do Q\n"));
    helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}

// A CMYK JPEG with an Adobe marker whose samples are the inverted inks, as Adobe's applications
// write them.
std::string invertedCmykJpeg(const std::string& inks, int width, int height) {
  return velmora::test::libraryJpeg(
      width, height, 4, JCS_CMYK, 95, [](jpeg_compress_struct& info) { jpeg_set_colorspace(&info, JCS_CMYK); },
      [&inks](unsigned line, std::vector<unsigned char>& row) {
        for (size_t i = 0; i < row.size(); ++i)
          row[i] = static_cast<unsigned char>(255 - static_cast<unsigned char>(inks[line * row.size() + i]));
      });
}

struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// pdftoppm's colour output of one page (binary PPM).
Raster renderPage(const std::string& pdf, int page, const std::string& prefix) {
  int status = 0;
  const std::string number = std::to_string(page);
  testsupport::run("pdftoppm -r 36 -f " + number + " -l " + number + " -singlefile '" + pdf + "' '" + prefix + "'", &status);
  Raster raster;
  if (status != 0) return raster;
  std::ifstream in(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> raster.width >> raster.height >> maximum;
  in.get();
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()), static_cast<std::streamsize>(raster.rgb.size()));
  return raster;
}

double meanDifference(const Raster& a, const Raster& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

// Images whose samples need their Decode array, and colour-keyed images: every page of the result
// looks like the page of the source.
TEST_F(PdfCompressorTest, DecodeArraysAreAppliedAndColourKeyedImagesKept) {
  constexpr int width = 64, height = 48;
  std::string cmyk, grey, rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      cmyk += {0, static_cast<char>(y * 2), 0, static_cast<char>(x * 4)};
      grey += static_cast<char>(x * 4);
      rgb += {static_cast<char>(x * 4), static_cast<char>(y * 5), static_cast<char>(x < 8 ? 0 : 120)};
    }
  const std::vector<PageImage> images = {
      {"CMYK flate", 20, cmyk, "", "/DeviceCMYK", "", ""},
      {"inverted CMYK JPEG", 20, invertedCmykJpeg(cmyk, width, height), "/DCTDecode", "/DeviceCMYK", "[1 0 1 0 1 0 1 0]", ""},
      {"grey with [1 0]", 3, grey, "", "/DeviceGray", "[1 0]", ""},
      {"colour-key mask", 0, rgb, "", "/DeviceRGB", "", "[0 10 0 255 0 10]"},
  };
  const std::string source = dir / "decode.pdf", output = dir / "decode-out.pdf";
  makeImagePages(source, images, width, height);
  ASSERT_EQ(compress(source, output, 90), Success);
  expectSound(output);

  const auto listed = listImages(output);
  ASSERT_EQ(listed.size(), images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i].name);
    const int page = static_cast<int>(i) + 1;
    const bool kept = images[i].mask.size() > 0;
    EXPECT_EQ(listed[i].enc, kept ? "image" : "jpeg");
    const Raster before = renderPage(source, page, dir / "before");
    const Raster after = renderPage(output, page, dir / "after");
    ASSERT_GT(before.width, 0);
    if (kept) {
      EXPECT_EQ(after.rgb, before.rgb);
    } else {
      EXPECT_LE(meanDifference(before, after), images[i].tolerance);
    }
  }
}

// One page showing one image "/Im" of the declared size, whose stream holds `data` under
// `filters` (a PDF name or array); `extra` is added to its dictionary.
void makeStreamImagePdf(const std::string& path, const std::string& data, const std::string& filters, int width,
                        int height, const std::string& colorSpace, const std::string& extra = "") {
  QPDF pdf;
  pdf.emptyPDF();
  auto image = QPDFObjectHandle::newStream(&pdf);
  image.replaceStreamData(data, QPDFObjectHandle::parse(filters), QPDFObjectHandle::newNull());
  auto dict = image.getDict();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colorSpace));
  if (!extra.empty())
    for (auto& [key, value] : QPDFObjectHandle::parse(extra).ditems()) dict.replaceKey(key, value);
  auto xobjects = QPDFObjectHandle::newDictionary();
  xobjects.replaceKey("/Im", pdf.makeIndirectObject(image));
  auto resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 150] >>");
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 200 0 0 150 0 0 cm /Im Do Q\n"));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  QPDFWriter writer(pdf, path.c_str());
  // The stream data is written as it is given (never decoded to be compressed again).
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(false);
  writer.write();
}

// A page showing one 8-bit image of width x height whose rows are made one at a time and
// deflated as they come, so that a fixture of a large picture costs little memory to make.
void makeLargeImagePdf(const std::string& path, int width, int height, const std::string& colorSpace) {
  const int components = componentsOf(colorSpace);
  Pl_Buffer compressed("compressed");
  Pl_Flate deflate("deflate", &compressed, Pl_Flate::a_deflate);
  std::vector<unsigned char> row(static_cast<size_t>(width) * components);
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>((i / components + y) % 251);
    deflate.write(row.data(), row.size());
  }
  deflate.finish();
  std::unique_ptr<Buffer> data(compressed.getBuffer());
  const std::string bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());

  makeStreamImagePdf(path, bytes, "/FlateDecode", width, height, colorSpace);
}

class PdfDecoderLimit : public PdfCompressorTest {
 protected:
  void TearDown() override {
    velmora::image::CodecFactory::setDecoderMemoryLimit(velmora::image::CodecFactory::kDefaultDecoderMemoryLimit);
  }
};

// The decoders' memory limit holds for the images of a PDF, judged from the size the image's
// dictionary declares before anything is decoded: an image above it is copied unchanged and
// logged, one within it is re-encoded.
TEST_F(PdfDecoderLimit, ImagesAboveTheLimitAreKeptAndLogged) {
  constexpr int width = 64, height = 48;
  struct Case {
    const char* name;
    std::string colorSpace;
    std::uint64_t limit;
    bool reencoded;
  } cases[] = {
      {"RGB one byte over", "/DeviceRGB", width * height * 3 - 1, false},
      {"RGB at the limit", "/DeviceRGB", width * height * 3, true},
      // The samples as stored count: four per CMYK pixel, though the picture becomes RGB.
      {"CMYK over by its fourth component", "/DeviceCMYK", width * height * 3, false},
      {"CMYK at the limit", "/DeviceCMYK", width * height * 4, true},
      {"grey far below", "/DeviceGray", width * height * 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir / "limit.pdf", output = dir / "limit-out.pdf";
    boost::filesystem::remove(output);
    makeImagePages(source, {{c.name, 0, std::string(static_cast<size_t>(width) * height * componentsOf(c.colorSpace), '\x40'), "",
                             c.colorSpace, "", ""}},
                   width, height);
    velmora::image::CodecFactory::setDecoderMemoryLimit(c.limit);
    velmora::test::LogCapture log;
    ASSERT_EQ(compress(source, output), Success);
    expectSound(output);
    const auto listed = listImages(output);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].enc, c.reencoded ? "jpeg" : "image");
    const auto kept = log.withPrefix("compressXObject: image ");
    if (c.reencoded) {
      EXPECT_TRUE(kept.empty());
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0].channel, "PdfCompressor");
      EXPECT_NE(kept[0].message.find("kept, 64 x 48 pixels of " + c.colorSpace.substr(1) + " need " +
                                     std::to_string(width * height * componentsOf(c.colorSpace)) +
                                     " bytes, more than the limit of " + std::to_string(c.limit)),
                std::string::npos)
          << kept[0].message;
    }
  }
}

// In the child: the address space is cut to what the process uses now plus `extraMegabytes`, the
// PDF is compressed, and the child exits 0 when that succeeded with the image re-encoded (a failed
// allocation must not pass for an image kept on purpose); its outcome is printed either way.
[[noreturn]] void compressWithLittleMemory(const std::string& source, const std::string& output,
                                           std::size_t extraMegabytes) {
  velmora::test::limitAddressSpace(extraMegabytes);
  std::string text;
  try {
    auto context = ApplicationContext::create();
    const auto result = context->compress({60}, source, output);
    text = result.first.message();
    if (!result.first) {
      QPDF written;
      written.processFile(output.c_str());
      auto image = QPDFPageDocumentHelper(written).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey(
          "/XObject").getKey("/Im");
      auto filter = image.getDict().getKey("/Filter");
      text += filter.isName() && filter.getName() == "/DCTDecode" ? ", re-encoded" : ", image kept";
    }
  } catch (const std::bad_alloc&) {
    text = "out of memory";
  } catch (const std::exception& e) {
    text = e.what();
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::_Exit(text == "Success, re-encoded" ? 0 : 1);
}

// A picture within the limit costs about its decoded size once: the decoded samples are the
// picture the encoder reads, with no whole copy on the way.
TEST_F(PdfCompressorTest, LargeImageIsDecodedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int width = 6000, height = 6000;
  constexpr std::size_t decodedMegabytes = std::size_t{width} * height * 3 >> 20;  // 103
  struct Case {
    const char* name;
    std::string colorSpace;
  } cases[] = {{"RGB", "/DeviceRGB"}, {"CMYK", "/DeviceCMYK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir / "large.pdf", output = dir / "large-out.pdf";
    makeLargeImagePdf(source, width, height, c.colorSpace);
    // Room for the picture and a half, not for a second copy of it.
    EXPECT_EXIT(compressWithLittleMemory(source, output, decodedMegabytes * 3 / 2), ::testing::ExitedWithCode(0), "");
  }
  const std::string source = dir / "large.pdf", output = dir / "large-out.pdf";
  ASSERT_EQ(compress(source, output), Success);
  const auto listed = listImages(output);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].enc, "jpeg");
}

// A small JPEG made by the library: grey (1 component) or YCbCr (3), progressive or sequential;
// `scanPerComponent` writes a sequential file whose scans each carry one component.
std::string smallJpeg(int components, bool progressive, bool scanPerComponent, int width = 16, int height = 16) {
  std::vector<jpeg_scan_info> scans(static_cast<size_t>(components));
  return velmora::test::libraryJpeg(
      width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, 90,
      [&](jpeg_compress_struct& info) {
        if (progressive) jpeg_simple_progression(&info);
        if (scanPerComponent) {
          for (int c = 0; c < components; ++c) scans[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
          info.scan_info = scans.data();
          info.num_scans = components;
        }
      },
      [](unsigned line, std::vector<unsigned char>& row) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 5 + line * 9);
      });
}

// The JPEG with the size in its frame header (SOFn) replaced: the data stays that of the small
// picture, as a hostile file would have it.
std::string withFrameSize(std::string jpeg, int width, int height) {
  for (size_t i = 2; i + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
    i += 2 + (static_cast<unsigned char>(jpeg[i + 2]) << 8 | static_cast<unsigned char>(jpeg[i + 3]));
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

std::string withoutEnd(std::string jpeg) {
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
  jpeg.resize(jpeg.size() - 2);
  return jpeg;
}

std::string deflated(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
  out.resize(size);
  return out;
}

// A zlib stream that inflates to `prefix` followed by `zeroMegabytes` MiB of zeros, made without
// deflating all of them: a deflated MiB of zeros, which needs nothing before it once the
// compressor was fully flushed, is repeated.
std::string inflatesToZerosAfter(const std::string& prefix, std::size_t zeroMegabytes) {
  z_stream z{};
  deflateInit(&z, 9);
  auto run = [&z](const void* data, size_t length, int flush) {
    std::string out;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z.avail_in = static_cast<uInt>(length);
    unsigned char buffer[1 << 16];
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    return out;
  };
  const std::vector<unsigned char> zeros(1 << 20, 0);
  std::string out = run(prefix.data(), prefix.size(), Z_FULL_FLUSH);
  const std::string block = run(zeros.data(), zeros.size(), Z_FULL_FLUSH);
  deflateEnd(&z);
  uLong checksum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(prefix.data()), prefix.size());
  const uLong zerosChecksum = adler32(adler32(0, nullptr, 0), zeros.data(), zeros.size());
  out.reserve(out.size() + block.size() * zeroMegabytes + 6);
  for (std::size_t i = 0; i < zeroMegabytes; ++i) {
    out += block;
    checksum = adler32_combine(checksum, zerosChecksum, zeros.size());
  }
  out += std::string("\x03\x00", 2);  // an empty last block
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(checksum >> shift & 0xFF);
  return out;
}

// The image's filters, their parameters and its stream data as stored.
std::string imageStream(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  auto image = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey(
      "/XObject").getKey("/Im");
  auto data = image.getRawStreamData();
  auto dict = image.getDict();
  return dict.getKey("/Filter").unparseResolved() + dict.getKey("/DecodeParms").unparseResolved() +
         std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

struct Bounded {
  std::string expected;  // "Success, re-encoded" or "Success, image kept"
  std::string logged;    // a fragment of a record of the compressor, empty: none at all
  std::size_t extraMegabytes = 512;
  int cpuSeconds = 10;
  std::uint64_t limit = velmora::image::CodecFactory::kDefaultDecoderMemoryLimit;
};

// In the child: the address space is cut to what the process uses now plus the bound's megabytes
// and the CPU time to what it used so far plus the bound's seconds (beyond, the child is killed),
// the PDF is compressed at the bound's decoder memory limit, and the child exits 0 when the outcome
// is the expected one and the compressor logged the expected fragment (or nothing when none is
// expected). Whether the image was re-encoded is told by its stream, which a kept image has
// unchanged with its filters. What happened is printed either way.
[[noreturn]] void compressWithinBounds(const std::string& source, const std::string& output, const Bounded& bounds) {
  const velmora::test::ChildCpuTimeBound cpu(bounds.cpuSeconds);
  velmora::test::limitAddressSpace(bounds.extraMegabytes);
  velmora::image::CodecFactory::setDecoderMemoryLimit(bounds.limit);
  velmora::test::LogCapture log;
  std::string text;
  try {
    auto context = ApplicationContext::create();
    const auto result = context->compress({60}, source, output);
    text = result.first.message();
    if (!result.first) text += imageStream(output) == imageStream(source) ? ", image kept" : ", re-encoded";
  } catch (const std::bad_alloc&) {
    text = "out of memory";
  } catch (const std::exception& e) {
    text = e.what();
  }
  bool found = false;
  std::size_t records = 0;
  for (const auto& record : log.records()) {
    if (record.channel != "PdfCompressor" || record.level < velmora::log::info) continue;
    ++records;
    found = found || (!bounds.logged.empty() && record.message.find(bounds.logged) != std::string::npos);
    std::fprintf(stderr, "logged: %s\n", record.message.c_str());
  }
  std::fprintf(stderr, "outcome: %s\n", text.c_str());
  const bool logOk = bounds.logged.empty() ? records == 0 : found;
  std::_Exit(text == bounds.expected && logOk ? 0 : 1);
}

// compressWithinBounds in a forked child; true when it passed. What the child wrote is looked at
// only then: a document that failed may hold what the child was bounded against.
bool passesWithinBounds(const std::string& source, const std::string& output, const Bounded& bounds) {
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int before = result->total_part_count();
  EXPECT_EXIT(compressWithinBounds(source, output, bounds), ::testing::ExitedWithCode(0), "");
  return result->total_part_count() == before;
}

// A JPEG image is judged by its own frame header, found behind any filter in front of its JPEG
// filter, before anything is decoded: a frame whose decoder needs more than the memory limit
// (twice the samples for a progressive or multi-scan JPEG, whose coefficients are all held) keeps
// the image, whatever its dictionary declares. Run at the default limit with a few hundred MB of
// address space and a CPU-time bound.
TEST_F(PdfCompressorTest, JpegFrameHeadersDecideBeforeDecoding) {
  // The child is forked as it is, so its output is where this test looks (the compressor starts
  // no thread).
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string progressiveGrey = withFrameSize(smallJpeg(1, true, false), 45000, 45000);
  const std::string baselineGrey = withFrameSize(smallJpeg(1, false, false), 45000, 45000);
  const std::string kept = "Success, image kept", reencoded = "Success, re-encoded";
  const std::string stopped = "decoding stopped once its ";
  struct Case {
    const char* name;
    std::string data;
    std::string filters;
    std::string colorSpace;
    Bounded bounds;
    std::string extra = "";
  } cases[] = {
      // 45000 x 45000 x 1 is within the limit of 2 GiB; twice that is not.
      {"progressive 45000 x 45000 behind a declared 64 x 64", progressiveGrey, "/DCTDecode", "/DeviceGray",
       {kept, "kept, 45000 x 45000 pixels of 1 component(s) in a progressive JPEG need 4050000000 bytes, more than "
              "the limit of 2147483648"}},
      {"baseline 45000 x 45000 behind a declared 64 x 64", baselineGrey, "/DCTDecode", "/DeviceGray",
       {reencoded, stopped}},
      {"the short name of the JPEG filter", progressiveGrey, "/DCT", "/DeviceGray", {kept, "4050000000 bytes"}},
      {"FlateDecode in front of DCTDecode", deflated(progressiveGrey), "[/FlateDecode /DCTDecode]", "/DeviceGray",
       {kept, "kept, 45000 x 45000 pixels of 1 component(s) in a progressive JPEG"},
       "<< /DecodeParms [<< /Predictor 1 >> null] >>"},
      // 26000 x 26000 x 3 is within the limit; a scan per component holds every coefficient.
      {"sequential, one scan per component", withFrameSize(smallJpeg(3, false, true), 26000, 26000), "/DCTDecode",
       "/DeviceRGB", {kept, "kept, 26000 x 26000 pixels of 3 component(s) in a multi-scan JPEG need 4056000000 bytes"}},
      {"sequential, one scan for all components", withFrameSize(smallJpeg(3, false, false), 26000, 26000),
       "/DCTDecode", "/DeviceRGB", {reencoded, stopped}},
      {"a small JPEG", smallJpeg(3, false, false, 64, 64), "/DCTDecode", "/DeviceRGB", {reencoded, ""}},
      // The decoder gathers the data before it decodes, about twice over: it counts twice.
      {"a limit with room for the picture and the data once", smallJpeg(3, false, false, 64, 64), "/DCTDecode",
       "/DeviceRGB",
       {kept, "bytes so far, held twice) and its picture (12288 bytes) need more than the limit of", 512, 10,
        64 * 64 * 3 + smallJpeg(3, false, false, 64, 64).size()}},
      {"a small progressive JPEG behind FlateDecode", deflated(smallJpeg(1, true, false, 64, 64)),
       "[/FlateDecode /DCTDecode]", "/DeviceGray", {reencoded, ""}, "<< /DecodeParms [<< /Predictor 1 >> null] >>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir / "frame.pdf", output = dir / "frame-out.pdf";
    boost::filesystem::remove(output);
    makeStreamImagePdf(source, c.data, c.filters, 64, 64, c.colorSpace, c.extra);
    if (!passesWithinBounds(source, output, c.bounds)) continue;
    // The written document is sound. One that keeps a hostile image is only read (the child did):
    // checking or rendering it means the decoding the image was kept from.
    if (c.bounds.expected == reencoded) expectSound(output);
  }
}

// The JPEG decoder bounds the work of the scans as libjpeg reads them, wherever they stand. For
// every layout of added scans (hidden behind a marker in entropy-coded data, which the walk of the
// markers takes for a segment, or in plain sight), libjpeg's own reading tells what to expect: the
// image whose scans it reads up to kMaxFramePasses times the frame's blocks is re-encoded, damaged
// scan data filled in as the library does; with a scan more the image is kept, logged. An image of
// a large frame behind thousands of such scans (minutes of an unbounded decoder; a document of a few
// KB behind FlateDecode) is kept within a CPU bound of a few seconds. Ordinary progressive JPEGs of
// the command-line tools are re-encoded.
TEST_F(PdfCompressorTest, JpegScanWorkIsBoundedByTheDecoder) {
  GTEST_FLAG_SET(death_test_style, "fast");  // as above
  const auto& layouts = velmora::test::scanLayouts();
  ASSERT_EQ(layouts.size(), 9u) << "cjpeg (libjpeg-turbo-progs) is needed";
  const std::string kept = "Success, image kept", reencoded = "Success, re-encoded";
  const std::string tooMuch = "kept, the scans of its JPEG read more than " +
                              std::to_string(velmora::image::jpeg::kMaxFramePasses) + " times the blocks of its frame";
  const std::string source = dir / "scans.pdf", output = dir / "scans-out.pdf";
  const auto run = [&](const std::string& jpeg, int width, int height, const std::string& colorSpace,
                       const Bounded& bounds) {
    boost::filesystem::remove(output);
    makeStreamImagePdf(source, deflated(jpeg), "[/FlateDecode /DCTDecode]", width, height, colorSpace);
    // A document that keeps the hostile image is only read (the child did): checking or rendering
    // it means the decoding the image was kept from.
    if (passesWithinBounds(source, output, bounds) && bounds.expected == reencoded) expectSound(output);
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const velmora::test::LayoutAtBound bound = velmora::test::atBound(layout, velmora::image::jpeg::kMaxFramePasses);
    ASSERT_TRUE(bound.past.decoded);
    const std::string colorSpace = layout.colour ? "/DeviceRGB" : "/DeviceGray";
    run(layout.small(bound.copies), 64, 64, colorSpace, {reencoded, "", 512, 5});
    run(layout.small(bound.copies + 1), 64, 64, colorSpace, {kept, tooMuch + " of 64 x 64 pixels", 512, 5});
    run(layout.large, layout.largeWidth, layout.largeHeight, colorSpace, {kept, tooMuch, 1024, 5});
  }
  for (const auto& file : velmora::test::ordinaryProgressiveJpegs()) {
    SCOPED_TRACE(file.name);
    ASSERT_FALSE(file.bytes.empty()) << "cjpeg and jpegtran (libjpeg-turbo-progs) are needed";
    run(file.bytes, file.width, file.height, file.grey ? "/DeviceGray" : file.cmyk ? "/DeviceCMYK" : "/DeviceRGB",
        {reencoded, "", 512, 5});
  }
}

// Decoding an image stops once it has the bytes its declared size needs: a stream that inflates
// to gigabytes beyond them (two FlateDecode filters, or a JPEG followed by zeros) is not inflated
// to its end, within a CPU-time bound, and the image is made from the bytes it needs. The cut is
// logged; a stream that holds just the picture is not. JPEG data without an end stops where no
// picture of its frame's size could still be. A kept image's stream is not inflated to its end
// either.
TEST_F(PdfCompressorTest, DecodingStopsOnceTheImageHasItsBytes) {
  GTEST_FLAG_SET(death_test_style, "fast");  // as above
  constexpr int width = 16, height = 16;
  std::string samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) samples += {static_cast<char>(x * 16), static_cast<char>(y * 16), '\x60'};
  const std::size_t zeroMegabytes = 16 << 10;  // 16 GiB
  const std::string reencoded = "Success, re-encoded";
  struct Case {
    const char* name;
    std::string data;
    std::string filters;
    Bounded bounds;
    std::string extra = "";
  } cases[] = {
      {"two FlateDecode filters over 16 GiB", deflated(inflatesToZerosAfter(samples, zeroMegabytes)),
       "[/FlateDecode /FlateDecode]", {reencoded, "decoding stopped once its 768 bytes had come"}},
      {"a JPEG followed by 4 GiB of zeros", inflatesToZerosAfter(smallJpeg(3, false, false, width, height), 4 << 10),
       "[/FlateDecode /DCTDecode]", {reencoded, "decoding stopped once its 768 bytes had come"}},
      {"two FlateDecode filters over just the picture", deflated(deflated(samples)), "[/FlateDecode /FlateDecode]",
       {reencoded, ""}},
      // Without an end marker, no more than a picture could be made of.
      {"a JPEG without its end followed by 4 GiB of zeros",
       inflatesToZerosAfter(withoutEnd(smallJpeg(3, false, false, width, height)), 4 << 10),
       "[/FlateDecode /DCTDecode]", {"Success, image kept", "its JPEG data passed 16"}},
      // A stream that is not re-encoded is not inflated to its end to be compressed again.
      {"a colour-keyed image over 16 GiB", deflated(inflatesToZerosAfter(samples, zeroMegabytes)),
       "[/FlateDecode /FlateDecode]", {"Success, image kept", "1 stream(s) written as they are"},
       "<< /Mask [0 10 0 255 0 10] >>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir / "bomb.pdf", output = dir / "bomb-out.pdf";
    boost::filesystem::remove(output);
    makeStreamImagePdf(source, c.data, c.filters, width, height, "/DeviceRGB", c.extra);
    // A document that keeps the hostile stream is only read (the child did): checking or
    // rendering it means the decoding the image was kept from.
    if (!passesWithinBounds(source, output, c.bounds) || c.bounds.expected != reencoded) continue;
    expectSound(output);
    // The picture is the one the samples make.
    if (c.filters == "[/FlateDecode /FlateDecode]") {
      const std::string reference = dir / "reference.pdf";
      makeStreamImagePdf(reference, samples, "null", width, height, "/DeviceRGB");
      EXPECT_LE(meanDifference(renderPage(reference, 1, dir / "before"), renderPage(output, 1, dir / "after")), 12);
    }
  }
}

}  // namespace
