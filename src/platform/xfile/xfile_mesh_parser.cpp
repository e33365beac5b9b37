// A Mesh and the parts the game uses: normals, texture coordinates, vertex colours, materials.
// Skin weights and FVF data are only checked (their indices and sizes), never kept.
#include <algorithm>

#include "platform/xfile/xfile_parser.h"

namespace gm::plat::xfile {
namespace {

// Counts are already bounded by the input, but a body of small numbers can still declare far
// more elements than it is worth allocating at once: beyond this, vectors grow as data is read.
template <typename T>
void ReserveUpTo(std::vector<T>& v, size_t n) {
  // A declared count of 1,000,000 reserves 65536 slots at first.
  v.reserve(std::min<size_t>(n, 1u << 16));
}

// DWORDs per vertex that an FVF code asks of an FVFData object (everything but the position).
size_t FvfDwordsPerVertex(uint32_t fvf, bool& valid) {
  size_t n = 0;
  if (fvf & 0x010) n += 3;  // normal
  if (fvf & 0x020) n += 1;  // point size
  if (fvf & 0x040) n += 1;  // diffuse
  if (fvf & 0x080) n += 1;  // specular
  // Code 0x112 has the normal bit and one texture set of the default size, which makes 3 + 2 = 5
  // values per vertex.
  uint32_t sets = (fvf >> 8) & 0xf;
  valid = sets <= 8;
  for (uint32_t i = 0; i < sets && i < 8; ++i) {
    // Two bits per set, from bit 16 up, choose its size: 0 means 2 values, 1 means 3, 2 means 4
    // and 3 means 1. Code 0x10112 therefore needs 3 + 3 = 6.
    static constexpr size_t kSizes[4] = {2, 3, 4, 1};
    n += kSizes[(fvf >> (16 + 2 * i)) & 3];
  }
  return n;
}

}  // namespace

// The totals run over all meshes of the file, so many small meshes meet the same limits as one
// large one. ParseMesh calls this before it reserves or reads the elements.
void Parser::SpendBudget(uint32_t vertices, uint32_t faces) {
  fileVertices_ += vertices;
  fileFaces_ += faces;
  if (fileVertices_ > kMaxFileVertices)
    Fail("more than " + std::to_string(kMaxFileVertices) + " vertices, the most a file may hold");
  if (fileFaces_ > kMaxFileFaces)
    Fail("more than " + std::to_string(kMaxFileFaces) + " faces, the most a file may hold");
}

void Parser::ParseMesh(int frame) {
  XMesh mesh;
  // The slot this mesh will take when it is pushed at the end. Material references need it
  // earlier, and it stays right because no other mesh can be added meanwhile: objects of other
  // types in here are skipped whole.
  size_t meshIndex = out_.meshes.size();
  size_t meshWhere = lastWhere_;
  uint32_t nv = ReadCount("vertex count", 3);
  SpendBudget(nv, 0);
  ReserveUpTo(mesh.positions, nv);
  for (uint32_t i = 0; i < nv; ++i) {
    Vec3 p;
    p.x = ReadCoordinate();
    p.y = ReadCoordinate();
    p.z = ReadCoordinate();
    mesh.positions.push_back(p);
  }
  uint32_t nf = ReadCount("face count", 1);
  SpendBudget(0, nf);
  ReserveUpTo(mesh.faces, nf);
  for (uint32_t f = 0; f < nf; ++f) {
    uint32_t corners = ReadCount("face vertex count", 1);
    std::vector<uint32_t> face;
    ReserveUpTo(face, corners);
    // Checking against nv here lets the later parts, such as ParseNormals, index by face corner
    // without testing again.
    for (uint32_t k = 0; k < corners; ++k) face.push_back(ReadIndex("face vertex index", nv));
    mesh.faces.push_back(std::move(face));
  }
  // Each part's parser consumes its own closing brace, so a closing brace seen here is the one
  // that ends the Mesh.
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::CBrace) break;
    if (t.kind == TokenKind::End) Fail("file ends inside a Mesh");
    if (t.kind == TokenKind::OBrace) {
      ReadReference();
      continue;
    }
    if (t.kind != TokenKind::Name) Fail("unexpected value in a Mesh");
    OpenObject(t.text);
    if (t.text == "MeshNormals") {
      ParseNormals(mesh);
    } else if (t.text == "MeshTextureCoords") {
      ParseTextureCoords(mesh);
    } else if (t.text == "MeshVertexColors") {
      ParseVertexColors(mesh);
    } else if (t.text == "MeshMaterialList") {
      ParseMaterialList(mesh, meshIndex);
    } else if (t.text == "SkinWeights") {
      CheckSkinWeights(mesh);
    } else if (t.text == "FVFData") {
      CheckFvfData(mesh);
    } else {
      SkipRest();
    }
  }
  // These three vectors grow together: entry i of each belongs to mesh i, and ApplyFrames relies
  // on that.
  out_.meshes.push_back(std::move(mesh));
  meshFrame_.push_back(frame);
  meshWhere_.push_back(meshWhere);
}

