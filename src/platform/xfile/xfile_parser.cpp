// Data objects, frames and materials; the mesh and its parts are in xfile_mesh_parser.cpp.
#include "platform/xfile/xfile_parser.h"

#include <cmath>
#include <limits>

#include "platform/core/ascii.h"

namespace gm::plat::xfile {
namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Object names: text files may name an object "2"; the lexer keeps such a number's text.
bool IsNameLike(const Token& t) {
  // The text lexer keeps the text of a whole number but leaves it empty for a float, so an object
  // may be called 2 but not 2.5 there.
  return t.kind == TokenKind::Name ||
         ((t.kind == TokenKind::Integer || t.kind == TokenKind::Float) && !t.text.empty());
}

// With row vectors the left factor acts first: p * (a * b) is p moved by a and then by b.
// ApplyFrames depends on this order.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = s;
    }
  return r;
}

// The matrix that carries normals along with points: the inverse transpose of the 3x3 part,
// written for row vectors. A singular matrix keeps its own 3x3 part.
std::array<double, 9> NormalMatrix(const Mat4& m) {
  double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
  // Cofactors of the 3x3 part, with the alternating signs written in. For a stretch by 2 along x,
  // det is 2, co00 is 1 and co11 is 2, so normals are scaled by 0.5 in x and 1 in y, which keeps
  // them at right angles to the stretched surface.
  double co00 = e * i - f * h, co01 = -(d * i - f * g), co02 = d * h - e * g;
  double co10 = -(b * i - c * h), co11 = a * i - c * g, co12 = -(a * h - b * g);
  double co20 = b * f - c * e, co21 = -(a * f - c * d), co22 = a * e - b * d;
  double det = a * co00 + b * co01 + c * co02;
  if (std::fabs(det) < 1e-30) return {a, b, c, d, e, f, g, h, i};
  // inverse = adjugate / det, adjugate = cofactor transposed; we need the inverse transposed.
  return {co00 / det, co01 / det, co02 / det, co10 / det, co11 / det,
          co12 / det, co20 / det, co21 / det, co22 / det};
}

}  // namespace

// Blames the token taken last, so a caller must report before it takes another one. Checks made
// after the body has been read pass their own position instead.
void Parser::Fail(const std::string& what) const {
  lx_.Fail(what, lastWhere_);
}
void Parser::Fail(const std::string& what, size_t where) const {
  lx_.Fail(what, where);
}

Token Parser::Take() {
  Token t = lx_.Next();
  lastWhere_ = t.where;
  return t;
}

double Parser::ReadFloat() {
  Token t = Take();
  // Both kinds count as numbers because a float value may be written without a point: "1" is lexed
  // as an Integer, with number filled in as well.
  if (t.kind != TokenKind::Float && t.kind != TokenKind::Integer) Fail("expected a number");
  if (!std::isfinite(t.number)) Fail("a number is NaN or infinite");
  return t.number;
}

float Parser::ReadCoordinate() {
  double v = ReadFloat();
  // NaN would slip through this comparison, which is false for it; ReadFloat has already refused
  // it.
  if (std::fabs(v) > kMaxCoordinate) Fail("a position lies beyond a million units");
  return static_cast<float>(v);
}

uint32_t Parser::ReadUInt(const char* what) {
  Token t = Take();
  // Sign and range are tested before the cast, which would otherwise turn -1 into 4294967295.
  if (t.kind != TokenKind::Integer || t.integer < 0 ||
      t.integer > std::numeric_limits<uint32_t>::max())
    Fail(std::string("expected ") + what);
  return static_cast<uint32_t>(t.integer);
}

uint32_t Parser::ReadCount(const char* what, size_t numbersEach) {
  uint32_t n = ReadUInt(what);
  // Dividing the bound instead of multiplying the count keeps a huge n from overflowing. With at
  // most 30 numbers left and 3 for each entry, 10 passes and 11 is refused. A numbersEach of 0
  // skips the test.
  if (numbersEach > 0 && n > lx_.NumbersLeftBound() / numbersEach)
    Fail(std::string(what) + " " + std::to_string(n) + " is more than the rest of the file holds");
  return n;
}

uint32_t Parser::ReadIndex(const char* what, size_t limit) {
  uint32_t i = ReadUInt(what);
  // Valid indices run from 0 to limit - 1, so a limit of 0 refuses every index.
  if (i >= limit)
    Fail(std::string(what) + " " + std::to_string(i) + " is out of range (" +
         std::to_string(limit) + " entries)");
  return i;
}

