// From parsed .x data to a scene mesh: vertices, faces in file order, face colours and textures.
#include <map>

#include "platform/core/error.h"
#include "platform/xfile/xfile.h"

namespace gm::plat::xfile {
namespace {

// The file names its textures as written on Windows: "..\textures\body.bmp" is a path too.
std::string ResolveTexturePath(const std::string& folder, const std::string& name) {
  std::string rel;
  for (char c : name) {
    char d = c == '\\' ? '/' : c;
    if (d == '/' && !rel.empty() && rel.back() == '/') continue;
    rel += d;
  }
  // A drive-letter path from the exporter's machine: look for the file beside the mesh.
  if (rel.size() >= 2 && rel[1] == ':') rel = rel.substr(rel.find_last_of('/') + 1);
  if (folder.empty() || (!rel.empty() && rel[0] == '/')) return rel;
  return folder + "/" + rel;
}

// Parsed data is consistent; data put together by hand is checked before the mesh is touched.
void CheckIndices(const XFileData& data) {
  for (const XMesh& xm : data.meshes) {
    for (const auto& face : xm.faces)
      for (uint32_t i : face)
        if (i >= xm.positions.size()) throw gm::Error("BuildMesh: face vertex index out of range");
    for (uint32_t m : xm.faceMaterial)
      if (m >= xm.materials.size()) throw gm::Error("BuildMesh: face material index out of range");
  }
}

}  // namespace

void BuildMesh(Mesh& mesh, const XFileData& data, const std::string& folder,
               const TextureLoader& loadTexture) {
  CheckIndices(data);
  std::map<std::string, TexturePtr> textures;  // one load per name and call
  auto textureFor = [&](const std::string& name) -> TexturePtr {
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    std::string path = ResolveTexturePath(folder, name);
    TexturePtr t = loadTexture ? loadTexture(path, name) : Texture::FromFile(path, name);
    textures.emplace(name, t);
    return t;
  };
  const XMaterial* shiny = nullptr;
  for (const XMesh& xm : data.meshes) {
    int base = mesh.GetVertexCount();
    for (size_t v = 0; v < xm.positions.size(); ++v) {
      MeshVertex mv;
      mv.position = xm.positions[v];
      if (v < xm.normals.size()) mv.normal = xm.normals[v];
      if (v < xm.texcoords.size()) {
        mv.u = xm.texcoords[v].first;
        mv.v = xm.texcoords[v].second;
      }
      mesh.AddVertex(mv);
    }
    for (size_t f = 0; f < xm.faces.size(); ++f) {
      std::vector<int> indices;
      indices.reserve(xm.faces[f].size());
      for (uint32_t i : xm.faces[f]) indices.push_back(base + static_cast<int>(i));
      FacePtr face = mesh.AddFaceIndexed(indices);
      if (f >= xm.faceMaterial.size()) continue;
      const XMaterial& m = xm.materials[xm.faceMaterial[f]];
      face->SetColor(m.faceColor);
      if (!m.textureFilename.empty()) face->SetTexture(textureFor(m.textureFilename));
    }
    for (const XMaterial& m : xm.materials)
      if (!shiny && m.power > 0) shiny = &m;
  }
  if (shiny) {
    auto material = std::make_shared<Material>();
    material->SetPower(shiny->power);
    material->SetSpecular(shiny->specular.r, shiny->specular.g, shiny->specular.b);
    material->SetEmissive(shiny->emissive.r, shiny->emissive.g, shiny->emissive.b);
    mesh.SetMaterial(material);
  }
}

}  // namespace gm::plat::xfile