// Reads the normals and the per-corner normal indices, then turns them into one normal per vertex
// if the faces allow it. Otherwise mesh.normals is left as it was, but the whole object is still
// read and checked.
void Parser::ParseNormals(XMesh& mesh) {
  uint32_t nn = ReadCount("normal count", 3);
  std::vector<Vec3> normals;
  ReserveUpTo(normals, nn);
  for (uint32_t i = 0; i < nn; ++i) {
    Vec3 n;
    n.x = static_cast<float>(ReadFloat());
    n.y = static_cast<float>(ReadFloat());
    n.z = static_cast<float>(ReadFloat());
    normals.push_back(n);
  }
  uint32_t nf = ReadCount("face normal count", 1);
  // Normals become per-vertex only when every vertex meets one normal wherever it is used.
  bool perVertex = nf == mesh.faces.size();
  // For each vertex, the index of the normal it was first given, or -1 while no face has used it.
  // Left empty when the face counts differ, since it is then never read.
  std::vector<int64_t> normalOf(perVertex ? mesh.positions.size() : 0, -1);
  for (uint32_t f = 0; f < nf; ++f) {
    uint32_t corners = ReadCount("face normal vertex count", 1);
    // Must come before the corner loop: with more corners here than in the mesh's face,
    // faces[f][k] would run past its end.
    if (perVertex && corners != mesh.faces[f].size()) perVertex = false;
    for (uint32_t k = 0; k < corners; ++k) {
      uint32_t n = ReadIndex("normal index", nn);
      // The index was still read and range-checked, which keeps the token stream in step after
      // per-vertex normals are given up.
      if (!perVertex) continue;
      int64_t& slot = normalOf[mesh.faces[f][k]];
      if (slot < 0) {
        slot = n;
      } else if (slot != n) {
        // Vertex 5 with normal 2 in one face and normal 7 in another ends up here. Indices are
        // compared, not vectors, so two equal normals stored under different indices also
        // conflict.
        perVertex = false;
      }
    }
  }
  SkipRest();
  if (!perVertex) return;
  mesh.normals.assign(mesh.positions.size(), Vec3{});
  // A vertex that no face uses keeps the default Vec3.
  for (size_t v = 0; v < normalOf.size(); ++v)
    if (normalOf[v] >= 0) mesh.normals[v] = normals[static_cast<size_t>(normalOf[v])];
}

void Parser::ParseTextureCoords(XMesh& mesh) {
  uint32_t n = ReadCount("texture coordinate count", 2);
  if (n != mesh.positions.size())
    Fail("texture coordinate count " + std::to_string(n) + " differs from the vertex count " +
         std::to_string(mesh.positions.size()));
  // A second MeshTextureCoords replaces the first instead of adding to it, so texcoords stays
  // parallel to positions.
  mesh.texcoords.clear();
  ReserveUpTo(mesh.texcoords, n);
  for (uint32_t i = 0; i < n; ++i) {
    float u = static_cast<float>(ReadFloat());
    float v = static_cast<float>(ReadFloat());
    mesh.texcoords.emplace_back(u, v);
  }
  SkipRest();
}

// Each entry takes five numbers: a vertex index and four colour channels. Vertices without an
// entry keep the default colour, and for a vertex listed twice the later entry wins.
void Parser::ParseVertexColors(XMesh& mesh) {
  uint32_t n = ReadCount("vertex colour count", 5);
  mesh.vertexColors.assign(mesh.positions.size(), ColorRGBA{});
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t v = ReadIndex("vertex colour index", mesh.positions.size());
    ColorRGBA c;
    c.r = static_cast<float>(ReadFloat());
    c.g = static_cast<float>(ReadFloat());
    c.b = static_cast<float>(ReadFloat());
    c.a = static_cast<float>(ReadFloat());
    mesh.vertexColors[v] = c;
  }
  SkipRest();
}

