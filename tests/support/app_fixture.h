// A throw-away application folder for the level, game and menu tests, benchmarks and fuzz targets:
// tiny bitmaps for every wall and floor texture, a two-face text ghost mesh (one face textured
// "body.bmp", one "Body.bmp"), a one-face coin, four short sounds and the maps a test writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::testing {

class AppFolder {
 public:
  // Creates the folder with Graphics/wall1..15(.bmp and B.bmp), Ghost.x, coin.x, body.bmp,
  // Body.bmp, Audio/{Intro,Ding,Eaten,Complete}.wav and an empty Maps/.
  AppFolder();
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes a file below the folder (relative path with '/'), creating folders; returns its path.
  std::string Write(const std::string& relative, const std::string& contents) const;
  void Remove(const std::string& relative) const;
  // Writes Maps/<name> and returns its full path.
  std::string WriteMap(const std::string& name, const std::string& contents) const {
    return Write("Maps/" + name, contents);
  }

 private:
  std::string path_;
};

// A 24-bit BMP of w x h pixels in one colour (0x00RRGGBB).
std::string SolidBmp(int w, int h, uint32_t rgb);
// A short 8-bit mono PCM WAV.
std::string TinyWav();

// The five-line example map: 20 wall blocks, 10 floor squares, 9 coins, start (2, 1).
inline constexpr const char* kExampleMap =
    "0,5,6,2,1,1,2,1,4,3,2,3,4\n"
    "X,X,X,X,X,X,\n"
    "X,O,O,O,O,X,\n"
    "X,-,X,X,O,X,\n"
    "X,O,O,O,O,X,\n"
    "X,X,X,X,X,X,\n";

}  // namespace gm::testing
