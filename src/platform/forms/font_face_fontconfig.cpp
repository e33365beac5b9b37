// Faces through fontconfig: the installed family that best matches the one the game names.
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <utility>

#include "platform/forms/font_face.h"

namespace gm::forms::detail {
namespace {

struct FaceKey {
  std::string name;
  bool bold;
  auto operator<=>(const FaceKey&) const = default;
};

}  // namespace

// Fontconfig's choice for a family and weight, cached: matching is slow.
const Face& ResolveFace(const Font& font) {
  static std::map<FaceKey, Face> cache;
  const FaceKey key{font.name, font.bold};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Face face;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    if (const char* preferred = PreferredFamily(font.name))
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferred));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        face.file = reinterpret_cast<const char*>(file);
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      face.needsSyntheticBold = font.bold && weight < FC_WEIGHT_DEMIBOLD;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return cache.emplace(key, face).first->second;
}

// A font file that has the character, for text the label's font lacks (names of maps in Chinese
// or Japanese, say): fontconfig's best match for the label's family that covers it, cached per
// character. Empty when no installed font has it.
const std::string& FallbackFile(uint32_t cp, const Font& font) {
  static std::map<std::pair<uint32_t, bool>, std::string> cache;
  const auto key = std::make_pair(cp, font.bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string file;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (const char* preferred = PreferredFamily(font.name))
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferred));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcCharSet* has = nullptr;
      FcChar8* path = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
          FcCharSetHasChar(has, cp) &&
          FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
  }
  return cache.emplace(key, file).first->second;
}

}  // namespace gm::forms::detail
