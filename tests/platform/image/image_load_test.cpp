// Picture files: the test-data BMP sweep, header size guards, and writing BMP and PNG.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/image/image.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace gm::plat {
namespace {

fs::path TestData() {
  return gm::test::TestDataDir();
}

std::vector<fs::path> BmpFiles(const std::string& group) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(TestData() / "bmp" / group))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A picture that loaded must be whole: positive size, one pixel per cell.
void ExpectSane(const Image& img, const fs::path& file) {
  EXPECT_GT(img.width, 0) << file;
  EXPECT_GT(img.height, 0) << file;
  EXPECT_EQ(img.argb.size(), size_t(img.width) * img.height) << file;
}

// Largest channel difference between two same-sized pictures.
int MaxChannelDiff(const Image& a, const Image& b) {
  int worst = 0;
  for (size_t i = 0; i < a.argb.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(
          worst, std::abs(int((a.argb[i] >> shift) & 0xFF) - int((b.argb[i] >> shift) & 0xFF)));
  return worst;
}

// The sweeps read the test data; without it they are skipped rather than passing vacuously.
class ImageSweep : public ::testing::Test {
 protected:
  void SetUp() override { GM_REQUIRE_TESTDATA(); }
};
using ImageMemory = ImageSweep;

TEST_F(ImageSweep, GoodFilesAllLoad) {
  for (const auto& file : BmpFiles("g")) {
    try {
      ExpectSane(LoadImageFile(file.string()), file);
    } catch (const Error& e) {
      ADD_FAILURE() << file << ": " << e.what();
    }
  }
}

TEST_F(ImageSweep, BadAndQuestionableFilesFailCleanlyOrLoadWhole) {
  int refused = 0;
  for (const std::string group : {"b", "q"}) {
    for (const auto& file : BmpFiles(group)) {
      try {
        ExpectSane(LoadImageFile(file.string()), file);
      } catch (const Error& e) {
        ++refused;
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(ImageSweep, StructurallyBadFilesAreRefused) {
  // Headers no writer produces, impossible sizes and short data; the b/ files that still load
  // only carry wrong metadata (file size, density, image size) or runs that SDL clips.
  for (const char* name : {"badbitcount", "badheadersize", "badpalettesize", "badplanes",
                           "badwidth", "pal8badindex", "reallybig", "rletopdown", "shortfile"}) {
    const std::string path = (TestData() / "bmp/b" / (std::string(name) + ".bmp")).string();
    EXPECT_THROW(LoadImageFile(path), Error) << name;
  }
}

TEST_F(ImageSweep, EncodingsOfTheSamePictureAgree) {
  // The suite draws one picture in many encodings; rows bottom-up or top-down, RLE, old and new
  // headers and bit fields must all come out as the same pixels, top row first. 16-bit files
  // keep 5 or 6 bits a channel; the 8-bit palette files share their own reduced palette.
  struct Twin {
    const char* reference;
    const char* name;
    int tolerance;
  };
  for (const Twin& t :
       {Twin{"rgb24", "rgb32", 0}, Twin{"rgb24", "rgb32bf", 0}, Twin{"rgb24", "rgb32bfdef", 0},
        Twin{"rgb24", "rgb16", 8}, Twin{"rgb24", "rgb16-565", 8}, Twin{"rgb24", "rgb16bfdef", 8},
        Twin{"pal8", "pal8topdown", 0}, Twin{"pal8", "pal8rle", 0}, Twin{"pal8", "pal8os2", 0},
        Twin{"pal8", "pal8v5", 0}}) {
    const auto load = [](const std::string& n) {
      return LoadImageFile((TestData() / "bmp/g" / (n + ".bmp")).string());
    };
    const Image ref = load(t.reference), img = load(t.name);
    ASSERT_EQ(img.width, ref.width) << t.name;
    ASSERT_EQ(img.height, ref.height) << t.name;
    EXPECT_LE(MaxChannelDiff(img, ref), t.tolerance) << t.name;
  }
}

TEST_F(ImageSweep, PaddingByteOfRgb32IsNotAlpha) {
  const Image ref = LoadImageFile((TestData() / "bmp/g/rgb24.bmp").string());
  const Image img = LoadImageFile((TestData() / "bmp/q/rgb32fakealpha.bmp").string());
  ASSERT_EQ(img.argb.size(), ref.argb.size());
  EXPECT_EQ(MaxChannelDiff(img, ref), 0);
  for (uint32_t px : ref.argb) ASSERT_EQ(px >> 24, 0xFFu);
  for (uint32_t px : img.argb) ASSERT_EQ(px >> 24, 0xFFu);
}

std::vector<unsigned char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ImageMemory, EveryTruncationFailsCleanlyOrLoadsWhole) {
  // Our own bit-field decoder, SDL's plain and RLE paths, and the OS/2 header.
  for (const char* name :
       {"rgb32bf.bmp", "rgb16-565.bmp", "rgb24.bmp", "pal8rle.bmp", "pal8os2.bmp"}) {
    const std::vector<unsigned char> bytes = ReadAll(TestData() / "bmp/g" / name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_NO_THROW(ExpectSane(LoadImageMemory(name, bytes.data(), bytes.size()), name));
    for (size_t len = 1; len < bytes.size(); len += len < 160 ? 1 : 397) {
      try {
        ExpectSane(LoadImageMemory(name, bytes.data(), len), name);
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      }
    }
  }
}

class ImageFileTest : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("gm_image_test_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
};

// A 54-byte 24-bit BMP header claiming width x height, with no pixel data behind it.
std::vector<unsigned char> BmpHeader(int32_t width, int32_t height) {
  std::vector<unsigned char> h(54, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  h[28] = 24;
  return h;
}

// A PNG signature and IHDR chunk claiming width x height.
std::vector<unsigned char> PngHeader(uint32_t width, uint32_t height) {
  std::vector<unsigned char> h = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) h.push_back(static_cast<unsigned char>(v >> (8 * i)));
  h.insert(h.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
  return h;
}

// A JPEG start, an APP0 segment to skip, and a frame header (baseline C0 unless told) claiming
// width x height in the given number of components.
std::vector<unsigned char> JpegHeader(uint16_t width, uint16_t height, unsigned char marker = 0xC0,
                                      unsigned char components = 1) {
  std::vector<unsigned char> h = {0xFF,
                                  0xD8,
                                  0xFF,
                                  0xE0,
                                  0,
                                  4,
                                  'J',
                                  'F',
                                  0xFF,
                                  0xFF,
                                  marker,
                                  0,
                                  static_cast<unsigned char>(8 + 3 * components),
                                  8};
  h.insert(h.end(),
           {static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), components});
  for (unsigned char c = 1; c <= components; ++c) h.insert(h.end(), {c, 0x11, 0});
  return h;
}

// A BMP of a 2 x 2 24-bit picture behind an info header of infoSize bytes (12: the OS/2 core
// header with 16-bit sizes), the header claiming width x height.
std::vector<unsigned char> BmpWithHeader(uint32_t infoSize, int32_t width, int32_t height) {
  std::vector<unsigned char> h(14 + infoSize, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put(10, 14 + infoSize, 4);
  put(14, infoSize, 4);
  if (infoSize == 12) {
    put(18, static_cast<uint32_t>(width), 2);
    put(20, static_cast<uint32_t>(height), 2);
    put(22, 1, 2);
    put(24, 24, 2);
  } else {
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
  }
  for (int row = 0; row < 2; ++row)  // two pixels of 3 bytes, padded to 8
    h.insert(h.end(), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0});
  put(2, static_cast<uint32_t>(h.size()), 4);
  return h;
}

std::string ReadMessage(const std::vector<unsigned char>& bytes, const std::string& name) {
  try {
    const Image img = LoadImageMemory(name, bytes.data(), bytes.size());
    return "loaded " + std::to_string(img.width) + " x " + std::to_string(img.height);
  } catch (const Error& e) {
    return e.what();
  }
}

TEST(ImageGate, EveryBmpHeaderVariantIsCheckedWholeBeforeDecoding) {
  for (const uint32_t infoSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE("header of " + std::to_string(infoSize) + " bytes");
    const std::vector<unsigned char> good = BmpWithHeader(infoSize, 2, 2);
    EXPECT_EQ(ReadMessage(good, "good.bmp"), "loaded 2 x 2");
    // Cut off inside its header: refused, whatever size the bytes there claim.
    for (const size_t cut : {size_t(18), size_t(14 + infoSize - 1)}) {
      std::vector<unsigned char> shortFile = BmpWithHeader(infoSize, 30000, 30000);
      shortFile.resize(cut);
      EXPECT_NE(ReadMessage(shortFile, "short.bmp").find("too short for"), std::string::npos)
          << ReadMessage(shortFile, "short.bmp");
    }
    // Whole, with a forged size: refused from the header, before any pixel memory.
    EXPECT_NE(ReadMessage(BmpWithHeader(infoSize, 30000, 30000), "huge.bmp").find("too large"),
              std::string::npos);
    EXPECT_NE(ReadMessage(BmpWithHeader(infoSize, 12000, 12000), "area.bmp").find("too large"),
              std::string::npos);
  }
}

TEST(ImageGate, OnlyBmpPngAndJpegReachADecoderEachItsOwn) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* problem;
  };
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"></svg>";
  std::vector<unsigned char> jpegSvg = {0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x01, 0x08, 0x01,
                                        0x01, 0x01, 0x01, 0x01, 0x01, 0x11, 0x01, ' '};
  jpegSvg.insert(jpegSvg.end(), svg.begin(), svg.end());
  jpegSvg.resize(549, ' ');
  std::vector<unsigned char> noIhdr = PngHeader(4, 4);
  const std::vector<unsigned char> cutPng(noIhdr.begin(), noIhdr.begin() + 20);
  std::vector<unsigned char> hugeIdat = PngHeader(4, 4);  // IHDR, its CRC, then an IDAT
  hugeIdat.insert(hugeIdat.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0});
  std::copy_n("IDAT", 4, noIhdr.begin() + 12);
  const std::vector<Case> cases = {
      {"an SVG document", {svg.begin(), svg.end()}, "not a BMP, PNG or JPEG"},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a BMP, PNG or JPEG"},
      {"a GIMP XCF", {'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', 'v', '0', '1', 0}, "not a BMP"},
      {"a TGA", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 32, 0}, "not a BMP"},
      // A JPEG frame header of 257 x 257, then an SVG of 30000 x 30000: only the JPEG decoder
      // sees it, and refuses it.
      {"an SVG behind a JPEG start", jpegSvg, "Cannot read image"},
      {"a progressive JPEG too large for its coefficients", JpegHeader(5000, 5000, 0xC2, 3),
       "too large for a progressive JPEG"},
      {"a JPEG of two components", JpegHeader(16, 16, 0xC0, 2), "2 colour components"},
      {"a PNG cut off in its header", cutPng, "too short for a PNG header"},
      {"a PNG that does not start with IHDR", noIhdr, "does not start with its IHDR"},
      // Found by fuzzing: the decoder ignored the missing bytes and inflated for a minute.
      {"a PNG chunk claiming 2 GB", hugeIdat, "a PNG chunk of 2147483632 bytes runs past the end"},
      {"a PNG without IEND", PngHeader(4, 4), "ends without its IEND chunk"},
  };
  for (const Case& c : cases) {
    const std::string message = ReadMessage(c.bytes, "crafted");
    EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("crafted"), std::string::npos) << c.what << ": " << message;
  }
}

