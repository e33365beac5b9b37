// A small maze for the ghosts' tests: cell texts given as rows (row ix, column iz), a scene root
// and four ghost frames below it.
#pragma once

#include <string>
#include <vector>

#include "ghosts/ghost_steps.h"

namespace gm::testing {

struct GhostWorld {
  explicit GhostWorld(std::vector<std::string> rowsOfCells) : rows(std::move(rowsOfCells)) {
    root = plat::Frame::Create(nullptr);
    for (int i = 0; i < 4; ++i) frames[i] = plat::Frame::Create(root);
    board.MapSizeX = static_cast<int16_t>(rows.size());
    board.MapSizeZ = static_cast<int16_t>(rows.empty() ? 0 : rows[0].size());
    board.IsOpen = [this](long ix, long iz) {
      ++cellsAsked;
      if (ix < 0 || iz < 0) outsideAsked = true;
      if (ix >= static_cast<long>(rows.size()) || iz >= static_cast<long>(rows[ix].size()))
        return false;  // the spare index: never filled, never open
      return rows[ix][iz] == 'O';
    };
  }
  GhostScene Scene() const { return {&frames, root.get()}; }
  // Puts ghost i where the round start puts it: the low corner of its start cell.
  void Spawn(int i, int ix, int iz) {
    frames[i]->SetPosition(root.get(), 60.0f * ix, 2, 60.0f * iz);
    ResetGhostSlot(state, i);
  }
  Vector Pos(int i) const { return frames[i]->GetPosition(root.get()); }
  void Tick() { EnemyTick(state, board, Scene(), {}, 0); }

  std::vector<std::string> rows;
  plat::FramePtr root;
  std::array<plat::FramePtr, GhostState::kSlots> frames;
  GhostBoard board;
  GhostState state;
  int cellsAsked = 0;
  bool outsideAsked = false;
};

}  // namespace gm::testing
