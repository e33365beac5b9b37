// Draw calls whose availability differs between desktop OpenGL and WebGL.
#pragma once

namespace gm::plat {

// Draws runs of triangles from the bound vertex array, one run per (first, count) pair, in one
// call where the API has multi-draw (desktop OpenGL, WebGL with WEBGL_multi_draw), else run by
// run: the pictures are the same.
void MultiDrawTriangles(const int* firsts, const int* counts, int runs);

// Wireframe or filled polygons; WebGL draws filled only.
void SetWireframe(bool wire);

}  // namespace gm::plat
