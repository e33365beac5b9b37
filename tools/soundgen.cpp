// soundgen OUT_AUDIO_DIR
// Synthesises the four effects as 16-bit PCM mono WAV files at 22,050 Hz: Intro.wav (a rising
// jingle of about 2 s), Ding.wav (a bright ding of 0.3 s), Eaten.wav (a falling "wah-wah") and
// Complete.wav (a short fanfare). Notes are sums of sine partials under an envelope; each file
// is scaled to a peak of 80 % of full scale, so nothing clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/raster.h"  // PutLE, WriteFile

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Track = std::vector<double>;

double NoteHz(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A bell-like note: partials 1, 2, 3 (and a soft inharmonic 4.2) with a quick attack and an
// exponential decay; higher partials die faster.
void AddNote(Track& t, double start, double length, double hz, double gain, double decay) {
  const int first = int(start * kRate), count = int(length * kRate);
  if (t.size() < size_t(first + count)) t.resize(size_t(first + count), 0.0);
  const double partials[][2] = {{1, 1.0}, {2, 0.45}, {3, 0.2}, {4.2, 0.08}};
  for (int i = 0; i < count; ++i) {
    const double s = double(i) / kRate;
    const double attack = std::min(1.0, s / 0.008);
    const double release = std::min(1.0, (length - s) / 0.02);  // no click at the end
    double v = 0;
    for (const auto& p : partials)
      v += p[1] * std::exp(-s * decay * p[0]) * std::sin(kTau * hz * p[0] * s);
    t[size_t(first + i)] += gain * attack * release * v;
  }
}

// A gliding tone from hz0 to hz1 (exponential glide) with a wobble of the given rate, its phase
// accumulated so the glide stays smooth; `fade` of the loudness is lost by the end.
void AddGlide(Track& t, double start, double length, double hz0, double hz1, double wobbleHz,
              double gain, double fade) {
  const int first = int(start * kRate), count = int(length * kRate);
  if (t.size() < size_t(first + count)) t.resize(size_t(first + count), 0.0);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double s = double(i) / kRate, k = s / length;
    const double hz = hz0 * std::pow(hz1 / hz0, k) * (1 + 0.06 * std::sin(kTau * wobbleHz * s));
    phase += kTau * hz / kRate;
    const double env =
        std::min(1.0, s / 0.01) * std::min(1.0, (length - s) / 0.05) * (1 - fade * k);
    const double v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    t[size_t(first + i)] += gain * env * v;
  }
}

Track Intro() {
  Track t;
  // C major arpeggio climbing two octaves, then a held chord.
  const int steps[] = {-9, -5, -2, 3, 7, 10, 15};  // C4 E4 G4 C5 E5 G5 C6
  for (int i = 0; i < 7; ++i) AddNote(t, i * 0.16, 0.5, NoteHz(steps[i]), 0.5, 4.0);
  for (int s : {3, 7, 10, 15}) AddNote(t, 1.15, 0.95, NoteHz(s), 0.35, 2.2);
  return t;
}

Track Ding() {
  Track t;
  AddNote(t, 0, 0.3, NoteHz(22), 0.6, 9.0);   // G6
  AddNote(t, 0, 0.3, NoteHz(29), 0.3, 12.0);  // D7, a fifth above
  return t;
}

Track Eaten() {
  Track t;
  // Three falling "wah"s, each lower, then a long slide down.
  for (int i = 0; i < 3; ++i) AddGlide(t, i * 0.22, 0.2, 520 - i * 90, 420 - i * 90, 0, 0.6, 0.3);
  AddGlide(t, 0.66, 0.7, 260, 70, 9, 0.7, 0.9);
  return t;
}

Track Complete() {
  Track t;
  // G4 C5 E5 quick, G5 held, then the C major chord.
  const double times[] = {0, 0.13, 0.26, 0.39};
  const int notes[] = {-2, 3, 7, 10};
  for (int i = 0; i < 4; ++i) AddNote(t, times[i], 0.35, NoteHz(notes[i]), 0.5, 5.0);
  for (int s : {-9, -5, -2, 3, 7, 15}) AddNote(t, 0.6, 0.9, NoteHz(s), 0.3, 2.5);
  return t;
}

void WriteWav(const std::string& path, const Track& t) {
  double peak = 1e-9;
  for (double v : t) peak = std::max(peak, std::fabs(v));
  const double scale = 0.8 * 32767 / peak;
  std::vector<uint8_t> pcm;
  for (double v : t) gmtools::PutLE(pcm, uint16_t(int16_t(std::lround(v * scale))), 2);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  gmtools::PutLE(out, uint32_t(36 + pcm.size()), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
  gmtools::PutLE(out, 16, 4);
  gmtools::PutLE(out, 1, 2);  // PCM
  gmtools::PutLE(out, 1, 2);  // mono
  gmtools::PutLE(out, kRate, 4);
  gmtools::PutLE(out, kRate * 2, 4);  // bytes per second
  gmtools::PutLE(out, 2, 2);          // block align
  gmtools::PutLE(out, 16, 2);
  for (char c : std::string("data")) out.push_back(uint8_t(c));
  gmtools::PutLE(out, uint32_t(pcm.size()), 4);
  out.insert(out.end(), pcm.begin(), pcm.end());
  gmtools::WriteFile(path, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUT_AUDIO_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    WriteWav(dir + "/Intro.wav", Intro());
    WriteWav(dir + "/Ding.wav", Ding());
    WriteWav(dir + "/Eaten.wav", Eaten());
    WriteWav(dir + "/Complete.wav", Complete());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
