// The child-node table against std::map under random adds, finds and removals (runs of
// neighbouring keys, growth, and removals that shift later entries back).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/render/node_map.h"

namespace gm::plat {
namespace {

struct Key {
  char pad[48];
};
struct Value {
  int id = 0;
};

TEST(RenderNodeMap, MatchesAMapUnderRandomAddsAndRemovals) {
  std::vector<Key> keys(3000);  // neighbouring addresses, as frames allocated in a row
  std::mt19937 rng(7);
  NodeMap<Key, Value> table;
  std::map<const Key*, Value*> reference;
  for (int step = 0; step < 200000; ++step) {
    const Key* k = &keys[rng() % keys.size()];
    if (rng() % 3 == 0) {
      table.Erase(k);
      reference.erase(k);
    } else {
      bool added = false;
      Value& v = table.Get(k, added);
      EXPECT_EQ(added, reference.count(k) == 0);
      if (added) {
        v.id = step;
        reference[k] = &v;
      }
      EXPECT_EQ(reference[k], &v);  // nodes stay where they are while the table grows
    }
    if (step % 5000 == 0) {
      ASSERT_EQ(table.size(), reference.size());
      for (const Key& key : keys) {
        auto it = reference.find(&key);
        ASSERT_EQ(table.Find(&key), it == reference.end() ? nullptr : it->second);
      }
    }
  }
  size_t seen = 0;
  table.ForEach([&](const Key* k, Value& v) {
    ++seen;
    EXPECT_EQ(reference.at(k), &v);
  });
  EXPECT_EQ(seen, reference.size());
  std::map<const Key*, int> ids;
  for (auto [k, v] : reference) ids[k] = v->id;
  table.EraseIf([](Value& v) { return v.id % 2 == 0; });
  for (auto [k, id] : ids) EXPECT_EQ(table.Find(k) != nullptr, id % 2 != 0);
}

}  // namespace
}  // namespace gm::plat
