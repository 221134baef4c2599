// A disk that fills up while a result is written: the job fails with the system's reason (ENOSPC,
// EFBIG), no temporary file is left and an earlier file at the output path keeps its bytes. The
// full disk is a small tmpfs in a mount namespace of this test process when the system lets it
// make one; a file-size limit (RLIMIT_FSIZE, so writes past it fail with EFBIG) always runs as
// well, so the failure is exercised even where mounting is not allowed.
#include "test_support.h"
#include "velmora/compressor/ImageCompressor.h"
#include "velmora/compressor/PdfCompressor.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <system_error>

namespace {

namespace fs = boost::filesystem;
using testsupport::TempDir;

// Set by main before any thread starts: a private mount namespace was made.
bool gPrivateMounts = false;

// Noise does not compress: the results below are far larger than the space the disks leave.
velmora::image::Image noise(int size) {
  std::vector<unsigned char> data(static_cast<size_t>(size) * size * 3);
  unsigned seed = 99;
  for (auto& byte : data) {
    seed = seed * 1103515245 + 12345;
    byte = static_cast<unsigned char>(seed >> 16);
  }
  return velmora::image::Image(std::move(data), size, size, size * 3, 3);
}

void makeNoisePdf(const std::string& path) {
  const auto picture = noise(256);
  QPDF pdf;
  pdf.emptyPDF();
  auto image = QPDFObjectHandle::newStream(&pdf);
  image.replaceStreamData(std::string(reinterpret_cast<const char*>(picture.dataPtr()), 256 * 256 * 3),
                          QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(256));
  image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(256));
  image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
  auto xobjects = QPDFObjectHandle::newDictionary();
  xobjects.replaceKey("/Im", pdf.makeIndirectObject(image));
  auto resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>");
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 200 0 0 200 0 0 cm /Im Do Q\n"));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}

constexpr rlim_t kSpace = 64 * 1024;

// Where the output goes and how the disk runs out of space.
struct Disk {
  const char* name;
  int error;                                            // the errno a write past its end gives
  std::function<bool(const fs::path& folder)> prepare;  // false: this disk cannot be made here
  std::function<void()> fill;                           // around the job only
  std::function<void()> release;
};

rlimit gSavedLimit{};

const Disk kDisks[] = {
    {"tmpfs of 64 KiB", ENOSPC,
     [](const fs::path& folder) {
       if (!gPrivateMounts) return false;
       fs::create_directories(folder);
       const std::string options = "size=" + std::to_string(kSpace);
       if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
         std::cout << "cannot mount a tmpfs: " << std::strerror(errno) << "\n";
         return false;
       }
       return true;
     },
     [] {}, [] {}},
    {"file-size limit of 64 KiB", EFBIG,
     [](const fs::path& folder) {
       fs::create_directories(folder);
       return true;
     },
     [] {
       // Past the limit write() fails with EFBIG instead of raising the signal.
       ::signal(SIGXFSZ, SIG_IGN);
       ::getrlimit(RLIMIT_FSIZE, &gSavedLimit);
       rlimit limit = gSavedLimit;
       limit.rlim_cur = kSpace;
       ::setrlimit(RLIMIT_FSIZE, &limit);
     },
     [] { ::setrlimit(RLIMIT_FSIZE, &gSavedLimit); }},
};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Job {
  const char* name;
  const char* outputName;
  std::function<std::error_code(const std::string& output)> run;  // the job's outcome
};

TEST(FullDisk, FailedWriteFailsTheJobAndKeepsTheEarlierFile) {
  TempDir dir;
  const std::string source = dir / "source.pdf";
  makeNoisePdf(source);
  const Job jobs[] = {
      {"image", "photo.png",
       [](const std::string& output) {
         auto context = velmora::imagecompressor::ApplicationContext::create();
         return context
             ->compress(noise(256), {boost::none, boost::none, velmora::imagecompressor::Lossless},
                        velmora::imagecompressor::Png, output)
             .first;
       }},
      {"PDF", "document.pdf",
       [&](const std::string& output) {
         auto context = velmora::pdfcompressor::ApplicationContext::create();
         return context->compress({95}, source, output).first;
       }},
  };

  int disksUsed = 0;
  for (const auto& disk : kDisks) {
    SCOPED_TRACE(disk.name);
    const fs::path folder = dir.path / "disk";
    if (!disk.prepare(folder)) {
      std::cout << "not run here: " << disk.name << "\n";
      continue;
    }
    ++disksUsed;
    for (const auto& job : jobs) {
      SCOPED_TRACE(job.name);
      const std::string output = (folder / job.outputName).string();
      const std::string earlier = "an earlier result that must survive";
      std::ofstream(output) << earlier;

      disk.fill();
      const std::error_code code = job.run(output);
      disk.release();

      EXPECT_EQ(code, std::error_code(disk.error, std::generic_category())) << code.message();
      const auto bytes = testsupport::readFile(output);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), earlier);
      EXPECT_EQ(namesIn(folder), std::vector<std::string>{job.outputName}) << "a temporary file is left";

      // With room the same job succeeds: the disk was the only reason it failed.
      const std::string roomy = dir / (std::string("roomy-") + job.outputName);
      const std::error_code roomyCode = job.run(roomy);
      EXPECT_FALSE(roomyCode) << roomyCode.message();
      EXPECT_GT(fs::file_size(roomy), kSpace);
      fs::remove(output);
    }
    ::umount2(folder.c_str(), MNT_DETACH);
    fs::remove_all(folder);
  }
  EXPECT_GE(disksUsed, 1);
}

}  // namespace

int main(int argc, char** argv) {
  // A mount namespace of our own, made while the process has one thread: the tmpfs is seen by
  // nobody else and vanishes with the process.
  gPrivateMounts = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
