// Feeds arbitrary bytes to the settings reader, as a whole file and as one [keys] line's value.
// Nothing may crash or hang; every problem line quotes the input only as printable ASCII; what
// was read stays within its limits; and what the game writes back, fresh or as a rewrite of the
// player's own file, reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fuzz_message.h"
#include "game/key_bindings.h"

namespace {

using gm::app::Settings;

bool WithinLimits(const Settings& s) {
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  return in(s.wallTexture, 1, Settings::kTextureCount) &&
         in(s.floorTexture, 1, Settings::kTextureCount) &&
         in(s.windowWidth, Settings::kMinSide, Settings::kMaxSide) &&
         in(s.windowHeight, Settings::kMinSide, Settings::kMaxSide) &&
         in(s.mouseSensitivity, gm::PlayerOptions::kMinSensitivity,
            gm::PlayerOptions::kMaxSensitivity) &&
         in(s.volume, gm::PlayerOptions::kMinVolume, gm::PlayerOptions::kMaxVolume) &&
         !s.map.empty();
}

// No key does two things.
bool KeysApart(const gm::KeyBindings& keys) {
  std::vector<int> seen;
  for (size_t i = 0; i < gm::kActionCount; ++i) {
    for (int k : keys.KeysOf(static_cast<gm::Action>(i))) {
      if (k == 0) continue;
      for (int other : seen)
        if (other == k) return false;
      seen.push_back(k);
    }
  }
  return true;
}

void RequirePrintable(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) {
    if (p.find('\0') != std::string::npos) std::abort();
    gm::fuzz::RequirePrintableMessage(p.c_str());
  }
}

void ReadAsFile(const std::string& text) {
  std::vector<std::string> problems;
  const Settings s = gm::app::ParseSettings(text, problems);
  RequirePrintable(problems);
  if (!WithinLimits(s) || !KeysApart(s.keys)) std::abort();
  // The file the game writes when it ends: the same settings, nothing to complain of.
  std::vector<std::string> again;
  if (gm::app::ParseSettings(gm::app::FormatSettings(s), again) != s || !again.empty())
    std::abort();
  // The player's file rewritten with them keeps its other lines and reads back the same.
  const std::string updated = gm::app::UpdateSettingsText(text, s);
  if (!gm::app::IsSettingsText(updated)) std::abort();
  std::vector<std::string> rewritten;
  if (gm::app::ParseSettings(updated, rewritten) != s) std::abort();
  RequirePrintable(rewritten);
}

void ReadAsKeys(const std::string& value) {
  gm::ActionKeys keys{};
  std::string why;
  if (!gm::ParseActionKeys(value, keys, why)) {
    if (why.empty()) std::abort();
    return;
  }
  gm::ActionKeys again{};
  if (!gm::ParseActionKeys(gm::FormatActionKeys(keys), again, why) || again != keys) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadAsFile(text);
  ReadAsFile("[keys]\nforward = " + text + "\n");
  ReadAsKeys(text);
  return 0;
}
