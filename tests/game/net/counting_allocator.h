// Counts what operator new hands out while a Counting scope is open on this thread, so a test can show that
// reading hostile bytes allocates no more than the bytes themselves.
#pragma once

#include <cstddef>

namespace counting_allocator {

struct Counts {
    size_t calls = 0;
    size_t bytes = 0;
    size_t largest = 0;
};

class Counting {
  public:
    Counting();
    ~Counting();
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    Counts counts() const;
};

}  // namespace counting_allocator
