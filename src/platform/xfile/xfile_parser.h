// The grammar of a .x body over the tokens of either form: data objects, frames with their
// transforms, meshes and their parts, materials and references to them.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/xfile/xfile.h"
#include "platform/xfile/xfile_lexer.h"

namespace gm::plat::xfile {

// Frames nest no deeper than this, and objects inside them no deeper than this either.
inline constexpr int kMaxDepth = 64;

// A point farther out than this is no part of a ghost or a coin: the largest maze spans 32,820
// units, and the scene turns positions into grid cells, which a point near the float range breaks.
inline constexpr double kMaxCoordinate = 1e6;

// 4x4 row-major, row vectors: p' = p * M.
using Mat4 = std::array<double, 16>;

class Parser {
 public:
  explicit Parser(Lexer& lexer) : lx_(lexer) {}
  // Reads the whole body; meshes come out in file order, transformed by their frames.
  XFileData Run();

 private:
  struct FrameNode {
    int parent = -1;
    Mat4 local{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  };
  struct MaterialRef {
    size_t mesh, slot;
    std::string name;
    size_t where;
  };

  // Tokens.
  Token Take();  // the next token, remembering where it was for messages
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void Fail(const std::string& what, size_t where) const;
  double ReadFloat();  // refuses NaN and infinity
  // A position component: finite and within kMaxCoordinate.
  float ReadCoordinate();
  uint32_t ReadUInt(const char* what);
  uint32_t ReadCount(const char* what, size_t numbersEach);
  uint32_t ReadIndex(const char* what, size_t limit);
  std::string ReadString(const char* what);
  // After '{' of a data object: consumes the rest of it up to its '}', nested objects included.
  void SkipRest();
  void SkipTemplate();
  // The optional name and then the optional GUID of an object or a reference; returns the name
  // ("" without one) and leaves the token after them in next.
  std::string TakeNameAndGuid(Token& next);
  // After the object's type name: the optional object name and GUID, then '{'.
  std::string OpenObject(const std::string& type);
  // After '{' of a reference: the name, an optional GUID and '}'.
  std::string ReadReference();

  // Objects.
  void ParseObject(const std::string& type, int frame, int depth);
  void ParseFrame(int parent, int depth);
  void ParseFrameTransform(int frame);
  void ParseMesh(int frame);
  // Counts a mesh's vertices and faces against the file's budget before they are read.
  void SpendBudget(uint32_t vertices, uint32_t faces);
  XMaterial ParseMaterialBody();
  void ParseNormals(XMesh& mesh);
  void ParseTextureCoords(XMesh& mesh);
  void ParseVertexColors(XMesh& mesh);
  void ParseMaterialList(XMesh& mesh, size_t meshIndex);
  void CheckSkinWeights(const XMesh& mesh);
  void CheckFvfData(const XMesh& mesh);

  // After the body: material references and frame transforms.
  void ResolveMaterialRefs();
  void ApplyFrames();

  Lexer& lx_;
  XFileData out_;
  std::vector<FrameNode> frames_;
  std::vector<int> meshFrame_;     // per mesh in out_, its frame (-1: none)
  std::vector<size_t> meshWhere_;  // per mesh in out_, where it starts
  uint64_t fileVertices_ = 0, fileFaces_ = 0;
  std::map<std::string, XMaterial> namedMaterials_;
  std::vector<MaterialRef> refs_;
  size_t lastWhere_ = 0;
};

}  // namespace gm::plat::xfile
