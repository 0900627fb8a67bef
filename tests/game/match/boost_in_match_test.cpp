// Computer cars in a real match boost in bursts: none starts boosting (and its boost sound) more than
// twice in any second.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "match_fixture.h"

TEST(BoostInMatch, NoCarRestartsItsBoostSeveralTimesASecond) {
    for (uint64_t seed : {7u, 8u}) {
        pf::ArenaOptions o;
        o.computer_only = true;
        o.seed = seed;
        pf::test::MatchWorld w(o);
        w.start();
        std::map<std::string, std::vector<double>> starts;
        std::map<const pf::Car*, bool> was;
        pf::Arena* arena = nullptr;
        for (int frame = 0; frame < 60 * 25; ++frame) {
            w.run.step(1);
            auto* a = w.arena();
            // The map is keyed by Car pointers, which mean nothing once the arena changes; the
            // start times are keyed by car id and carry on across rounds.
            if (a != arena) arena = a, was.clear();
            if (!a) continue;
            for (pf::Car* c : a->cars) {
                // Counts only the frame on which boosting switches on, not those on which it is
                // held.
                if (c->boosting && !was[c]) starts[c->car_id].push_back(frame / 60.0);
                was[c] = c->boosting;
            }
        }
        int total = 0;
        for (const auto& [id, ts] : starts) {
            total += int(ts.size());
            // Compares each start with the second one after it: starts at 0.0, 0.4 and 1.1 s pass,
            // 0.0, 0.4 and 0.9 s fail.
            for (size_t i = 0; i + 2 < ts.size(); ++i)
                EXPECT_GE(ts[i + 2] - ts[i], 1.0) << id << " starts three boosts within a second at " << ts[i]
                                                  << " s (seed " << seed << ")";
        }
        // Without this, cars that never boost would pass.
        EXPECT_GT(total, 3) << "the computer cars do boost (seed " << seed << ")";
    }
}
