/*
 * Replaces the global operator new and delete with versions that go through malloc and free, and
 * keeps a tally for the current thread while a Counting object lives. Its constructor clears the
 * tally and switches counting on, and its destructor only switches it off. Since one thread-local
 * flag and one tally serve the whole thread, a nested scope would reset the outer one and end its
 * counting early.
 */
#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace counting_allocator {
namespace {
thread_local bool active = false;
thread_local Counts seen;

void* allocate(size_t n) {
    if (active) {
        ++seen.calls;
        seen.bytes += n;
        if (n > seen.largest) seen.largest = n;
    }
    // A request for zero bytes still needs a non-null pointer, so it becomes malloc(1), while the
    // tally above has recorded 0 bytes.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

Counting::Counting() {
    seen = Counts{};
    active = true;
}
Counting::~Counting() {
    active = false;
}
Counts Counting::counts() const {
    return seen;
}

}  // namespace counting_allocator

void* operator new(size_t n) {
    return counting_allocator::allocate(n);
}
void* operator new[](size_t n) {
    return counting_allocator::allocate(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return counting_allocator::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return counting_allocator::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
