#include "game/match/hit_reports.h"

#include <algorithm>

#include "game/match/car.h"

namespace pf {

void HitReports::add(Car* attacker, Car* target, double strength) {
    if (!attacker || !target) return;
    const uint64_t a = attacker->tree_serial(), b = target->tree_serial();
    const std::pair<uint64_t, uint64_t> key{std::min(a, b), std::max(a, b)};
    const Report report{attacker, target, strength};
    auto it =
        std::find_if(contacts_.begin(), contacts_.end(), [&](const Pending& p) { return p.key == key; });
    if (it == contacts_.end()) {
        contacts_.push_back({key, Contact{report, std::nullopt}, attacker->lifetime(), target->lifetime()});
        return;
    }
    Contact& c = it->contact;
    // The ram cool-down lets each car report a pair once; a repeat of the same way round is kept as the
    // stronger of the two rather than counted twice.
    const bool same_way = c.strongest.attacker == attacker;
    if (same_way) {
        if (strength > c.strongest.strength) c.strongest = report;
    } else if (strength > c.strongest.strength) {
        c.reverse = c.strongest;
        c.strongest = report;
    } else if (!c.reverse || strength > c.reverse->strength) {
        c.reverse = report;
    }
}

std::vector<HitReports::Contact> HitReports::take() {
    std::vector<Contact> out;
    for (Pending& p : contacts_)
        if (!p.life_a.expired() && !p.life_b.expired()) out.push_back(p.contact);
    contacts_.clear();
    return out;
}

}  // namespace pf
