#pragma once
// Open-addressing hash table that stores indices into arrays owned by the caller; the caller
// supplies the hash and the equality test, so one table type serves position welding, edge
// lookup and cap-point lookup in the slicer. Storage is kept between Reset calls, so a
// table reused across cuts stops allocating once it has reached its working size.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace fb {

class IndexHashTable {
 public:
  static constexpr uint32_t EMPTY = 0xffffffffu;

  // Forgets every entry; sizes the table so `expectedEntries` fit without growing.
  void Reset(size_t expectedEntries) {
    size_t capacity = 16;
    while (capacity < expectedEntries * 2) capacity <<= 1;
    // Keeping the largest size seen means a table that once had to grow never grows again.
    if (slots_.size() < capacity) {
      slots_.resize(capacity);
      hashes_.resize(capacity);
    }
    capacity_ = slots_.size();
    std::fill(slots_.begin(), slots_.begin() + capacity_, EMPTY);
    count_ = 0;
  }

  // Returns the stored index for which `matches(index)` holds among entries with this hash,
  // or stores `newIndex` and returns it.
  template <class Matches>
  uint32_t FindOrInsert(uint64_t hash, uint32_t newIndex, Matches&& matches) {
    if ((count_ + 1) * 2 > capacity_) Grow();
    hash = Mix(hash);
    size_t i = hash & (capacity_ - 1);
    while (true) {
      const uint32_t s = slots_[i];
      if (s == EMPTY) {
        slots_[i] = newIndex;
        hashes_[i] = hash;
        ++count_;
        return newIndex;
      }
      if (hashes_[i] == hash && matches(s)) return s;
      i = (i + 1) & (capacity_ - 1);
    }
  }

 private:
  // Spreads clustered keys (neighbouring vertex indices, similar float bits) over the slots.
  static uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
  }

  void Grow() {
    std::vector<uint32_t> oldSlots(slots_.begin(), slots_.begin() + capacity_);
    std::vector<uint64_t> oldHashes(hashes_.begin(), hashes_.begin() + capacity_);
    capacity_ = capacity_ ? capacity_ * 2 : 16;
    slots_.assign(capacity_, EMPTY);
    hashes_.resize(capacity_);
    for (size_t k = 0; k < oldSlots.size(); ++k) {
      if (oldSlots[k] == EMPTY) continue;
      size_t i = oldHashes[k] & (capacity_ - 1);
      while (slots_[i] != EMPTY) i = (i + 1) & (capacity_ - 1);
      slots_[i] = oldSlots[k];
      hashes_[i] = oldHashes[k];
    }
  }

  std::vector<uint32_t> slots_;
  std::vector<uint64_t> hashes_;
  size_t capacity_ = 0;
  size_t count_ = 0;
};

}  // namespace fb
