// Plays one WAV through the engine's sound objects and waits until it has finished, so that a
// file-writing OpenAL driver (set up by the caller's environment) records it. Arguments: the WAV
// path and optionally a 3D position x y z for the sound. Exit status 0 on success.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/core/error.h"
#include "platform/sound/dsound.h"

using namespace gm::plat;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s file.wav [x y z]\n", argv[0]);
    return 2;
  }
  try {
    DirectSoundPtr ds = DirectSoundCreate("");
    ds->SetCooperativeLevel(1, ds::SCL_PRIORITY);
    WaveFormat none;
    SoundBufferPtr primary =
        ds->CreateSoundBuffer({ds::BCAPS_PRIMARYBUFFER | ds::BCAPS_CTRL3D, 0}, none);
    Sound3DListenerPtr listener = primary->GetDirectSound3DListener();
    WaveFormat format;
    SoundBufferPtr effect = ds->CreateSoundBufferFromFile(
        argv[1], {ds::BCAPS_STATIC | ds::BCAPS_CTRL3D | ds::BCAPS_CTRLVOLUME, 0}, format);
    Sound3DBufferPtr effect3d = effect->GetDirectSound3DBuffer();
    if (argc == 5)
      effect3d->SetPosition(std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr),
                            std::strtof(argv[4], nullptr), ds::D3D_IMMEDIATE);
    // A little silence before and after, so the recording holds the whole sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    effect->Play(ds::BPLAY_DEFAULT);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (effect->IsPlaying() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return effect->IsPlaying() ? 1 : 0;
  } catch (const gm::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
