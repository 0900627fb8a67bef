// The name entry: the filter on typing and on-screen keys, saving, skipping, and the key block and
// focus on desktop, web and phone.
#include "game/screens/name_entry.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_setup.h"
#include "game/screens/name_filter.h"

namespace pf {
namespace {

// Holds the values and callbacks a name entry screen is linked to and records what the screen does
// with them: how often it saves and clicks, which screens it asks for, and when it wants the
// system keyboard shown or hidden. Call open() before anything that uses screen, since the pointer
// is null until then and belongs to the tree afterwards.
struct NameBox {
    std::string player_name = "SPELER";
    bool name_asked = false;
    std::string name_return = "main_menu";
    int saves = 0, clicks = 0;
    std::vector<std::string> gone;
    std::vector<bool> keyboard;  // show / hide requests
    NameEntry* screen = nullptr;
    eng::SceneTree tree;  // last: its nodes call back into the fields above while it ends

    // Defaults to desktop without a controller. Values such as player_name and name_return are set
    // before this call, because the screen is built and entered inside it.
    void open(bool web = false, bool pad = false) {
        eng::ui::UiRoot& ui = eng::ui::install_ui(tree);
        // Set before the screen is opened, so that a request made as the field first takes focus
        // is recorded too.
        ui.virtual_keyboard = [this](bool show, eng::ui::Rect2) { keyboard.push_back(show); };
        tree.register_screen("name_entry", [this, web, pad] {
            NameEntry::Links links{player_name,          name_asked,
                                   name_return,          [this] { ++saves; },
                                   [this] { ++clicks; }, [this](const std::string& s) { gone.push_back(s); }};
            links.web = web;
            links.pad_connected = pad;
            return std::make_unique<NameEntry>(std::move(links));
        });
        tree.change_screen("name_entry");
        // This frame of zero length completes the change of screen, so the pointer can be fetched
        // after it. The normal frame that follows gives the new screen one step before the test
        // looks at it.
        tree.advance(0.0);
        screen = dynamic_cast<NameEntry*>(tree.current_screen());
        tree.advance(1.0 / 60);
    }
    eng::ui::LineEdit& field() { return *screen->field(); }
    // Runs one frame after the event, so a test can read the result as soon as this returns.
    void feed(eng::InputEvent ev) {
        eng::InputServer::of(tree).parse_input_event(std::move(ev));
        tree.advance(1.0 / 60);
    }
    // Sends the whole text as one event, so a long string arrives at once, as pasted text does,
    // and not letter by letter.
    void type(const std::string& text) { feed(eng::InputEvent::text_input(text)); }
    eng::ui::Control* focus() { return tree.ext<eng::ui::UiRoot>().focus_owner(); }
};

// Calls the filter without a screen. Characters that are not allowed are dropped and not replaced:
// "çü" becomes "Ü", and "ñß€" leaves nothing at all. The twenty letters are cut to the first
// twelve.
TEST(NameFilterTest, UpperCaseAllowedCharactersAndLength) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"anna", "ANNA"},
        {"é", "É"},
        {"hé!?", "HÉ"},
        {"jan-piet 2", "JAN-PIET 2"},
        {"abcdefghijklmnopqrst", "ABCDEFGHIJKL"},
        {"ñß€", ""},
        {"çü", "Ü"},
    };
    for (const Case& c : cases) EXPECT_EQ(filter_name(c.in), c.out) << c.in;
}

TEST(NameEntryTest, TypingIsFilteredAtOnce) {
    NameBox box;
    box.open();
    ASSERT_EQ(box.screen->name(), "NameEntry");
    EXPECT_EQ(box.field().text(), "");  // "SPELER" is no name
    EXPECT_EQ(box.field().placeholder_text, "JOUW NAAM");
    box.type("é");
    EXPECT_EQ(box.field().text(), "É");
    // A refused character must leave the text before it untouched, not clear the field or put
    // something else in its place.
    box.type("!");
    EXPECT_EQ(box.field().text(), "É");
    box.field().clear();
    box.type("abcdefghijklmnopqrst");  // pasted
    EXPECT_EQ(box.field().text(), "ABCDEFGHIJKL");
}

TEST(NameEntryTest, OnScreenKeys) {
    NameBox box;
    box.player_name = "ANNA";
    // The web flag alone brings up the on-screen keys, without a controller.
    box.open(true);
    ASSERT_TRUE(box.screen->has_keys());
    EXPECT_EQ(box.field().text(), "ANNA");
    box.field().set_caret_column(1);
    box.screen->press_key("B");
    EXPECT_EQ(box.field().text(), "ANNAB");  // at the end, though the caret stands after the first letter
    box.screen->press_key("SPATIE");
    box.screen->press_key("7");
    EXPECT_EQ(box.field().text(), "ANNAB 7");
    // "ANNAB 7" has seven characters, so the first five presses fill the field to twelve and the
    // other five do nothing.
    for (int i = 0; i < 10; ++i) box.screen->press_key("X");
    EXPECT_EQ(box.field().text(), "ANNAB 7XXXXX");  // the thirteenth key is ignored
    // This goes through the button's own signal, while the other keys here call press_key()
    // directly, so the connection of the button is covered as well.
    box.screen->key("WIS")->pressed.emit();
    EXPECT_EQ(box.field().text(), "ANNAB 7XXXX");
    box.field().clear();
    // Deleting from an empty field is allowed and leaves it empty.
    box.screen->press_key("WIS");
    EXPECT_EQ(box.field().text(), "");
}