// A PNG of its own chunks: IHDR for width x height in 8-bit RGB, one IDAT of the given bytes
// (the rows' zlib stream, or part of it), IEND; every length and CRC right.
std::vector<unsigned char> PngWithData(uint32_t width, uint32_t height, const std::string& idat) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&png](const char* type, const std::string& body) {
    std::string typed = type + body;
    for (uint32_t v : {static_cast<uint32_t>(body.size())})
      for (int i = 3; i >= 0; --i) png.push_back(static_cast<unsigned char>(v >> (8 * i)));
    png.insert(png.end(), typed.begin(), typed.end());
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<unsigned char>(crc >> (8 * i)));
  };
  std::string ihdr;
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) ihdr += static_cast<char>(v >> (8 * i));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  chunk("IHDR", ihdr);
  chunk("IDAT", idat);
  chunk("IEND", "");
  return png;
}

std::string Zlib(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

// What the decoders would misread (raw pixels for an unknown coding, black rows for missing
// image data) or report in other words is refused at the gate with its reason.
TEST(ImageGate, CodingsAndImageDataTheDecodersMisreadAreRefusedWithTheirReason) {
  auto bmpCoded = [](uint32_t compression, uint16_t bpp) {
    std::vector<unsigned char> b = BmpHeader(4, 4);
    for (int i = 0; i < 4; ++i) b[30 + i] = static_cast<unsigned char>(compression >> (8 * i));
    b[28] = static_cast<unsigned char>(bpp);
    b.resize(54 + 64, 0x7f);
    return b;
  };
  std::string goodRows;
  for (int y = 0; y < 8; ++y) goodRows += '\0' + std::string(24, '\x40');
  const std::string stream = Zlib(goodRows);
  std::vector<unsigned char> badCrc = PngWithData(8, 8, stream);
  badCrc[33 + 8 + 2] ^= 1;  // a byte of the IDAT body
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* problem;
  } cases[] = {
      {"compression 99", bmpCoded(99, 24), "unknown BMP compression 99"},
      {"BI_JPEG", bmpCoded(4, 0), "a BMP holding a JPEG (compression 4) is not supported"},
      {"BI_PNG", bmpCoded(5, 0), "a BMP holding a PNG (compression 5) is not supported"},
      {"64-bit pixels", bmpCoded(0, 64), "BMP pixels of 64 bits are not supported"},
      {"a PNG whose image data is cut", PngWithData(8, 8, stream.substr(0, stream.size() / 2)),
       "the PNG's image data is cut off"},
      {"a PNG of half its rows", PngWithData(8, 8, Zlib(goodRows.substr(0, 100))),
       "the PNG's image data is cut off: 100 of 200 bytes"},
      {"a PNG with no image data", PngWithData(8, 8, ""),
       "the PNG's image data is cut off: 0 of 200 bytes"},
      {"a PNG with a damaged IDAT", badCrc, "the PNG's IDAT chunk fails its checksum"},
  };
  for (const Case& c : cases) {
    const std::string message = ReadMessage(c.bytes, "crafted");
    EXPECT_NE(message.find("Cannot read image crafted: " + std::string(c.problem)),
              std::string::npos)
        << c.what << ": " << message;
  }
  EXPECT_EQ(ReadMessage(PngWithData(8, 8, stream), "whole.png"), "loaded 8 x 8");
  EXPECT_EQ(ReadMessage(PngWithData(8, 8, stream + "trailing"), "long.png"), "loaded 8 x 8");
}

