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
    EXPECT_EQ(Variant(3.0).to_text(), "3.0");
    EXPECT_EQ(Variant(0.1).to_text(), "0.1");
}

TEST(Variant, ContainersCopyDeep) {
    Variant a = Array{1, "x"};
    Variant b = a;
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
    EXPECT_DOUBLE_EQ(d.get_real("z"), 1.0);
    EXPECT_EQ(d.get_int("missing", -1), -1);
    EXPECT_EQ(Variant(d).to_text(), R"({"z": 1, "a": "text", "m": 2.5})");
}

TEST(Variant, TextFormEscapes) {
    EXPECT_EQ(Variant("a\"b\\c\nd").to_text(), R"("a\"b\\c\nd")");
}
