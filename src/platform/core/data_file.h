// Reading the game's data files (maps, meshes, pictures, sounds). They are downloaded and traded,
// so a reader gets them only through here: a folder, FIFO or device in a file's place is refused
// on the opened descriptor (nothing can be swapped in between), a FIFO never blocks the game, and
// nothing larger than the reader's limit is read into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::plat {

// The most a reader takes from one file, and what the file is called in the refusal
// ("a mesh file" -> "... a mesh file holds at most 256 MiB").
struct FileLimit {
  uint64_t maxBytes;
  const char* what;
  // 0: a pipe is refused like a device. Above 0: a pipe (the shell's <(...), a FIFO) is read as
  // well, and refused once this many milliseconds pass with nothing coming through it; one that
  // ends before its first byte (no writer) is refused at once.
  int pipeWaitMs = 0;
};

// Meshes, sounds and pictures: far beyond anything the game ships, small enough to read whole.
inline constexpr FileLimit kMeshFileLimit{uint64_t(256) << 20, "a mesh file"};
inline constexpr FileLimit kSoundFileLimit{uint64_t(256) << 20, "a sound file"};
inline constexpr FileLimit kPictureFileLimit{uint64_t(256) << 20, "a picture file"};

// "256 MiB", "16 KiB", "100 bytes".
std::string DescribeBytes(uint64_t bytes);

// The whole file. Throws gm::Error naming path when it cannot be opened, is not a regular file
// ("... is a folder, not a file") or a pipe the limit lets through, is larger than limit or
// cannot be read.
std::vector<uint8_t> ReadDataFile(const std::string& path, const FileLimit& limit);
// The same as text.
std::string ReadDataFileText(const std::string& path, const FileLimit& limit);

}  // namespace gm::plat
