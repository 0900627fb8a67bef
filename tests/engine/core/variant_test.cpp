/*
 * Pins down how Variant tells its kinds apart, copies and prints them, and how Dictionary keeps
 * its pairs in insertion order. The last test takes dictionaries of several sizes through one
 * series of inserts, erases, copies and a clear, and looks keys up between the steps.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

using eng::Array;
using eng::Dictionary;
using eng::Variant;

TEST(Variant, IntegersAndRealsStayDistinct) {
    EXPECT_EQ(Variant(3).type(), Variant::Type::Int);
    EXPECT_EQ(Variant(3.0).type(), Variant::Type::Real);
    EXPECT_NE(Variant(3), Variant(3.0));
    EXPECT_EQ(Variant(3).to_text(), "3");
    // The ".0" keeps a whole real apart from an integer in the text form.
    EXPECT_EQ(Variant(3.0).to_text(), "3.0");
    EXPECT_EQ(Variant(0.1).to_text(), "0.1");
}

TEST(Variant, ContainersCopyDeep) {
    Variant a = Array{1, "x"};
    Variant b = a;
    // Only b may grow; if the copy shared its storage, a would show three elements too.
    b.array_ref().push_back(2.5);
    EXPECT_EQ(a.as_array().size(), 2u);
    EXPECT_EQ(b.as_array().size(), 3u);
}

TEST(Variant, DictionaryKeepsInsertionOrderAndTypedDefaults) {
    Dictionary d{{"z", 1}, {"a", "text"}, {"m", 2.5}};
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(d.get_int("z"), 1);
    EXPECT_EQ(d.get_int("a", 7), 7);  // wrong type keeps the default
    EXPECT_EQ(d.get_string("a"), "text");
    // An integer is accepted where a real is asked for, unlike the text that get_int turned down
    // above.
    EXPECT_DOUBLE_EQ(d.get_real("z"), 1.0);
    EXPECT_EQ(d.get_int("missing", -1), -1);
    EXPECT_EQ(Variant(d).to_text(), R"({"z": 1, "a": "text", "m": 2.5})");
}

TEST(Variant, TextFormEscapes) {
    EXPECT_EQ(Variant("a\"b\\c\nd").to_text(), R"("a\"b\\c\nd")");
}

// Built by appending: "k" + std::to_string(i) trips a false -Wrestrict of GCC 12 in release builds.
namespace {
std::string key(int i) {
    std::string k = "k";
    k += std::to_string(i);
    return k;
}
}  // namespace

// Large maps keep a key index; it must answer like the scan of a small one through every change.
TEST(Variant, DictionaryOfAnySizeFindsEveryKeyThroughInsertsErasesAndCopies) {
    for (int size : {3, 15, 16, 17, 2000}) {
        SCOPED_TRACE(size);
        Dictionary d;
        for (int i = 0; i < size; ++i) d.set(key(i), i);
        d.set("k0", -1);  // replacing keeps the place
        ASSERT_EQ(d.size(), size_t(size));
        EXPECT_EQ(d.keys().front(), "k0");
        EXPECT_EQ(d.get_int("k0"), -1);
        // Erasing the second key moves every later pair up one place, so the loop below looks up
        // all the survivors. Its default of -99 is never a stored value, so a lost key shows.
        EXPECT_TRUE(d.erase("k1"));
        EXPECT_FALSE(d.erase("k1"));
        EXPECT_FALSE(d.has("k1"));
        for (int i = 2; i < size; ++i) ASSERT_EQ(d.get_int(key(i), -99), i) << i;
        // Indexing with an absent key inserts it at the end.
        d["new"] = "x";
        EXPECT_EQ(d.keys().back(), "new");
        Dictionary copy = d;
        copy.erase("k0");
        EXPECT_TRUE(d.has("k0"));
        EXPECT_FALSE(copy.has("k0"));
        EXPECT_EQ(copy.get_string("new"), "x");
        Dictionary reversed;
        const std::vector<std::string> keys = d.keys();
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) reversed.set(*it, d.get(*it));
        // Equality ignores the order of the pairs, although keys() reports it.
        EXPECT_EQ(reversed, d) << "the same pairs in another order";
        d.clear();
        // Lookups after clear must not find entries from before it, and the emptied dictionary has
        // to take new keys.
        EXPECT_FALSE(d.has("new"));
        d.set("again", 1);
        EXPECT_EQ(d.get_int("again"), 1);
    }
}
