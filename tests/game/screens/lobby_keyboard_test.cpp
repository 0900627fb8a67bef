// The slots' name keyboards: the cursor's walk over the grid, typing rules, saving through the game's name
// rules, and names that read back from the progress file whatever characters they hold.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/ui/line_edit.h"
#include "game/screens/lobby_keys.h"
#include "lobby_fixture.h"

namespace pf::test {
namespace {

using B = Lobby::Button;

// Returns a key's place in KB_KEYS, or -1 when no key has exactly this text. The cursor test casts
// the result to size_t and indexes with it at once, so a case may only name texts that are in the
// grid.
int key_of(std::string_view text) {
    for (int i = 0; i < int(KB_KEYS.size()); ++i)
        if (KB_KEYS[size_t(i)] == text) return i;
    return -1;
}

TEST(LobbyKeys, TheCursorWrapsOverTheGridAndWithinAColumn) {
    struct Case {
        const char* from;
        KbMove move;
        const char* to;
    };
    // A going down to H makes the rows seven keys wide. The last row starts at 9 under A and ends
    // at OK under E, so going up from F or G finds no key there and lands on 7 or 8, one row
    // higher. Going down from 8 must then come back to G.
    const Case cases[] = {{"A", KbMove::Left, "OK"}, {"OK", KbMove::Right, "A"}, {"A", KbMove::Up, "9"},
                          {"E", KbMove::Up, "OK"},   {"F", KbMove::Up, "7"},     {"G", KbMove::Up, "8"},
                          {"OK", KbMove::Down, "E"}, {"8", KbMove::Down, "G"},   {"A", KbMove::Down, "H"}};
    for (const Case& c : cases) EXPECT_EQ(KB_KEYS[size_t(kb_move(key_of(c.from), c.move))], c.to) << c.from;
}

TEST(LobbyKeys, TypingRules) {
    EXPECT_EQ(kb_type("", KB_SPACE), "") << "no blank first";
    EXPECT_EQ(kb_type("AB", KB_SPACE), "AB ");
    EXPECT_EQ(kb_type("AB ", KB_SPACE), "AB ") << "no second blank";
    // The text already holds twelve characters, the most a name may have, so the M is dropped and
    // the text comes back as it was.
    EXPECT_EQ(kb_type("ABCDEFGHIJKL", key_of("M")), "ABCDEFGHIJKL") << "a thirteenth is refused";
    // É takes two bytes in UTF-8, so taking off a single byte would leave half a character behind.
    EXPECT_EQ(kb_type("ÉÉ", KB_DELETE), "É") << "one character, not one byte";
    EXPECT_EQ(kb_type("", KB_DELETE), "");
    EXPECT_EQ(kb_face(KB_SPACE), "\u2423");
    EXPECT_EQ(kb_face(KB_DELETE), "\u232B");
}

// Devices 0 and 1 join in this order and so sit in slots 0 and 1. The tests lean on that: w.pad(1,
// ...) steers the keyboard of slot 1.
struct LobbyKeyboard : ::testing::Test {
    LobbyWorld w;
    Lobby* l = nullptr;
    void SetUp() override {
        l = w.open("multi");
        l->join(0);
        l->join(1);
    }
};

TEST_F(LobbyKeyboard, YOpensOnAAndAControllerTypesAndSaves) {
    w.pad(1, B::Y);
    ASSERT_TRUE(l->slot(1).kb_open);
    EXPECT_EQ(l->slot(1).kb_cursor, 0);
    EXPECT_FALSE(l->slot(1).content->visible);
    w.pad(1, B::A);
    EXPECT_EQ(l->kb_text(1), "A");
    // Left from A, at index 0, wraps round to OK, so the next A press saves.
    w.pad(1, B::LEFT);
    EXPECT_EQ(l->slot(1).kb_cursor, KB_OK);
    w.pad(1, B::A);
    EXPECT_FALSE(l->slot(1).kb_open);
    EXPECT_EQ(w.game->record().player_names[1], "A");
    EXPECT_EQ(l->slot(1).name_button->text(), "NAAM: A");
}

TEST_F(LobbyKeyboard, BDeletesThenClosesWithoutSavingOnAnEmptyText) {
    w.game->record().player_names[1] = "OM";
    l->_open_kb(1);
    EXPECT_EQ(l->kb_text(1), "OM");
    w.pad(1, B::B);
    EXPECT_EQ(l->kb_text(1), "O");
    EXPECT_EQ(l->slot(1).kb_cursor, KB_DELETE);
    // The first of these two presses empties the "O"; the second finds nothing left to delete and
    // closes the keyboard instead.
    w.pad(1, B::B);
    w.pad(1, B::B);
    EXPECT_FALSE(l->slot(1).kb_open);
    EXPECT_EQ(w.game->record().player_names[1], "OM") << "the earlier name stays";
}

TEST_F(LobbyKeyboard, AnEmptyP1IsSpelerAndAskedForAName) {
    w.game->record().player_name = "ANNA";
    l->_open_kb(0);
    // One press for each letter of ANNA. Deleting from an empty text changes nothing, so a press
    // too many would do no harm.
    for (int i = 0; i < 4; ++i) l->_kb_press(0, KB_DELETE);
    l->_close_kb(0, true);
    // The record falls back to SPELER, but that counts as having no name: the slot's own name
    // stays empty and the button asks for one.
    EXPECT_EQ(w.game->record().player_name, "SPELER");
    EXPECT_EQ(l->slot(0).name_button->text(), "NAAM INVULLEN");
    EXPECT_EQ(l->_slot_name(0), "");
}

TEST_F(LobbyKeyboard, TheKeyboardPlayerTypesIntoTheFieldInCapitalsAndNoSlotChanges) {
    // Slot 1 has to be freed first, so that the keyboard lands there and the slot numbers below
    // hold.
    l->leave(1);
    l->join(DEVICE_KEYBOARD);
    const std::string car = l->slot(1).car;
    l->_open_kb(1);
    ASSERT_TRUE(l->slot(1).kb_field->has_focus());
    auto& input = eng::InputServer::of(w.run.tree);
    // A letter arrives as two kinds of event: the key going down, which outside the field would be
    // a car step, and the text that the field takes in. Both are sent, to show that only the
    // second has an effect.
    input.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_D, true));
    input.parse_input_event(eng::InputEvent::text_input("d"));
    input.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_D, false));
    w.run.step(2);
    EXPECT_EQ(l->kb_text(1), "D");
    EXPECT_EQ(l->slot(1).car, car) << "D is no car step while the field types";
    // Sixteen small letters go in and twelve capitals remain: a to p becomes A to L.
    l->slot(1).kb_field->set_text("abcdefghijklmnop");
    l->slot(1).kb_field->text_changed.emit(l->slot(1).kb_field->text());
    EXPECT_EQ(l->kb_text(1), "ABCDEFGHIJKL");
    w.pad(0, B::RIGHT);
    EXPECT_NE(l->slot(0).car, car) << "controllers keep working";
    w.key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(l->slot(1).kb_open) << "Enter in the field saves";
    EXPECT_EQ(w.game->record().player_names[1], "ABCDEFGHIJKL");
    EXPECT_FALSE(l->slot(1).kb_field->has_focus());
    EXPECT_FALSE(l->slot(1).ready) << "the Enter that closed the field marks nobody ready";
}

