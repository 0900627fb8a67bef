/*
 * Checks the JSON messages exchanged with a controller, from raw text to single fields. Text must
 * first parse to an object within the depth limit; the field readers then take that object and
 * fall back to a default where a value cannot be used. The welcome message is built as text and
 * read back through the same parser, so both directions are tested together.
 */
#include "game/remote/controller_message.h"

#include <gtest/gtest.h>

namespace {

// Arrays inside one another and nothing else: a depth of 3 gives [[[]]].
std::string nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// The outer object counts as one level, so with seven arrays inside it reaches 8 and passes, while
// eight arrays make 9 and are refused. Brackets within a string add no depth.
TEST(ControllerMessage, OnlyObjectsWithinTheDepthLimitAreMessages) {
    struct Case {
        const char* name;
        std::string text;
        bool message;
    } cases[] = {
        {"object", R"({"t":"ping"})", true},
        {"array", "[1,2]", false},
        {"number", "1", false},
        {"garbage", "{\"t\":", false},
        {"empty", "", false},
        {"depth 8", R"({"x":)" + nested(7) + "}", true},
        {"depth 9", R"({"x":)" + nested(8) + "}", false},
        {"depth 200", R"({"t":"b","b":"a","p":1,"x":)" + nested(199) + "}", false},
        {"brackets inside a string do not count", R"({"x":")" + std::string(50, '[') + "\"}", true},
        {"number too large", R"({"t":"s","v":1e999})", false},
        {"invalid utf-8 in a string", "{\"t\":\"\xC3\"}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::parse_controller_message(c.text).has_value(), c.message) << c.name;
}

// A number may be written 1.0 or 1 and is turned into text on request, so 12 reads as "12". A
// text, null or array where it does not fit gives the fallback, which is 0 or empty when the
// caller names none.
TEST(ControllerMessage, FieldsOfOtherTypesNeverFail) {
    auto m = *pf::parse_controller_message(R"({"p":1.0,"q":1,"v":"abc","id":12,"name":null,"b":[1]})");
    EXPECT_EQ(pf::message_number(m, "p"), 1.0);
    EXPECT_EQ(pf::message_number(m, "q"), 1.0);
    EXPECT_EQ(pf::message_number(m, "v"), 0.0);
    EXPECT_EQ(pf::message_number(m, "missing", 7.0), 7.0);
    EXPECT_EQ(pf::message_text(m, "id"), "12");
    EXPECT_EQ(pf::message_text(m, "name", "dflt"), "dflt");
    EXPECT_EQ(pf::message_text(m, "b"), "");
}

// Slots count from zero and labels from one, so slot 4 is P5.
TEST(ControllerMessage, WelcomeCarriesSlotLabelColourScreenAndProto) {
    auto w = *pf::parse_controller_message(pf::welcome_message(4, "JAN'S SCHERM"));
    EXPECT_EQ(w["t"], "welcome");
    EXPECT_EQ(w["slot"], 4);
    EXPECT_EQ(w["label"], "P5");
    EXPECT_EQ(w["color"], "#e63b2e");
    EXPECT_EQ(w["screen"], "JAN'S SCHERM");
    EXPECT_EQ(w["proto"], 1);
    auto colour = [](int slot) {
        return (*pf::parse_controller_message(pf::welcome_message(slot, "")))["color"].get<std::string>();
    };
    EXPECT_EQ(colour(1), "#2f7cf6");
    EXPECT_EQ(colour(6), "#3cc24a");
    EXPECT_EQ(colour(7), "#ffd21f");
}

}  // namespace
