// The sound device, its primary buffer and listener, and effect buffers from WAV files.
#include <exception>

#include "engine/BDirectx.h"
#include "engine/engine_util.h"

namespace gm {

using engine_util::Need;

namespace {
// Static, placeable in 3D, with frequency, pan and volume control.
constexpr int32_t kEffectFlags = plat::ds::BCAPS_STATIC | plat::ds::BCAPS_CTRL3D |
                                 plat::ds::BCAPS_CTRLFREQUENCY | plat::ds::BCAPS_CTRLPAN |
                                 plat::ds::BCAPS_CTRLVOLUME;                               // 0xF2
constexpr int32_t kPrimaryFlags = plat::ds::BCAPS_PRIMARYBUFFER | plat::ds::BCAPS_CTRL3D;  // 0x11
}  // namespace

void BDirectx::InitDsound70() {
  // Members made by earlier steps stay set when a later step fails.
  try {
    NoteAttempt("Creating Directsound");
    DSOUND70 = dX()->DirectSoundCreate("");
    NoteAttempt("Setting DirectsoundCooperativeLevel");
    Need(DSOUND70, "the sound device").SetCooperativeLevel(mHWnd, plat::ds::SCL_PRIORITY);
    NoteAttempt("Creating primarySoundBuffer");
    plat::SoundBufferDesc primary;
    primary.flags = kPrimaryFlags;
    plat::WaveFormat none;
    DsoundPri70 = DSOUND70->CreateSoundBuffer(primary, none);
    NoteAttempt("Creating Directsoundlisner");
    DsoundLis70 = Need(DsoundPri70, "the primary sound buffer").GetDirectSound3DListener();
  } catch (const std::exception& e) {
    RaiseError4(e.what());
  }
}

plat::SoundBufferPtr BDirectx::Create2DsBuffromfile70(const std::string& Sfile) {
  try {
    NoteAttempt("Creating 2DSoundBufferFromfile " + Sfile);
    plat::SoundBufferDesc desc;
    desc.flags = kEffectFlags;
    plat::WaveFormat format;  // receives the file's format
    return Need(DSOUND70, "the sound device").CreateSoundBufferFromFile(Sfile, desc, format);
  } catch (const std::exception& e) {
    RaiseError4(e.what());
    return nullptr;
  }
}

plat::Sound3DBufferPtr BDirectx::Create3DSBUFfrom2Dbuf70(const plat::SoundBufferPtr& Buf) {
  try {
    NoteAttempt("Creating 3DSound Buffer");
    return Need(Buf, "the sound buffer").GetDirectSound3DBuffer();
  } catch (const std::exception& e) {
    RaiseError4(e.what());
    return nullptr;
  }
}

}  // namespace gm
