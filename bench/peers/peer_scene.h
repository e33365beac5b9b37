// The scene file peers_ours writes and the peers read: the textures' paths, then pieces of
// world-space triangles (scene coordinates: left-handed, y up), each with its texture's index.
//   "ghostmaze-peer-scene 1\n", texture count, then each path on its own line;
//   per piece: int32 texture, int32 vertex count, that many Vertex records (native floats).
// Plain C++ only: the peers include it without the project's libraries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "../view_settings.h"  // the camera path and scene settings every renderer follows

namespace peers {

struct Vertex {
  float position[3];
  float uv[2];
};

struct Piece {
  int texture = -1;
  std::vector<Vertex> vertices;  // three per triangle
};

struct Scene {
  std::vector<std::string> textures;
  std::vector<Piece> pieces;
  size_t Triangles() const {
    size_t n = 0;
    for (const Piece& p : pieces) n += p.vertices.size() / 3;
    return n;
  }
};

inline void WriteHeader(std::FILE* out, const std::vector<std::string>& textures) {
  std::fprintf(out, "ghostmaze-peer-scene 1\n%zu\n", textures.size());
  for (const std::string& t : textures) std::fprintf(out, "%s\n", t.c_str());
}

inline void WritePiece(std::FILE* out, int texture, const std::vector<Vertex>& vertices) {
  const int32_t head[2] = {texture, static_cast<int32_t>(vertices.size())};
  std::fwrite(head, sizeof head, 1, out);
  std::fwrite(vertices.data(), sizeof(Vertex), vertices.size(), out);
}

inline Scene ReadScene(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) throw std::runtime_error(path + ": cannot open it");
  Scene scene;
  char line[4096];
  int version = 0, count = 0;
  if (!std::fgets(line, sizeof line, in) ||
      std::sscanf(line, "ghostmaze-peer-scene %d", &version) != 1 || version != 1 ||
      !std::fgets(line, sizeof line, in) || std::sscanf(line, "%d", &count) != 1 || count < 0 ||
      count > 64) {
    std::fclose(in);
    throw std::runtime_error(path + ": not a peer scene");
  }
  for (int i = 0; i < count && std::fgets(line, sizeof line, in); ++i) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    scene.textures.push_back(name);
  }
  int32_t head[2];
  while (std::fread(head, sizeof head, 1, in) == 1) {
    if (head[1] < 0 || head[1] > (1 << 24) || head[0] >= count) break;
    Piece piece;
    piece.texture = head[0];
    piece.vertices.resize(static_cast<size_t>(head[1]));
    if (std::fread(piece.vertices.data(), sizeof(Vertex), piece.vertices.size(), in) !=
        piece.vertices.size())
      break;
    scene.pieces.push_back(std::move(piece));
  }
  std::fclose(in);
  return scene;
}

}  // namespace peers
