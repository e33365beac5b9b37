#include "platform/xfile/xfile.h"

#include <fstream>
#include <iterator>

#include "platform/core/error.h"
#include "platform/xfile/xfile_input.h"
#include "platform/xfile/xfile_lexer.h"
#include "platform/xfile/xfile_parser.h"

namespace gm::plat::xfile {
namespace {
// Mesh files are small; anything this big is not one of ours.
constexpr std::streamoff kMaxFileBytes = 256ll << 20;
}  // namespace

XFileData Parse(const uint8_t* data, size_t size, const std::string& name) {
  XBody body = ReadBody(data, size, name);
  std::unique_ptr<Lexer> lexer = MakeLexer(body, name);
  return Parser(*lexer).Run();
}

XFileData ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw gm::Error(path + ": cannot open the mesh file");
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) throw gm::Error(path + ": cannot read the mesh file");
  if (size > kMaxFileBytes) throw gm::Error(path + ": mesh file too large");
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw gm::Error(path + ": cannot read the mesh file");
  return Parse(bytes.data(), bytes.size(), path);
}

}  // namespace gm::plat::xfile
