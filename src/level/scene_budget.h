// How much mesh geometry a level may put into the scene. Each coin and ghost is a copy of its
// mesh file in the scene, and the renderer keeps world-space triangles for every copy that
// moves; a huge coin on a map of coins would otherwise take minutes a frame and gigabytes.
#pragma once

#include <cstdint>
#include <string>

namespace gm {

// The largest map that loads (547 x 547 cells) with a coin of 1,024 vertices on every cell
// (ours has 624): every map the game can hold fits with our own meshes.
inline constexpr int64_t kSceneMeshVertexBudget = int64_t{547} * 547 * 1024;

// Throws gm::Error naming path when `copies` copies of a mesh of `vertices` vertices, loaded
// from path, pass kSceneMeshVertexBudget; what names a copy ("coins", "ghosts").
void CheckSceneGeometry(const std::string& path, int64_t vertices, int64_t copies,
                        const char* what);

}  // namespace gm
