// Screenshots compared with references of our own, with a tolerance: fonts and antialiasing may
// differ a little between machines, the layout and colours may not.
// GHOSTMAZE_UPDATE_EXPECTED=1 in the environment rewrites the references instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::testing {

// Whether references are to be rewritten instead of compared.
bool UpdatingExpected();

// Compares 0x00RRGGBB pixels (w x h, top row first) with tests/menu/expected/<name>.png. Saves
// the pixels as <build>/tests/menu_actual/<name>.png either way, for looking at. Returns an empty
// text when they match: no more than maxBadFraction of the pixels differ by more than
// channelTolerance in some channel. Otherwise says how they differ.
std::string CompareWithExpected(const std::string& name, const std::vector<uint32_t>& px, int w,
                                int h, int channelTolerance = 40, double maxBadFraction = 0.01);

}  // namespace gm::testing
