// The client's last second of snapshots and the clock offset to the host, from which it hands out the world
// a little behind the host's clock: two snapshots and the blend between them, or the newest and how far to
// run past it.
#pragma once

#include <deque>

#include "engine/core/variant.h"

namespace pf {

class SnapshotBuffer {
  public:
    static constexpr size_t CAPACITY = 30;
    static constexpr double MAX_EXTRA = 0.12;

    // A snapshot arriving at `now` (this device's clock, seconds). The offset follows it even when the
    // snapshot itself is dropped for being no newer than the newest; one whose "ts" is not a finite number is
    // dropped before it can touch the offset, which a NaN would freeze for good.
    void push(const eng::Dictionary& snapshot, double now);
    // {"a", "b", "k", "extra"} for the moment `now`; empty while nothing is buffered.
    eng::Dictionary sample(double now) const;
    void clear() { snaps_.clear(); }

    size_t size() const { return snaps_.size(); }
    bool has_offset() const { return have_offset_; }
    double offset() const { return offset_; }
    const std::deque<eng::Dictionary>& snapshots() const { return snaps_; }

  private:
    static double ts_of(const eng::Dictionary& s) { return s.get_real("ts"); }
    std::deque<eng::Dictionary> snaps_;
    double offset_ = 0.0;
    bool have_offset_ = false;
};

}  // namespace pf
