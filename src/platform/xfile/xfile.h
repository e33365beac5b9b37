// Our reader for DirectX .x mesh files: text, binary, and their MSZIP-compressed forms, with
// 32- or 64-bit floats. It keeps the file's own coordinates (no change of handedness or winding)
// and the faces in the file's order, polygons as written. Frames and their transforms apply to
// their meshes (row vectors, nested frames compose). Materials come inline or by reference to a
// named Material anywhere in the file. Templates and objects we do not use (animation, skinning
// headers, duplication indices...) are skipped by their braces; SkinWeights and FVFData are
// checked against their mesh but not kept.
// Untrusted input never crashes or reads outside the buffer: every count is checked against the
// rest of the input before anything is allocated for it, every index against its array, frames
// nest at most 64 deep, and any fault throws gm::Error("<file>: <what> (line N / byte offset N)").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// The most geometry one file may hold, over all its meshes: our ghost has 1,358 vertices and
// our coin 624, the largest model made by other programs that we load about 3,200. Beyond this a
// file is refused at the count that passes it, before its vertices are read.
inline constexpr uint32_t kMaxFileVertices = 1u << 16;
inline constexpr uint32_t kMaxFileFaces = 1u << 17;

// Parses a whole file held in memory; name is used in error messages. A file with no Mesh in it,
// or of a version other than 03.00 to 03.03, is refused, as are NaN and infinite numbers,
// positions beyond a million units and texture names that TexturePathInside refuses.
XFileData Parse(const uint8_t* data, size_t size, const std::string& name);
// Reads and parses a file; a missing or unreadable file throws gm::Error naming it.
XFileData ParseFile(const std::string& path);

// Where a texture name as written (backslashes or slashes; a drive-letter path: its last part
// only) lies inside folder: folder + "/" + the name with "." and ".." parts resolved. nullopt
// when the name is empty, absolute or climbs out of folder with "..".
std::optional<std::string> TexturePathInside(const std::string& folder, const std::string& name);

// Fills an empty scene mesh: every XMesh's vertices and faces appended in order, texture
// coordinates, normals, the face colour of each face's material and its texture, loaded through
// loadTexture(resolvedPath, nameAsWritten). The first material with a power sets the mesh
// material's power, specular and emissive. A face without a material stays white, one whose
// material names no texture keeps a null texture. The resolved path is TexturePathInside's (a
// name it refuses throws gm::Error before anything is loaded); each name is loaded once per call.
// An empty loader means Texture::FromFile. Loader errors reach the caller.
using TextureLoader =
    std::function<TexturePtr(const std::string& resolvedPath, const std::string& name)>;
void BuildMesh(Mesh& mesh, const XFileData& data, const std::string& folder,
               const TextureLoader& loadTexture);

}  // namespace gm::plat::xfile
