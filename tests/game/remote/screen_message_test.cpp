// Reading what a big screen sends: defaults, and every field cut to what the pad can show.
#include "game/remote/screen_message.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

using Kind = ScreenMessage::Kind;

// A name is trimmed, stripped of control characters, put in upper case beyond ASCII too (ö becomes
// Ö) and cut to 12 letters. An empty or absent name is still a valid name message with empty text,
// not a failed read.
TEST(ScreenMessage, NameMessagesFollowTheNameRules) {
    struct Case {
        const char* what;
        // In the control character row the doubled backslashes put JSON escapes in the frame, so
        // the NUL appears only once the JSON is parsed. A real NUL in the literal would end the
        // std::string there.
        std::string frame;
        std::string name;
    } cases[] = {
        {"plain", R"({"t":"name","name":"ANNA"})", "ANNA"},
        {"blanks", R"({"t":"name","name":"  anna  "})", "ANNA"},
        {"lower case", R"({"t":"name","name":"jörg"})", "JÖRG"},
        {"control characters", "{\"t\":\"name\",\"name\":\"A\\u0000N\\nN\\u001bA\"}", "ANNA"},
        {"30 letters", R"({"t":"name","name":"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"})", "ABCDEFGHIJKL"},
        {"only blanks", R"({"t":"name","name":"   "})", ""},
        {"absent", R"({"t":"name"})", ""},
    };
    for (const Case& c : cases) {
        std::optional<ScreenMessage> m = read_screen_message(c.frame);
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->kind, Kind::name) << c.what;
        EXPECT_EQ(m->name, c.name) << c.what;
    }
}

// Slots are held to 0..7, labels to 4 characters and screen names to 20. The slot 1e300 has to be
// limited while still a floating-point number, because converting a value that large to int is
// undefined in C++.
TEST(ScreenMessage, WelcomeFieldsWithDefaultsAndBounds) {
    struct Case {
        const char* what;
        std::string frame;
        int slot;
        std::string label, screen;
        uint32_t colour;
    } cases[] = {
        {"full", R"({"t":"welcome","slot":2,"label":"P3","color":"#3a86ff","screen":"TAFEL"})", 2, "P3",
         "TAFEL", 0x3a86ff},
        {"defaults", R"({"t":"welcome"})", 0, "P?", "", 0xffc72c},
        {"broken colour", R"({"t":"welcome","color":"red"})", 0, "P?", "", 0xffc72c},
        {"slot too big", R"({"t":"welcome","slot":1e300})", 7, "P?", "", 0xffc72c},
        {"slot negative", R"({"t":"welcome","slot":-5})", 0, "P?", "", 0xffc72c},
        {"long label and screen",
         R"({"t":"welcome","label":"P1234567","screen":"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})", 0, "P123",
         "ABCDEFGHIJKLMNOPQRST", 0xffc72c},
        {"control characters", "{\"t\":\"welcome\",\"screen\":\"T\\nAF\\u0007EL\"}", 0, "P?", "TAFEL",
         0xffc72c},
    };
    for (const Case& c : cases) {
        std::optional<ScreenMessage> m = read_screen_message(c.frame);
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->kind, Kind::welcome) << c.what;
        EXPECT_EQ(m->slot, c.slot) << c.what;
        EXPECT_EQ(m->label, c.label) << c.what;
        EXPECT_EQ(m->screen, c.screen) << c.what;
        EXPECT_EQ(m->colour, eng::Color::hex(c.colour)) << c.what;
    }
}

// An absent or unknown mode becomes "menu", and a buzz without a length lasts 40 ms. An unknown or
// missing "t" gives Kind::other rather than a failed read, so new message types do no harm to a
// pad.
TEST(ScreenMessage, ModeBuzzFullAndTheRest) {
    struct Case {
        const char* frame;
        Kind kind;
        std::string mode;
        int ms;
    } cases[] = {
        {R"({"t":"mode","m":"drive"})", Kind::mode, "drive", 0},
        {R"({"t":"mode"})", Kind::mode, "menu", 0},
        {R"({"t":"mode","m":"fly"})", Kind::mode, "menu", 0},
        {R"({"t":"buzz"})", Kind::buzz, "", 40},
        {R"({"t":"buzz","ms":25})", Kind::buzz, "", 25},
        {R"({"t":"buzz","ms":1e9})", Kind::buzz, "", SCREEN_BUZZ_MAX_MS},
        {R"({"t":"buzz","ms":-3})", Kind::buzz, "", 0},
        {R"({"t":"full"})", Kind::full, "", 0},
        {R"({"t":"pong"})", Kind::other, "", 0},
        {R"({"x":1})", Kind::other, "", 0},
    };
    for (const Case& c : cases) {
        std::optional<ScreenMessage> m = read_screen_message(c.frame);
        ASSERT_TRUE(m) << c.frame;
        EXPECT_EQ(m->kind, c.kind) << c.frame;
        // Checked for every kind: mode stays empty and ms stays 0 in messages that don't use them,
        // so the defaults "menu" and 40 belong to their own kinds.
        EXPECT_EQ(m->mode, c.mode) << c.frame;
        EXPECT_EQ(m->ms, c.ms) << c.frame;
    }
    // The second and third are valid JSON but not objects; the rest doesn't parse. Both sorts give
    // no message at all.
    for (const char* junk : {"", "[]", "\"welcome\"", "{", "nul"})
        EXPECT_FALSE(read_screen_message(junk)) << junk;
}

}  // namespace
}  // namespace pf
