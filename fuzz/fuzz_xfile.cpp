// libFuzzer target for the .x reader: any input either parses (and builds a scene mesh) or fails
// with gm::Error. Anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz_message.h"
#include "platform/core/error.h"
#include "platform/xfile/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gm::plat;
  try {
    xfile::XFileData parsed = xfile::Parse(data, size, "fuzz.x");
    Mesh mesh;
    xfile::BuildMesh(mesh, parsed, "fuzz", [](const std::string&, const std::string& name) {
      return Texture::FromPixels(name, 1, 1, {0xffffffffu});
    });
  } catch (const gm::Error& e) {
    gm::fuzz::RequirePrintableMessage(e.what());
  }
  return 0;
}
