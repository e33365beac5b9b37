/*
 * Turns a mesh file's bytes into XFileData: the body is read, a lexer made for it, and the parser
 * run on that lexer.
 */
#include "platform/xfile/xfile.h"

#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/xfile/xfile_input.h"
#include "platform/xfile/xfile_lexer.h"
#include "platform/xfile/xfile_parser.h"

namespace gm::plat::xfile {
XFileData Parse(const uint8_t* data, size_t size, const std::string& name) {
  XBody body = ReadBody(data, size, name);
  // BinaryLexer keeps a pointer to its bytes, not a copy, so body must outlive Run.
  std::unique_ptr<Lexer> lexer = MakeLexer(body, name);
  return Parser(*lexer).Run();
}

XFileData ParseFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadDataFile(path, kMeshFileLimit);
  return Parse(bytes.data(), bytes.size(), path);
}

}  // namespace gm::plat::xfile
