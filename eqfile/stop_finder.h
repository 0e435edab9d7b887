// Finds the next of a few stop characters in a buffer: the next few bytes
// one by one, beyond them memchr (vectorised) per kind, each position
// remembered until it is passed, so that every byte is searched a bounded
// number of times however densely or sparsely stops fall.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vektoria {

template <size_t N>
class StopFinder {
  public:
    explicit constexpr StopFinder(std::array<char, N> stops) : stops_(stops) {}

    // A new buffer to search.
    void Reset(const char* data, size_t size) {
        data_ = data;
        size_ = size;
        at_.fill(kUnknown);
    }

    // The first stop at or after `from`, or the buffer's size.  Dense stops
    // are found by looking at the next few bytes; only past those does the
    // search go to memchr.
    size_t Next(size_t from) {
        const size_t near = std::min(size_, from + kNear);
        for (size_t i = from; i < near; ++i)
            if (std::find(stops_.begin(), stops_.end(), data_[i]) != stops_.end()) return i;
        if (near == size_) return size_;
        from = near;
        for (size_t k = 0; k < N; ++k) {
            if (at_[k] != kUnknown && at_[k] >= from) continue;
            const void* hit = std::memchr(data_ + from, stops_[k], size_ - from);
            at_[k] = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data_) : size_;
        }
        return *std::min_element(at_.begin(), at_.end());
    }

  private:
    static constexpr size_t kUnknown = SIZE_MAX;
    static constexpr size_t kNear = 16;
    std::array<char, N> stops_;
    const char* data_ = nullptr;
    size_t size_ = 0;
    std::array<size_t, N> at_{};
};

}  // namespace vektoria
