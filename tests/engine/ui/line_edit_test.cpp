/*
 * Drives a text field with focus changes, typed text and key presses, and checks its text, its
 * caret and what it reports. The fixture's handlers append each signal and each on-screen keyboard
 * request to a vector, so a test can check their order as well as their absence. Typing only
 * reaches a field that has focus, so tests that type call grab_focus() first.
 */
#include "engine/ui/line_edit.h"

#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

class TextField : public UiFixture {
  protected:
    LineEdit* field = nullptr;
    std::vector<std::string> changes, submits;
    std::vector<bool> keyboard;

    void SetUp() override {
        UiFixture::SetUp();
        field = root->add<LineEdit>();
        field->offset = {10, 10, 310, 50};
        field->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        field->text_submitted.connect([this](const std::string& t) { submits.push_back(t); });
        ui.virtual_keyboard = [this](bool show, Rect2) { keyboard.push_back(show); };
        layout();
    }
};

struct LimitCase {
    const char* name;
    int max_length;
    // Each string is sent as one text event, so a longer string acts like a paste.
    std::vector<std::string> typed;
    std::string expected;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFieldLimit : public TextField, public testing::WithParamInterface<LimitCase> {};

TEST_P(TextFieldLimit, CountsCharactersNotBytes) {
    field->max_length = GetParam().max_length;
    field->grab_focus();
    for (const auto& t : GetParam().typed) type(t);
    EXPECT_EQ(field->text(), GetParam().expected);
    EXPECT_LE(field->length(), static_cast<size_t>(GetParam().max_length));
}

// The limit is applied to what is left of an event: with room for 5, "ab" leaves 3 and "cdefgh" is
// cut to "cde". An accented letter counts as one although it takes two bytes, and each invalid
// byte becomes one U+FFFD, which takes three bytes but also counts as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldLimit,
    testing::Values(
        LimitCase{"ascii", 3, {"a", "b", "c", "d"}, "abc"},
        LimitCase{
            "accented_two_bytes_each", 3, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, "\xC3\xA9\xC3\xA9\xC3\xA9"},
        LimitCase{"emoji_four_bytes", 2, {"\xF0\x9F\x98\x80", "x", "y"}, "\xF0\x9F\x98\x80x"},
        LimitCase{"paste_cut_to_room", 5, {"ab", "cdefgh"}, "abcde"},
        LimitCase{"invalid_bytes_count_as_one_each", 2, {"\xFF\xFE\xFD"}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        LimitCase{"control_characters_dropped",
                  10,
                  {"a\tb\x01"
                   "c"},
                  "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextField, EditingKeysMoveTheCaretAndDelete) {
    field->grab_focus();
    type("HALLO");
    EXPECT_EQ(field->caret_column(), 5u);
    // Two steps left from column 5 put the caret at column 3, between the two Ls, so BACKSPACE
    // removes the first L. DELETE at the start then takes the H after the caret.
    key(scancode::LEFT);
    key(scancode::LEFT);
    key(scancode::BACKSPACE);
    EXPECT_EQ(field->text(), "HALO");
    key(scancode::HOME);
    key(scancode::DELETE);
    EXPECT_EQ(field->text(), "ALO");
    key(scancode::END);
    type("!");
    EXPECT_EQ(field->text(), "ALO!");
    key(scancode::HOME);
    key(scancode::BACKSPACE);  // nothing before the caret
    EXPECT_EQ(field->text(), "ALO!");
    EXPECT_EQ(changes.back(), "ALO!");
}

TEST_F(TextField, EnterSubmitsAndUpDownStillNavigate) {
    field->grab_focus();
    type("NAAM");
    EXPECT_TRUE(key(scancode::RETURN));
    EXPECT_EQ(submits, std::vector<std::string>{"NAAM"});
    auto* other = root->add<LineEdit>();
    other->offset = {10, 100, 310, 140};
    // The second field lies below the first, its top at 100 against a bottom at 50, and layout
    // gives it that place before DOWN is sent.
    layout();
    key(scancode::DOWN);
    EXPECT_TRUE(other->has_focus());
}

TEST_F(TextField, SetTextIsCutToTheLimitWithoutSignal) {
    // The field is still empty here, so the limit first matters in set_text. set_max_length below
    // also cuts text that is already there.
    field->max_length = 4;
    field->set_text("ABCDEFG");
    EXPECT_EQ(field->text(), "ABCD");
    // This is checked before set_max_length, so the test makes no statement about whether
    // shortening the limit sends a signal.
    EXPECT_TRUE(changes.empty());
    field->set_max_length(2);
    EXPECT_EQ(field->text(), "AB");
}

TEST_F(TextField, AsksForTheOnScreenKeyboardWhileFocused) {
    field->grab_focus();
    field->release_focus();
    field->virtual_keyboard_enabled = false;
    field->grab_focus();
    // The first focus asks for the keyboard and the release hides it; the second focus adds no
    // entry because the field has it switched off.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

TEST_F(TextField, IgnoresTypingWithoutFocus) {
    type("x");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace eng::ui
