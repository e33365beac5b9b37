// RIFF/WAVE reading. Every size in the file is checked against the bytes actually present before
// anything is copied, so a header that claims gigabytes in a 44-byte file fails at once without
// allocating. Only what OpenAL plays directly is accepted: PCM, 8-bit unsigned or 16-bit signed,
// one or two channels, any rate.
#include <cstring>
#include <string>

#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/core/printable.h"
#include "platform/sound/dsound.h"
#include "platform/sound/pcm_format.h"

namespace gm::plat {
namespace {

constexpr uint16_t kTagPcm = 0x0001, kTagMsAdpcm = 0x0002, kTagFloat = 0x0003, kTagALaw = 0x0006,
                   kTagMuLaw = 0x0007, kTagImaAdpcm = 0x0011, kTagExtensible = 0xFFFE;
constexpr int32_t kMaxRate = 768000;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw Error(name + ": " + what);
}

// The file's 16-bit fields are unsigned: a WaveFormat keeps them in int16_t, where 65535 reads -1.
unsigned Unsigned16(int16_t v) {
  return static_cast<uint16_t>(v);
}

std::string TagName(int tag, unsigned bitsPerSample) {
  switch (tag) {
    case kTagMsAdpcm:
      return "Microsoft ADPCM";
    case kTagFloat:
      return std::to_string(bitsPerSample) + "-bit float";
    case kTagALaw:
      return "A-law";
    case kTagMuLaw:
      return "mu-law";
    case kTagImaAdpcm:
      return "IMA ADPCM";
    default:
      return "format tag " + std::to_string(tag);
  }
}

// The format tag an extensible header stands for: the first two bytes of its sub-format GUID
// (the remaining fourteen are the same fixed suffix for every registered tag).
uint16_t SubFormatTag(const uint8_t* fmt, uint32_t size, const std::string& name) {
  static const uint8_t kSuffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  if (size < 40) Fail(name, "extensible fmt chunk too short (" + std::to_string(size) + " bytes)");
  if (std::memcmp(fmt + 26, kSuffix, sizeof kSuffix) != 0)
    Fail(name, "unsupported WAV format (unknown extensible sub-format)");
  return U16(fmt + 24);
}

WaveFormat ReadFormat(const uint8_t* fmt, uint32_t size, const std::string& name) {
  if (size < 16) Fail(name, "fmt chunk too short (" + std::to_string(size) + " bytes)");
  uint16_t tag = U16(fmt);
  if (tag == kTagExtensible) tag = SubFormatTag(fmt, size, name);
  if (tag != kTagPcm) Fail(name, "unsupported WAV format (" + TagName(tag, U16(fmt + 14)) + ")");
  WaveFormat f;
  f.formatTag = static_cast<int16_t>(kTagPcm);
  f.channels = static_cast<int16_t>(U16(fmt + 2));
  uint32_t rate = U32(fmt + 4);
  if (rate > static_cast<uint32_t>(kMaxRate)) Fail(name, "bad sample rate " + std::to_string(rate));
  f.samplesPerSec = static_cast<int32_t>(rate);
  f.blockAlign = static_cast<int16_t>(U16(fmt + 12));
  f.bitsPerSample = static_cast<int16_t>(U16(fmt + 14));
  CheckPlayableFormat(f, name);
  f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
  return f;
}

}  // namespace

void CheckPlayableFormat(const WaveFormat& f, const std::string& name) {
  if (f.formatTag != kTagPcm)
    Fail(name, "unsupported WAV format (" +
                   TagName(Unsigned16(f.formatTag), Unsigned16(f.bitsPerSample)) + ")");
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
    Fail(name,
         "unsupported WAV format (" + std::to_string(Unsigned16(f.bitsPerSample)) + "-bit PCM)");
  if (f.channels != 1 && f.channels != 2)
    Fail(name, "unsupported WAV format (" + std::to_string(Unsigned16(f.channels)) + " channels)");
  if (f.samplesPerSec <= 0 || f.samplesPerSec > kMaxRate)
    Fail(name, "bad sample rate " + std::to_string(f.samplesPerSec));
  if (f.blockAlign != f.channels * f.bitsPerSample / 8)
    Fail(name, "block size " + std::to_string(f.blockAlign) + " does not match " +
                   std::to_string(Unsigned16(f.channels)) + " channels of " +
                   std::to_string(Unsigned16(f.bitsPerSample)) + " bits");
}

WaveData WaveData::Parse(const uint8_t* data, size_t size, const std::string& name) {
  if (size < 12) Fail(name, "truncated header (" + std::to_string(size) + " bytes)");
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    Fail(name, "not a RIFF/WAVE file");
  // The RIFF size is often wrong in files from careless writers; the chunks decide.
  WaveData out;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t pos = 12;
  while (size - pos >= 8) {
    const uint8_t* chunk = data + pos;
    uint32_t chunkSize = U32(chunk + 4);
    size_t left = size - pos - 8;
    std::string id(reinterpret_cast<const char*>(chunk), 4);
    if (chunkSize > left)
      Fail(name, "chunk '" + Printable(id) + "' of " + std::to_string(chunkSize) +
                     " bytes runs past the end " + "of the file (" + std::to_string(left) +
                     " bytes left)");
    if (id == "fmt ") {
      out.format = ReadFormat(chunk + 8, chunkSize, name);
      haveFormat = true;
    } else if (id == "data" && samples == nullptr) {
      samples = chunk + 8;
      sampleBytes = chunkSize;
    }
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);  // chunks are word-aligned
    if (pos > size) break;
  }
  if (!haveFormat) Fail(name, "no fmt chunk");
  if (samples == nullptr) Fail(name, "no data chunk");
  sampleBytes -= sampleBytes % static_cast<size_t>(out.format.blockAlign);  // drop a partial frame
  if (sampleBytes == 0) Fail(name, "no sound data");
  out.samples.assign(samples, samples + sampleBytes);
  return out;
}

WaveData WaveData::Load(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadDataFile(path, kSoundFileLimit);
  return Parse(bytes.data(), bytes.size(), path);
}

}  // namespace gm::plat