std::string Parser::ReadString(const char* what) {
  Token t = Take();
  if (t.kind != TokenKind::String) Fail(std::string("expected ") + what);
  return t.text;
}

void Parser::SkipRest() {
  // The caller has already consumed one '{', so the count starts at 1. For "1; { 2; } }" it goes
  // 1, 2, 1, 0 and the last brace ends the skip. Braces inside a quoted string do not count, since
  // the text lexer delivers the string as one token.
  size_t open = 1;
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::OBrace) {
      ++open;
    } else if (t.kind == TokenKind::CBrace) {
      if (--open == 0) return;
    } else if (t.kind == TokenKind::End) {
      Fail("file ends inside a data object");
    }
  }
}

void Parser::SkipTemplate() {
  for (;;) {
    Token t = Take();
    // Whatever stands between the keyword and the brace, such as the template's name, is dropped
    // unread.
    if (t.kind == TokenKind::OBrace) return SkipRest();
    if (t.kind == TokenKind::End) Fail("file ends inside a template");
  }
}

std::string Parser::TakeNameAndGuid(Token& next) {
  next = Take();
  std::string name;
  if (IsNameLike(next)) {
    name = next.text;
    next = Take();
  }
  // Name and GUID are each optional, but their order is fixed: a name after the GUID stays in next
  // and fails the caller's brace test.
  if (next.kind == TokenKind::Guid) next = Take();
  return name;
}

std::string Parser::OpenObject(const std::string& type) {
  Token t;
  std::string name = TakeNameAndGuid(t);
  if (t.kind != TokenKind::OBrace) Fail("expected '{' to open " + type);
  return name;
}

std::string Parser::ReadReference() {
  Token t;
  std::string name = TakeNameAndGuid(t);
  if (t.kind != TokenKind::CBrace) Fail("expected '}' to close a reference");
  return name;
}

XFileData Parser::Run() {
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::End) break;
    if (t.kind == TokenKind::Template) {
      SkipTemplate();
    } else if (t.kind == TokenKind::Name) {
      ParseObject(t.text, -1, 0);
    } else if (t.kind == TokenKind::OBrace) {
      ReadReference();
    } else {
      Fail("expected a template or a data object");
    }
  }
  // A file of templates or frames alone would be an invisible ghost or coin.
  if (out_.meshes.empty()) Fail("the file holds no Mesh");
  // Both steps wait for the end of the body: a material may be defined after the mesh that refers
  // to it, and a frame's matrix may follow the mesh it moves.
  ResolveMaterialRefs();
  ApplyFrames();
  return std::move(out_);
}

void Parser::ParseObject(const std::string& type, int frame, int depth) {
  // Parsing recurses through ParseFrame, so this bounds the stack. Top-level objects have depth 0;
  // depth 64 still passes and 65 fails.
  if (depth > kMaxDepth) Fail("objects nested too deeply");
  std::string name = OpenObject(type);
  if (type == "Frame") {
    // Each branch has to consume the object up to and including its '}', because the caller goes
    // on with the token after it. A FrameTransformMatrix outside any frame falls through to
    // SkipRest.
    ParseFrame(frame, depth);
  } else if (type == "FrameTransformMatrix" && frame >= 0) {
    ParseFrameTransform(frame);
  } else if (type == "Mesh") {
    ParseMesh(frame);
  } else if (type == "Material") {
    XMaterial m = ParseMaterialBody();
    // One map serves the whole file, whichever frame a material stands in. A repeated name
    // replaces the earlier material, and since references are resolved at the end, the last
    // definition wins for all of them. An unnamed material here cannot be referred to and is
    // dropped.
    if (!name.empty()) namedMaterials_[name] = m;
  } else {
    SkipRest();
  }
}

void Parser::ParseFrame(int parent, int depth) {
  // The frame is kept by index, not by reference, because nested frames grow frames_ and may move
  // its elements. A parent is stored before its children, so parent links lead to lower indices
  // and the walk in ApplyFrames ends.
  int me = static_cast<int>(frames_.size());
  FrameNode node;
  node.parent = parent;
  frames_.push_back(node);
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::CBrace) return;
    if (t.kind == TokenKind::End) Fail("file ends inside a Frame");
    if (t.kind == TokenKind::OBrace) {
      ReadReference();  // an instance of an object elsewhere: not drawn by this reader
    } else if (t.kind == TokenKind::Name) {
      ParseObject(t.text, me, depth + 1);
    } else {
      Fail("unexpected value in a Frame");
    }
  }
}