TEST(ImageGate, TheCraftedFilesOfTheFuzzRegressionsFailCleanly) {
  // Each once crashed the game, hung it or made it allocate gigabytes (a 25-byte BMP, an SVG
  // behind a JPEG start, an XCF, a PNG chunk claiming 2 GB); the fuzz runs replay them too,
  // under a memory limit, with the largest pictures the limits allow, which must load.
  int files = 0;
  for (const auto& e : fs::directory_iterator(GM_FUZZ_REGRESSIONS "/image")) {
    const std::string name = e.path().filename().string();
    const std::string message = ReadMessage(ReadAll(e.path()), name);
    if (name.starts_with("largest-allowed-"))
      EXPECT_EQ(message, "loaded 7680 x 4320") << name;
    else
      EXPECT_NE(message.find("Cannot read image " + name), std::string::npos)
          << name << ": " << message;
    // Messages reach message boxes and logs: the file's own bytes never show raw in them.
    EXPECT_TRUE(std::all_of(message.begin(), message.end(),
                            [](unsigned char c) { return c >= 0x20 && c < 0x7f; }))
        << name << ": " << message;
    ++files;
  }
  EXPECT_GE(files, 6);
}

TEST_F(ImageFileTest, HugeOrEmptyOrMissingFilesAreRefusedWithTheirName) {
  struct Case {
    std::string file;
    std::vector<unsigned char> bytes;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"wide.bmp", BmpHeader(100000, 1), "too large"},
      {"tall_topdown.bmp", BmpHeader(1, -100000), "too large"},
      {"area.bmp", BmpHeader(16000, 16000), "too large"},
      {"zero.bmp", BmpHeader(0, 10), "not a picture"},
      {"empty.bmp", {}, "empty"},
      {"garbage.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, "not a BMP"},
      {"huge.png", PngHeader(20000, 10), "too large"},
      {"huge.jpg", JpegHeader(30000, 400), "too large"},
      {"noframe.jpg", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, "no frame header"},
      {"cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 200, 1, 2}, "ends before its frame header"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.file, c.bytes);
    try {
      LoadImageFile(path);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const Error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
    }
  }
  EXPECT_THROW(LoadImageFile((dir_ / "missing.bmp").string()), Error);
}

TEST_F(ImageFileTest, SavedPicturesReadBack) {
  Image img;
  img.width = 3;
  img.height = 2;
  img.argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000};
  for (const char* name : {"out.bmp", "out.PNG"}) {
    const std::string path = (dir_ / name).string();
    SaveImageFile(path, img);
    const Image back = LoadImageFile(path);
    ASSERT_EQ(back.width, 3) << name;
    ASSERT_EQ(back.height, 2) << name;
    EXPECT_EQ(back.argb, img.argb) << name;
  }
  // JPEG is lossy: compare with a tolerance.
  Image flat;
  flat.width = flat.height = 16;
  flat.argb.assign(256, 0xFF4080C0);
  SaveImageFile((dir_ / "out.jpg").string(), flat);
  const Image jpeg = LoadImageFile((dir_ / "out.jpg").string());
  ASSERT_EQ(jpeg.argb.size(), flat.argb.size());
  EXPECT_LE(MaxChannelDiff(jpeg, flat), 4);

  EXPECT_THROW(SaveImageFile((dir_ / "out.gif").string(), img), Error);
  img.argb.pop_back();
  EXPECT_THROW(SaveImageFile((dir_ / "bad.bmp").string(), img), Error);
}

}  // namespace
}  // namespace gm::plat
