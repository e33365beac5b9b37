// The nodes a scene node holds for its frame's children, keyed by frame: an open-addressing table
// (linear probing, deletion by shifting back), so that finding a child among the hundreds of
// thousands of a map's cells costs one look into one array rather than a bucket and a list node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gm::plat {

template <typename Key, typename Node>
class NodeMap {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  Node* Find(const Key* key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return slots_[i].node.get();
      if (!slots_[i].key) return nullptr;
    }
  }

  // Asks for the slot where a look-up of key starts (a walk over many keys scattered in memory
  // finds them in the cache by the time it gets there).
  void PrefetchSlot(const Key* key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key)]);
  }

  // The node of key, made when there was none (added says so).
  Node& Get(const Key* key, bool& added) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow(size_ + 1);
    size_t i = Home(key);
    for (; slots_[i].key; i = (i + 1) & mask_)
      if (slots_[i].key == key) {
        added = false;
        return *slots_[i].node;
      }
    slots_[i].key = key;
    slots_[i].node = std::make_unique<Node>();
    ++size_;
    added = true;
    return *slots_[i].node;
  }

  // Removes key's node (if any); later entries of its run shift back into the gap.
  void Erase(const Key* key) {
    if (slots_.empty()) return;
    size_t i = Home(key);
    for (; slots_[i].key != key; i = (i + 1) & mask_)
      if (!slots_[i].key) return;
    slots_[i] = Slot{};
    --size_;
    for (size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
      const size_t home = Home(slots_[j].key);
      // Move j back into the gap at i unless its home lies cyclically in (i, j].
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = std::move(slots_[j]);
        slots_[j] = Slot{};
        i = j;
      }
    }
  }

  void Reserve(size_t count) {
    if (count * 4 > slots_.size() * 3) Grow(count);
  }

  // Calls f(key, node) for every entry.
  template <typename F>
  void ForEach(F&& f) {
    for (auto& s : slots_)
      if (s.key) f(s.key, *s.node);
  }

  // Removes every entry for which drop(node) is true.
  template <typename P>
  void EraseIf(P&& drop) {
    std::vector<const Key*> gone;
    for (auto& s : slots_)
      if (s.key && drop(*s.node)) gone.push_back(s.key);
    for (const Key* k : gone) Erase(k);
  }

 private:
  struct Slot {
    const Key* key = nullptr;
    std::unique_ptr<Node> node;
  };
  size_t Home(const Key* key) const {
    // Fibonacci hashing: the top bits of the product spread neighbouring addresses.
    const uint64_t h = (reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> shift_);
  }
  void Grow(size_t count) {
    size_t capacity = 16;
    while (capacity * 3 < count * 4 + 4) capacity *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (auto& s : old) {
      if (!s.key) continue;
      size_t i = Home(s.key);
      while (slots_[i].key) i = (i + 1) & mask_;
      slots_[i] = std::move(s);
    }
  }
  std::vector<Slot> slots_;
  size_t size_ = 0, mask_ = 0;
  int shift_ = 63;
};

}  // namespace gm::plat
