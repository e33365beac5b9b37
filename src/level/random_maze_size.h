// RANDOM MAZE's sizes, by name: what the menu shows, the settings keep and --maze-size reads.
#pragma once

#include <optional>
#include <string>

#include "platform/core/ascii.h"
namespace gm {

struct RandomMazeSize {
  const char* name;  // "SMALL": shown in the menu, kept in the settings and the records
  int side;          // cells along each side
};

// Every size; all stay well within the game's 8,191 wall blocks (LARGE has 1,352).
inline constexpr RandomMazeSize kRandomMazeSizes[] = {{"SMALL", 11}, {"MEDIUM", 25}, {"LARGE", 51}};
inline constexpr int kRandomMazeSizeCount = 3;

// The size index of a size name (any letter case), or nothing.
inline std::optional<int> RandomMazeSizeNamed(const std::string& given) {
  const std::string name = plat::AsciiUppercase(given);
  for (int i = 0; i < kRandomMazeSizeCount; ++i)
    if (name == kRandomMazeSizes[i].name) return i;
  return std::nullopt;
}

}  // namespace gm