TEST_F(LobbyKeyboard, APhonesNameIsGivenToThePhoneAndFollowsItUp) {
    l->leave(1);
    l->join(103);
    l->join(2);
    l->_open_kb(1);
    for (const char* k : {"O", "P", "A"}) l->_kb_press(1, key_of(k));
    // START closes the keyboard and saves from wherever the cursor stands. For a phone the name
    // goes to the remote's list, under its device number 103.
    w.pad(103, B::START);
    EXPECT_EQ(w.remote->names[103], "OPA");
    // With P1 gone the phone moves up from slot 1 to slot 0, and its name must show there without
    // being typed again.
    l->leave(0);
    EXPECT_EQ(l->_slot_of_device(103), 0);
    EXPECT_EQ(l->_slot_name(0), "OPA");
}

TEST_F(LobbyKeyboard, NamesKeepTheRulesAndReadBackFromTheProgressFile) {
    struct Case {
        const char* name;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"quotes", "zeg \"hoi\"", "ZEG \"HOI\""},
        {"backslash", "a\\b\\", "A\\B\\"},
        {"equals and brackets", "x=[y] ;z", "X=[Y] ;Z"},
        {"characters, not bytes", "ééééééééééééé", "ÉÉÉÉÉÉÉÉÉÉÉÉ"},
        {"control characters",
         "a\tb\x01"
         "c\nd",
         "ABCD"},
    };
    for (const Case& c : cases)
        for (int slot : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " in P" + std::to_string(slot + 1));
            l->_open_kb(slot);
            // The text is set in the field in one go and not pressed key by key, so the name rules
            // have to hold when the keyboard closes and saves.
            l->slot(slot).kb_field->set_text(c.typed);
            l->_close_kb(slot, true);
            EXPECT_EQ(w.game->record().player_names[size_t(slot)], c.kept);
            // Both copies in memory are overwritten before loading, so a match afterwards can only
            // have come from the file.
            w.game->record().player_names[size_t(slot)] = "";
            w.game->record().player_name = "SPELER";
            w.game->load_progress();
            EXPECT_EQ(w.game->record().player_names[size_t(slot)], c.kept);
            // P1's name is kept twice, in player_names[0] and in player_name, and both must read
            // back the same.
            if (slot == 0) {
                EXPECT_EQ(w.game->record().player_name, c.kept);
            }
        }
    // The literal is cut after each escape because a hex escape runs on over every hex digit that
    // follows: \x01 directly before b would be read as one longer number.
    w.game->set_player_name(2,
                            "a\x01"
                            "b\x7f"
                            "c\x1b"
                            "d");
    EXPECT_EQ(w.game->record().player_names[2], "ABCD") << "what a phone sends is held to the same rules";
}

}  // namespace
}  // namespace pf::test
