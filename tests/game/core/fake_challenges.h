// A small challenge catalogue standing in for the real one.
#pragma once

#include <map>

#include "game/core/catalog.h"
#include "game/core/services.h"

namespace pf::test {

// Answers from the rows a test puts in, keyed by challenge id. An id that was not put in gives an
// empty dictionary, not an error.
struct FakeChallenges : ChallengeCatalog {
    std::map<std::string, eng::Dictionary> rows;
    eng::Dictionary get_data(const std::string& id) const override {
        auto it = rows.find(id);
        return it == rows.end() ? eng::Dictionary{} : it->second;
    }
    int table_index(const eng::Dictionary& info) const override {
        for (size_t i = 0; i < TABLES.size(); ++i)
            if (TABLES[i].id == info.get_string("table")) return int(i);
        // An unknown or absent table name ends at the first table, so the result can be used as an
        // index into TABLES.
        return 0;
    }
    eng::Dictionary reward(const std::string& id) const override {
        // paint_gold is the one reward that exists here; any other id gives an empty dictionary.
        if (id == "paint_gold") return eng::Dictionary{{"id", id}, {"stars", 5}, {"name", "GOUDLAK"}};
        return {};
    }
};

// The id doubles as the title, so a test can find a row by the same text in both places.
inline eng::Dictionary challenge_row(const std::string& id, const std::string& table, const std::string& car,
                                     eng::Array opponents, int difficulty = 2, eng::Dictionary mods = {}) {
    return eng::Dictionary{{"id", id},
                           {"title", id},
                           {"table", table},
                           {"car", car},
                           {"opponents", opponents},
                           {"difficulty", difficulty},
                           {"mods", mods}};
}

}  // namespace pf::test
