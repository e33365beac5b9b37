// Our reader for DirectX .x mesh files: text, binary, and their MSZIP-compressed forms.
// It keeps the file's own coordinates (no change of handedness or winding) and the faces in the
// file's order, polygons as written. Frames and their transforms apply to their meshes.
// Untrusted input never crashes or reads outside the buffer: any fault throws gm::Error with the
// file's name and what was wrong.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace gm::plat::xfile {

struct XMaterial {
  ColorRGBA faceColor{1, 1, 1, 1};
  float power = 0;
  ColorRGBA specular{0, 0, 0, 1}, emissive{0, 0, 0, 1};
  std::string textureFilename;  // as written; empty when the material names none
};

struct XMesh {
  std::vector<Vec3> positions;                     // already transformed by the enclosing frames
  std::vector<std::vector<uint32_t>> faces;        // vertex indices per face, in file order
  std::vector<std::pair<float, float>> texcoords;  // per vertex, or empty
  std::vector<Vec3> normals;                       // per vertex, or empty
  std::vector<uint32_t> faceMaterial;              // per face, or empty
  std::vector<XMaterial> materials;
  std::vector<ColorRGBA> vertexColors;  // per vertex, or empty
};

struct XFileData {
  std::vector<XMesh> meshes;  // in file order
};

// Parses a whole file held in memory; name is used in error messages.
XFileData Parse(const uint8_t* data, size_t size, const std::string& name);
XFileData ParseFile(const std::string& path);

// Fills an empty scene mesh: every XMesh's vertices and faces appended in order, texture
// coordinates, normals, the face colour of each face's material and its texture, loaded through
// loadTexture(resolvedPath, nameAsWritten). The first material with a power sets the mesh
// material's power, specular and emissive.
using TextureLoader =
    std::function<TexturePtr(const std::string& resolvedPath, const std::string& name)>;
void BuildMesh(Mesh& mesh, const XFileData& data, const std::string& folder,
               const TextureLoader& loadTexture);

}  // namespace gm::plat::xfile