void Parser::ParseFrameTransform(int frame) {
  Mat4 m;
  for (double& v : m) v = ReadFloat();
  // Stored only once all 16 numbers have been read. A second matrix in the same frame replaces the
  // first.
  frames_[static_cast<size_t>(frame)].local = m;
  SkipRest();
}

XMaterial Parser::ParseMaterialBody() {
  XMaterial m;
  // The reads follow the order of the values in the file: four for the face colour, the power,
  // then three each for specular and emissive. Moving a line would shift all later values.
  m.faceColor.r = static_cast<float>(ReadFloat());
  m.faceColor.g = static_cast<float>(ReadFloat());
  m.faceColor.b = static_cast<float>(ReadFloat());
  m.faceColor.a = static_cast<float>(ReadFloat());
  m.power = static_cast<float>(ReadFloat());
  m.specular.r = static_cast<float>(ReadFloat());
  m.specular.g = static_cast<float>(ReadFloat());
  m.specular.b = static_cast<float>(ReadFloat());
  m.emissive.r = static_cast<float>(ReadFloat());
  m.emissive.g = static_cast<float>(ReadFloat());
  m.emissive.b = static_cast<float>(ReadFloat());
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::CBrace) return m;
    if (t.kind == TokenKind::End) Fail("file ends inside a Material");
    if (t.kind == TokenKind::OBrace) {
      ReadReference();
    } else if (t.kind == TokenKind::Name) {
      // Every nested object is opened, whatever its type, so that the SkipRest below can close it.
      // Only a texture name is read from it.
      OpenObject(t.text);
      if (EqualsNoCase(t.text, "TextureFilename")) {
        m.textureFilename = ReadString("a texture file name");
        // Refused before anything is opened; a name is quoted short, it may be any length.
        if (!m.textureFilename.empty() && !TexturePathInside("", m.textureFilename))
          Fail("texture \"" + m.textureFilename.substr(0, 24) +
               (m.textureFilename.size() > 24 ? "..." : "") + "\" leaves the mesh's folder");
      }
      SkipRest();
    } else {
      Fail("unexpected value in a Material");
    }
  }
}

void Parser::ResolveMaterialRefs() {
  for (const MaterialRef& r : refs_) {
    auto it = namedMaterials_.find(r.name);
    // By now the last token is the end of the file, so the error uses the position saved with the
    // reference.
    if (it == namedMaterials_.end()) Fail("material \"" + r.name + "\" is not defined", r.where);
    out_.meshes[r.mesh].materials[r.slot] = it->second;
  }
}

void Parser::ApplyFrames() {
  for (size_t i = 0; i < out_.meshes.size(); ++i) {
    if (meshFrame_[i] < 0) continue;
    Mat4 world{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Walks from the mesh's own frame out to the root, adding each matrix on the right. With a
    // shift of 5 along x inside a parent that scales by 2, x = 1 becomes (1 + 5) * 2 = 12.
    for (int f = meshFrame_[i]; f >= 0; f = frames_[static_cast<size_t>(f)].parent)
      world = Multiply(world, frames_[static_cast<size_t>(f)].local);
    XMesh& mesh = out_.meshes[i];
    for (Vec3& p : mesh.positions) {
      double x = p.x, y = p.y, z = p.z;
      // Elements 12 to 14, the last row, hold the translation. The normals below leave it out,
      // because a direction does not move.
      double wx = x * world[0] + y * world[4] + z * world[8] + world[12];
      double wy = x * world[1] + y * world[5] + z * world[9] + world[13];
      double wz = x * world[2] + y * world[6] + z * world[10] + world[14];
      // !(a <= b) also catches NaN.
      if (!(std::fabs(wx) <= kMaxCoordinate && std::fabs(wy) <= kMaxCoordinate &&
            std::fabs(wz) <= kMaxCoordinate))
        Fail("its frames move a position beyond a million units", meshWhere_[i]);
      p = {static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz)};
    }
    auto n3 = NormalMatrix(world);
    for (Vec3& n : mesh.normals) {
      double x = n.x, y = n.y, z = n.z;
      double nx = x * n3[0] + y * n3[3] + z * n3[6];
      double ny = x * n3[1] + y * n3[4] + z * n3[7];
      double nz = x * n3[2] + y * n3[5] + z * n3[8];
      double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      // A zero normal, or one whose length overflowed, is left undivided. Others get unit length:
      // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
      if (len > 0 && std::isfinite(len)) {
        nx /= len;
        ny /= len;
        nz /= len;
      }
      n = {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
    }
  }
}

}  // namespace gm::plat::xfile
