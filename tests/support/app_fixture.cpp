/*
 * Builds a temporary application folder on disk and generates its bitmaps, sounds and meshes in
 * memory as strings. The byte writers feed the BMP and WAV makers, and the constructor passes
 * those strings and the mesh texts to Write, which resolves names against path_. The folder lives
 * as long as its object: the destructor deletes the whole tree, including what tests added.
 */
#include "support/app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gm::testing {

namespace {

namespace fs = std::filesystem;

// Low byte first, as BMP and WAV headers need on any host: 54 becomes 36 00 in hex.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

constexpr const char* kGhostX = R"(xof 0302txt 0032
Mesh Ghost {
 4;
 -1.0;0.0;0.0;,
 1.0;0.0;0.0;,
 0.0;2.0;0.0;,
 0.0;1.0;1.0;;
 2;
 3;0,1,2;,
 3;0,2,3;;
 MeshMaterialList {
  2;
  2;
  0,
  1;;
  Material {
   1.0;1.0;1.0;1.0;;
   0.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.0;;
   TextureFilename { "body.bmp"; }
  }
  Material {
   0.2;0.3;0.4;1.0;;
   0.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.0;;
   TextureFilename { "Body.bmp"; }
  }
 }
 MeshTextureCoords {
  4;
  0.0;0.0;,
  1.0;0.0;,
  0.0;1.0;,
  1.0;1.0;;
 }
}
)";

constexpr const char* kCoinX = R"(xof 0302txt 0032
Mesh Coin {
 3;
 -1.0;0.0;0.0;,
 1.0;0.0;0.0;,
 0.0;2.0;0.0;;
 1;
 3;0,1,2;;
}
)";

}  // namespace

std::string SolidBmp(int w, int h, uint32_t rgb) {
  // Rows are padded to a multiple of four bytes: w = 2 gives 6 bytes of colour in a row of 8, w =
  // 4 fills its 12 exactly.
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  std::string s = "BM";
  Put32(s, 54 + rowBytes * h);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, w);
  Put32(s, h);
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, rowBytes * h);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels are stored blue, green, red, so 0x108040 is written as 40 80 10.
      s += static_cast<char>(rgb & 0xFF);
      s += static_cast<char>((rgb >> 8) & 0xFF);
      s += static_cast<char>((rgb >> 16) & 0xFF);
    }
    s.append(rowBytes - w * 3, '\0');
  }
  return s;
}

std::string TinyWav() {
  const int samples = 800;
  std::string s = "RIFF";
  // The RIFF size leaves out its own eight-byte header: 836 for a file of 844 bytes.
  Put32(s, 36 + samples);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, 8000);
  Put32(s, 8000);
  Put16(s, 1);
  Put16(s, 8);
  s += "data";
  Put32(s, samples);
  // A square wave around the 8-bit midpoint 0x80 with a period of 16 samples: 500 Hz for a tenth
  // of a second.
  for (int i = 0; i < samples; ++i) s += static_cast<char>(i % 16 < 8 ? 0xA0 : 0x60);
  return s;
}

AppFolder::AppFolder() {
  std::string tmpl = (fs::temp_directory_path() / "ghostmaze-app-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. path_ must be
  // set before the first Write.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = tmpl;
  for (int n = 1; n <= 15; ++n) {
    // Distinct colours per texture, the "B" form a darker shade.
    const uint32_t rgb = (static_cast<uint32_t>(n * 16) << 16) | 0x8040;
    Write("Graphics/wall" + std::to_string(n) + ".bmp", SolidBmp(4, 4, rgb));
    // Halves each channel, 0x108040 to 0x084020; the mask drops bits shifted in from the
    // neighbouring channel.
    Write("Graphics/wall" + std::to_string(n) + "B.bmp", SolidBmp(4, 4, rgb / 2 & 0x7F7F7F));
  }
  Write("Ghost.x", kGhostX);
  Write("coin.x", kCoinX);
  Write("body.bmp", SolidBmp(2, 2, 0xFFFFFF));
  // Differs from the previous name only in case, so the two stay separate files only on a
  // case-sensitive file system.
  Write("Body.bmp", SolidBmp(2, 2, 0x808080));
  for (const char* name : {"Intro", "Ding", "Eaten", "Complete"})
    Write(std::string("Audio/") + name + ".wav", TinyWav());
  fs::create_directories(fs::path(path_) / "Maps");  // the maps themselves are the tests'
}

AppFolder::~AppFolder() {
  std::error_code ec;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  fs::remove_all(path_, ec);
}

std::string AppFolder::Write(const std::string& relative, const std::string& contents) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  // Binary mode keeps the bytes unchanged, and opening truncates, so writing the same path again
  // replaces the file.
  std::ofstream out(p, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p.string();
}

void AppFolder::Remove(const std::string& relative) const {
  std::error_code ec;
  // A file that does not exist is not an error here.
  fs::remove(fs::path(path_) / relative, ec);
}

}  // namespace gm::testing
