// Seeded random numbers (PCG32): the same seed gives the same sequence on every machine and build,
// so matches and tests can be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { set_seed(seed); }
    // Seeded from the system's entropy source.
    static Random from_entropy();

    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t randi();  // 0 .. 2^32-1
    uint64_t randi64();
    double randf();                                 // [0, 1)
    double randf_range(double from, double to);     // between the two, either order
    int64_t randi_range(int64_t from, int64_t to);  // inclusive at both ends, either order
    uint32_t below(uint32_t bound);                 // [0, bound), 0 when bound is 0; unbiased

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = size_t(below(uint32_t(i)));
            std::swap(v[i - 1], v[j]);
        }
    }
    // One element at random; the vector must not be empty.
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(uint32_t(v.size()))];
    }

  private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace eng