void Parser::ParseMaterialList(XMesh& mesh, size_t meshIndex) {
  ReadCount("material count", 1);  // the objects that follow are what counts
  // Kept for the range error below, which can be found only after the list's closing brace has
  // moved lastWhere_ on.
  size_t listWhere = lastWhere_;
  uint32_t ni = ReadCount("material face index count", 1);
  std::vector<uint32_t> indices;
  ReserveUpTo(indices, ni);
  // No upper limit can be applied yet, because the number of materials is known only after the
  // objects that follow.
  for (uint32_t i = 0; i < ni; ++i) indices.push_back(ReadUInt("a material index"));
  // A second list replaces the first, references included.
  std::erase_if(refs_, [meshIndex](const MaterialRef& r) { return r.mesh == meshIndex; });
  mesh.materials.clear();
  for (;;) {
    Token t = Take();
    if (t.kind == TokenKind::CBrace) break;
    if (t.kind == TokenKind::End) Fail("file ends inside a MeshMaterialList");
    if (t.kind == TokenKind::OBrace) {
      std::string name = ReadReference();
      // The material may be defined later in the file, so the slot number is noted and an empty
      // material holds the place until ResolveMaterialRefs fills it.
      refs_.push_back({meshIndex, mesh.materials.size(), name, t.where});
      mesh.materials.emplace_back();
    } else if (t.kind == TokenKind::Name) {
      std::string name = OpenObject(t.text);
      if (t.text == "Material") {
        mesh.materials.push_back(ParseMaterialBody());
        // A named material inside a list can also be referenced from elsewhere; a later one of the
        // same name takes over the entry.
        if (!name.empty()) namedMaterials_[name] = mesh.materials.back();
      } else {
        SkipRest();
      }
    } else {
      Fail("unexpected value in a MeshMaterialList");
    }
  }
  mesh.faceMaterial.clear();
  // With faceMaterial empty, BuildMesh leaves the faces without a colour or texture from the file.
  if (mesh.materials.empty()) return;
  for (uint32_t i : indices)
    if (i >= mesh.materials.size())
      Fail("face material index " + std::to_string(i) + " is out of range (" +
               std::to_string(mesh.materials.size()) + " materials)",
           listWhere);
  // Exporters write a single index for "every face"; a short list repeats its last entry.
  mesh.faceMaterial.resize(mesh.faces.size(), indices.empty() ? 0 : indices.back());
  // For four faces and the indices 2, 1, the resize gives 1, 1, 1, 1 and this loop makes it 2, 1,
  // 1, 1. Indices beyond the last face are ignored, though they were range-checked above.
  for (size_t f = 0; f < mesh.faces.size() && f < indices.size(); ++f)
    mesh.faceMaterial[f] = indices[f];
}

// Reads a name, n vertex indices, n weights and sixteen more numbers. Each entry costs two
// numbers, which is what the count is checked against.
void Parser::CheckSkinWeights(const XMesh& mesh) {
  ReadString("the bone name of SkinWeights");
  uint32_t n = ReadCount("skin weight count", 2);
  for (uint32_t i = 0; i < n; ++i) ReadIndex("skin weight vertex index", mesh.positions.size());
  for (uint32_t i = 0; i < n; ++i) ReadFloat();
  for (int i = 0; i < 16; ++i) ReadFloat();
  SkipRest();
}

void Parser::CheckFvfData(const XMesh& mesh) {
  uint32_t fvf = ReadUInt("an FVF code");
  size_t where = lastWhere_;
  uint32_t n = ReadCount("FVF data size", 1);
  for (uint32_t i = 0; i < n; ++i) ReadFloat();
  bool valid = true;
  size_t per = FvfDwordsPerVertex(fvf, valid);
  if (!valid) Fail("FVF code " + std::to_string(fvf) + " asks for too many texture sets", where);
  // Computed in 64 bits so that a large vertex count cannot wrap. With code 0x112 and 100
  // vertices, 500 values are needed; a surplus is accepted.
  if (static_cast<uint64_t>(n) < static_cast<uint64_t>(per) * mesh.positions.size())
    Fail("FVFData holds " + std::to_string(n) + " values, but its " +
             std::to_string(mesh.positions.size()) + " vertices need " +
             std::to_string(per * mesh.positions.size()),
         where);
  SkipRest();
}

}  // namespace gm::plat::xfile
