/*
 * Checks the text handling behind controller mapping lines, which read "guid,name,bindings". Names
 * are cleaned first so they fit one field, then a GUID or a given base selects the bindings. Those
 * are either kept whole or rebuilt with each button output tied to the raw button of its own
 * number, keeping only the base's axes and hats.
 */
#include "game/core/pad_map.h"

#include <gtest/gtest.h>

using pf::PadMap;

TEST(PadMapNames, PlayStationByName) {
    struct Case {
        const char* name;
        bool ps;
    };
    const Case cases[] = {
        {"Sony Interactive Entertainment Wireless Controller", true},
        {"DualSense Wireless Controller", true},
        {"PS4 Controller", true},
        {"PLAYSTATION(R)3 Controller", true},
        {"Xbox Series X Controller", false},
        {"8BitDo Pro 2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PadMap::is_playstation(c.name), c.ps) << c.name;
}

TEST(PadMapNames, NameInALine) {
    // A comma would end the name field, so it becomes a space; the space already after it stays,
    // hence two.
    EXPECT_EQ(PadMap::line_name("Pad, Deluxe, v2"), "Pad  Deluxe  v2");
    EXPECT_EQ(PadMap::line_name("  Spaced  "), "Spaced");
    EXPECT_EQ(PadMap::line_name(""), "Controller");
    // Commas must go before trimming: trimmed first, this would leave "," and then a blank name
    // instead of the fallback.
    EXPECT_EQ(PadMap::line_name(" , "), "Controller");
}

TEST(PadMapLines, BaseBindingsByGuid) {
    EXPECT_EQ(PadMap::base_bindings("576972656c65737320436f6e74726f6c"), PadMap::KNOWN[0].bindings);
    EXPECT_EQ(PadMap::base_bindings("536f6e7920496e746572616374697665"), PadMap::KNOWN[1].bindings);
    EXPECT_EQ(PadMap::base_bindings("ffffffffffffffffffffffffffffffff"), PadMap::DEFAULT_ANDROID);
}

TEST(PadMapLines, IdentityLineBindsEveryOutputThenAxesAndHats) {
    std::string line = PadMap::identity_line("ffff", "My, Pad");
    // The d-pad appears twice, as buttons 11 to 14 and as hat bits: up 1, right 2, down 4, left 8.
    EXPECT_EQ(line,
              "ffff,My  Pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
              "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,misc1:b15,"
              "paddle1:b16,paddle2:b17,paddle3:b18,paddle4:b19,touchpad:b20,"
              "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,"
              "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2");
    std::string known = PadMap::identity_line("536f6e7920496e746572616374697665", "");
    EXPECT_TRUE(known.starts_with("536f6e7920496e746572616374697665,Controller,a:b0,"));
    EXPECT_TRUE(known.ends_with(
        ",touchpad:b20,lefttrigger:a4,leftx:a0,lefty:a1,righttrigger:a5,rightx:a2,righty:a3"));
}

TEST(PadMapLines, GivenBaseReplacesTheDefault) {
    // A desktop platform's own mapping: its axes (here with half-axis and inverted inputs) are kept.
    std::string own = "a:b1,b:b0,leftx:a0,lefty:~a1,lefttrigger:+a2,dpup:h0.1,platform:Linux";
    // The swapped a:b1,b:b0 and the platform field are dropped.
    std::string line = PadMap::identity_line("abcd", "Desk", own);
    EXPECT_TRUE(line.ends_with(",touchpad:b20,leftx:a0,lefty:~a1,lefttrigger:+a2,dpup:h0.1"));
    EXPECT_EQ(PadMap::base_line("abcd", "Desk", own), "abcd,Desk," + own);
    EXPECT_EQ(PadMap::base_line("ffff", ""), "ffff,Controller," + std::string(PadMap::DEFAULT_ANDROID));
}

TEST(PadMapLines, BindingsOfALine) {
    EXPECT_EQ(PadMap::bindings_of_line("guid,Name,a:b0,b:b1"), "a:b0,b:b1");
    // Bindings start after the second comma, so without one the result is empty.
    EXPECT_EQ(PadMap::bindings_of_line("guid,Name"), "");
    EXPECT_EQ(PadMap::bindings_of_line(""), "");
    EXPECT_EQ(PadMap::split_bindings("a:b0,,b:b1,"), (std::vector<std::string>{"a:b0", "b:b1"}));
}
