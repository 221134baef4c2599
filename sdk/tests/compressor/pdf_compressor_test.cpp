// PDF fixtures are built by the test with qpdf; the results are checked with the qpdf and poppler
// command-line tools.
#include "test_support.h"
#include "velmora/compressor/PdfCompressor.h"
#include "velmora/image/JpegCodec.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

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

}  // namespace
