// CheckCollision over maze tables of 80, 4000 and 32767 wall segments: the linear reference
// pass against the grid-indexed check, each call a random proposal near the walls.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "collision/modCollDetect.h"
#include "support/maze_table.h"

namespace {

using gm::CollisionTable;
using gm::testing::Proposal;

struct Fixture {
  CollisionTable table;
  std::vector<Proposal> proposals;
};

// One random perfect maze per size, truncated to exactly n segments, and 4096 proposals.
const Fixture& FixtureFor(size_t n) {
  static std::vector<std::pair<size_t, Fixture*>> built;
  for (auto& [size, f] : built) {
    if (size == n) return *f;
  }
  std::mt19937 rng(static_cast<unsigned>(n));
  const auto records =
      gm::testing::MazeRecords(gm::testing::RandomMazeWithBlocks((n + 3) / 4, rng), n);
  auto* f = new Fixture{gm::testing::TableOf(records), {}};
  for (int i = 0; i < 4096; ++i)
    f->proposals.push_back(gm::testing::NearWallProposal(records, rng));
  f->table.BuildIndex();
  built.emplace_back(n, f);
  return *f;
}

template <bool Indexed>
void CheckCollisionBench(benchmark::State& state) {
  const Fixture& f = FixtureFor(static_cast<size_t>(state.range(0)));
  if (f.table.CollisionCount() != state.range(0)) state.SkipWithError("table has the wrong size");
  size_t i = 0;
  for (auto _ : state) {
    const Proposal& p = f.proposals[i++ & 4095];
    gm::Vector newPos = p.newPos;
    gm::Vector result = Indexed ? f.table.CheckCollision(p.oldPos, newPos)
                                : f.table.CheckCollisionLinear(p.oldPos, newPos);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CheckCollisionLinear(benchmark::State& state) {
  CheckCollisionBench<false>(state);
}
void BM_CheckCollisionIndexed(benchmark::State& state) {
  CheckCollisionBench<true>(state);
}

BENCHMARK(BM_CheckCollisionLinear)->Arg(80)->Arg(4000)->Arg(32767);
BENCHMARK(BM_CheckCollisionIndexed)->Arg(80)->Arg(4000)->Arg(32767);

}  // namespace

BENCHMARK_MAIN();
