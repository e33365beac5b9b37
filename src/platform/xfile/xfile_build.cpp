// From parsed .x data to a scene mesh: vertices, faces in file order, face colours and textures.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/printable.h"
#include "platform/xfile/xfile.h"

namespace gm::plat::xfile {

// The file names its textures as written on Windows: "textures\\body.bmp" is a path too.
std::optional<std::string> TexturePathInside(const std::string& folder, const std::string& name) {
  std::string rel = name;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  // A drive-letter path from the exporter's machine: look for the file beside the mesh.
  if (rel.size() >= 2 && rel[1] == ':') rel = rel.substr(rel.find_last_of('/') + 1);
  if (rel.empty() || rel[0] == '/') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t slash = std::min(rel.find('/', start), rel.size());
    std::string part = rel.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(std::move(part));
    } else if (parts.empty()) {
      return std::nullopt;  // above the mesh's folder
    } else {
      parts.pop_back();
    }
  }
  if (parts.empty()) return std::nullopt;  // the folder itself
  std::string path = folder;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

namespace {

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
    std::optional<std::string> path = TexturePathInside(folder, name);
    if (!path)
      throw gm::Error("BuildMesh: texture \"" + Printable(name, 40) +
                      "\" lies outside the mesh's folder");
    TexturePtr t = loadTexture ? loadTexture(*path, name) : Texture::FromFile(*path, name);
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
