// Fontconfig reads the configuration FONTCONFIG_FILE names, which anyone starting the game may
// point anywhere: a pipe would hang it, /dev/zero grow it without end, an empty file leave the
// game without a single letter. The file is checked first, and a game with no font stops saying
// so rather than playing with blank menus.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/core/printable.h"
#include "platform/core/report.h"
#include "platform/forms/font.h"

namespace gm::forms {

namespace {

constexpr const char* kConfigVariable = "FONTCONFIG_FILE";
// Fontconfig's own configuration is a few kilobytes of XML.
constexpr plat::FileLimit kFontConfigLimit{uint64_t(1) << 20, "a fontconfig configuration"};

// Whether fontconfig, as configured now, gives the game's text a font file SDL_ttf can open.
bool FindsAFont() {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name)
    file = reinterpret_cast<const char*>(name);
  if (match) FcPatternDestroy(match);
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  TTF_Font* font = TTF_OpenFont(file.c_str(), 12);
  if (font) TTF_CloseFont(font);
  return font != nullptr;
}

}  // namespace

void CheckFonts() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  if (const char* file = std::getenv(kConfigVariable); file && *file) {
    std::string why;
    try {
      plat::ReadDataFile(file, kFontConfigLimit);
    } catch (const Error& e) {
      why = e.what();
    }
    if (why.empty() && !FindsAFont()) why = "it gives no font";
    if (!why.empty()) {
      ReportLine(std::string(kConfigVariable) + "=" + Printable(file, 200) + ": " + why +
                 "; the system's font configuration is used instead");
      unsetenv(kConfigVariable);
      FcInitReinitialize();  // fontconfig may have read it already
    }
  }
  if (!FindsAFont())
    throw Error(
        "No font to write the game's text with: fontconfig finds none that can be opened. "
        "Install fonts-liberation2 or fonts-dejavu-core (or correct FONTCONFIG_FILE).");
}

}  // namespace gm::forms
