#pragma once
// The 16-bit samples of an AudioClip, held in shared ownership. Copying a buffer shares the
// samples; writing through a buffer whose samples are shared first gives it a copy of its own
// (so a copy never sees another's writes, and a sound device that holds a Share keeps playing
// exactly what it was given). A device plays straight from a Share, which keeps the samples
// alive after the clip that held them is destroyed.
//
// Reads work like a std::vector's. Writes check for sharing on every call: code that makes
// a long clip sample by sample fills a std::vector and moves it in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace fb {

class SampleBuffer {
 public:
  using Samples = std::vector<int16_t>;
  using value_type = int16_t;
  using size_type = size_t;
  using iterator = int16_t*;
  using const_iterator = const int16_t*;

  SampleBuffer() = default;
  SampleBuffer(Samples samples)  // NOLINT: a vector of samples converts, as it did to the clip's field
      : data_(samples.empty() ? nullptr : std::make_shared<Samples>(std::move(samples))) {}
  SampleBuffer(std::initializer_list<int16_t> samples) : SampleBuffer(Samples(samples)) {}

  size_t size() const { return data_ ? data_->size() : 0; }
  bool empty() const { return size() == 0; }

  const int16_t* data() const { return data_ ? data_->data() : nullptr; }
  const int16_t* begin() const { return data(); }
  const int16_t* end() const { return data() + size(); }
  const int16_t& operator[](size_t i) const { return (*data_)[i]; }
  const int16_t& front() const { return data_->front(); }
  const int16_t& back() const { return data_->back(); }

  int16_t* data() { return Own().data(); }
  int16_t* begin() { return data(); }
  int16_t* end() { return data() + size(); }
  int16_t& operator[](size_t i) { return Own()[i]; }

  void resize(size_t n, int16_t value = 0) { Own().resize(n, value); }
  void reserve(size_t n) { Own().reserve(n); }
  void push_back(int16_t s) { Own().push_back(s); }
  void clear() { data_.reset(); }
  template <typename It>
  void assign(It first, It last) {
    *this = Samples(first, last);
  }

  // A share of the samples that stays valid, unchanged, whatever becomes of this buffer;
  // nullptr when empty.
  std::shared_ptr<const Samples> Share() const { return data_; }

  friend bool operator==(const SampleBuffer& a, const SampleBuffer& b) {
    return a.data_ == b.data_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // The samples, this buffer's alone from here on.
  Samples& Own() {
    if (!data_) {
      data_ = std::make_shared<Samples>();
    } else if (data_.use_count() > 1) {
      data_ = std::make_shared<Samples>(*data_);
    }
    return *data_;
  }

  std::shared_ptr<Samples> data_;
};

}  // namespace fb