// The three cases differ only in what is stored. A blank name still counts as an answer:
// name_asked becomes true, the screen saves once and it leaves for name_return, just as with a
// real name.
TEST(NameEntryTest, SavingTrimsAndABlankNameKeepsTheOldOne) {
    struct Case {
        const char* name;
        const char* typed;
        const char* stored;
    };
    // The first case passes through both steps: typing turns "  bo  " into upper case, and saving
    // cuts the blanks at both ends, which gives "BO". The other two have nothing left after
    // trimming, so "ANNA" stays.
    const Case cases[] = {{"trimmed", "  bo  ", "BO"}, {"only blanks", "   ", "ANNA"}, {"empty", "", "ANNA"}};
    for (const Case& c : cases) {
        // A new box per case, so that saves, clicks and gone count from zero.
        NameBox box;
        box.player_name = "ANNA";
        box.open();
        box.field().clear();
        box.type(c.typed);
        box.screen->save_button()->pressed.emit();
        EXPECT_EQ(box.player_name, c.stored) << c.name;
        EXPECT_TRUE(box.name_asked) << c.name;
        EXPECT_EQ(box.saves, 1) << c.name;
        EXPECT_EQ(box.clicks, 1) << c.name;
        EXPECT_EQ(box.gone, std::vector<std::string>{"main_menu"}) << c.name;
    }
}

TEST(NameEntryTest, EnterSavesAndTheBackActionSkipsEvenWhileTyping) {
    NameBox enter;
    enter.open();
    enter.type("kim");
    enter.feed(eng::InputEvent::key(SDL_SCANCODE_RETURN, true));
    EXPECT_EQ(enter.player_name, "KIM");
    EXPECT_EQ(enter.gone.size(), 1u);

    NameBox back;
    // Differs from the default, so the check on gone below shows that skipping follows name_return
    // and does not simply go to the main menu.
    back.name_return = "settings_place";
    back.open();
    back.type("kim");
    // Without focus in the field the test would not show that Escape gets through while text is
    // being typed, so it stops here if that fails.
    ASSERT_EQ(back.focus(), back.screen->field());
    back.feed(eng::InputEvent::key(SDL_SCANCODE_ESCAPE, true));
    EXPECT_EQ(back.player_name, "SPELER");  // nothing typed is stored
    EXPECT_TRUE(back.name_asked);
    // Skipping saves once as well, with name_asked now true. It plays no click, unlike the save
    // button.
    EXPECT_EQ(back.saves, 1);
    EXPECT_EQ(back.clicks, 0);
    EXPECT_EQ(back.gone, std::vector<std::string>{"settings_place"});
    ASSERT_FALSE(back.keyboard.empty());
    EXPECT_FALSE(back.keyboard.back());  // the system keyboard is put away
}

// The on-screen keys appear on the web or with a controller, the first focus goes to "A" only with
// a controller, and the system keyboard is enabled only off the web. So a desktop with a
// controller has both the key block and the system keyboard.
TEST(NameEntryTest, KeyBlockAndFocusByDevice) {
    struct Case {
        const char* name;
        bool web, pad;
        bool keys;
        bool key_focus;
        bool system_keyboard;
    };
    const Case cases[] = {
        {"desktop without a controller", false, false, false, false, true},
        {"desktop with a controller", false, true, true, true, true},
        {"web without a controller", true, false, true, false, false},
        {"web with a controller", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        NameBox box;
        box.open(c.web, c.pad);
        EXPECT_EQ(box.screen->has_keys(), c.keys) << c.name;
        if (c.key_focus)
            EXPECT_EQ(box.focus(), box.screen->key("A")) << c.name;
        else
            EXPECT_EQ(box.focus(), box.screen->field()) << c.name;
        EXPECT_EQ(box.field().virtual_keyboard_enabled, c.system_keyboard) << c.name;
        // A phone opens its keyboard with the screen, because the field has focus at once.
        if (!c.key_focus && c.system_keyboard) {
            ASSERT_FALSE(box.keyboard.empty()) << c.name;
            EXPECT_TRUE(box.keyboard.front()) << c.name;
        }
    }
}

TEST(NameEntryTest, FocusMovesBetweenKeyRowsByColumn) {
    NameBox box;
    box.open(false, true);
    const auto& k = box.screen->keys();
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[3].size(), 9u);
    EXPECT_EQ(box.field().focus_neighbor(eng::ui::SIDE_BOTTOM), k[0][0]);
    // The last row has nine keys, so column 9 of the row above has no key under it and goes to the
    // last one, index 8. The way up keeps its own column: from index 8 it leads to k[2][8], not
    // back to k[2][9].
    EXPECT_EQ(k[2][9]->focus_neighbor(eng::ui::SIDE_BOTTOM), k[3][8]);  // "3" down to "WIS"
    EXPECT_EQ(k[3][8]->focus_neighbor(eng::ui::SIDE_TOP), k[2][8]);
    EXPECT_EQ(k[1][4]->focus_neighbor(eng::ui::SIDE_TOP), k[0][4]);

    NameBox plain;
    plain.open();
    // Without the key block the field and the buttons are linked directly, so the focus does not
    // need rows that are not there.
    EXPECT_EQ(plain.field().focus_neighbor(eng::ui::SIDE_BOTTOM), plain.screen->save_button());
    EXPECT_EQ(plain.screen->skip_button()->focus_neighbor(eng::ui::SIDE_TOP), plain.screen->field());
}

}  // namespace
}  // namespace pf
