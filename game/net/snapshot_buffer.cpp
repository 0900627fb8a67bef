/*
 * Keeps snapshots in rising order of "ts" and maps this device's time onto the host's clock.
 * push() smooths the offset and then stores; sample() subtracts offset and delay from `now` and
 * picks the snapshots around that moment.
 */
#include "game/net/snapshot_buffer.h"

#include <algorithm>
#include <cmath>

#include "game/net/net_proto.h"

namespace pf {

void SnapshotBuffer::push(const eng::Dictionary& snapshot, double now) {
    const eng::Variant& t = snapshot.get("ts");
    if (!t.is_number()) return;
    const double ts = t.as_real(NAN);
    if (!std::isfinite(ts)) return;
    const double measured = now - ts;
    if (!have_offset_) {
        offset_ = measured;
        have_offset_ = true;
    } else if (measured < offset_) {
        // A smaller measurement is a quicker arrival, so it counts for half: 5.0 meeting 4.8
        // becomes 4.9. Slower ones move it by 2 percent, so a late burst barely shifts the clock.
        offset_ += (measured - offset_) * 0.5;
    } else {
        offset_ += (measured - offset_) * 0.02;
    }
    if (!snaps_.empty() && ts <= ts_of(snaps_.back())) return;
    snaps_.push_back(snapshot);
    while (snaps_.size() > CAPACITY) snaps_.pop_front();
}

eng::Dictionary SnapshotBuffer::sample(double now) const {
    if (snaps_.empty()) return {};
    const double render = now - offset_ - NetProto::INTERP_DELAY;
    const eng::Dictionary& newest = snaps_.back();
    if (render >= ts_of(newest))
        return {
            {"a", newest}, {"b", newest}, {"k", 0.0}, {"extra", std::min(render - ts_of(newest), MAX_EXTRA)}};
    for (size_t i = snaps_.size() - 1; i > 0; --i) {
        const eng::Dictionary& older = snaps_[i - 1];
        const eng::Dictionary& newer = snaps_[i];
        if (ts_of(older) <= render) {
            const double span = std::max(ts_of(newer) - ts_of(older), 0.001);
            // Snapshots at 2.0 and 2.1 with render 2.025 give k 0.25.
            const double k = std::clamp((render - ts_of(older)) / span, 0.0, 1.0);
            return {{"a", older}, {"b", newer}, {"k", k}, {"extra", 0.0}};
        }
    }
    const eng::Dictionary& oldest = snaps_.front();
    return {{"a", oldest}, {"b", oldest}, {"k", 0.0}, {"extra", 0.0}};
}

}  // namespace pf
