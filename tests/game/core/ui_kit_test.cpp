/*
 * Checks what UiKit builds for the game: translated texts, buttons, banners, labels, meters,
 * icons, car models, a 3D view and a backdrop. Tests that need translation, focus or layout use
 * the Kit fixture, which attaches the kit to a headless tree with a small catalogue. The others
 * call the static makers directly and inspect the result. Most makers hand over a unique_ptr, so a
 * test either keeps the control itself or gives it to the tree and goes on with a plain pointer.
 */
#include "game/core/ui_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.h"
#include "engine/render/lights_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/world_environment.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_texture.h"
#include "game/core/game.h"

using pf::UiKit;
namespace ui = eng::ui;

namespace {

// A tree whose catalogue knows a few English texts, with the kit attached to it.
struct Kit : ::testing::Test {
    eng::HeadlessRunner run;
    ui::UiRoot* root = nullptr;
    void SetUp() override {
        eng::Translation& tr = run.tree.ext<eng::Translation>();
        tr.add("en", "TERUG", "BACK");
        tr.add("en", "VERDER", "CONTINUE");
        tr.set_locale("en");
        // t and t_pad take no tree as argument, so the kit must be attached before they can reach
        // this catalogue.
        UiKit::attach(run.tree);
        root = &run.tree.ext<ui::UiRoot>();
    }
    // Hands the control to the tree and returns a plain pointer, which is good as long as the tree
    // keeps the control. Being in the tree is what lets it take part in focus and layout.
    template <class T>
    T* place(std::unique_ptr<T> c) {
        T* raw = c.get();
        run.tree.root()->add_child(std::move(c));
        return raw;
    }
    // The cast is unchecked, so it fits only buttons whose normal style is a StyleBoxFlat.
    static eng::Color bg(const ui::Button& b) {
        return static_cast<const ui::StyleBoxFlat&>(*b.style_normal).bg_color;
    }
};

}  // namespace

TEST_F(Kit, TPadKeepsLeadingBlanksAndTranslatesTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The blanks are set apart before the lookup, as the catalogue knows TERUG but not the padded
    // text: six blanks and TERUG give six blanks and BACK. A text without an entry, or with blanks
    // only, comes back unchanged.
    for (Case c : {Case{"      TERUG", "      BACK"},
                   {"", ""},
                   {"TERUG", "BACK"},
                   {" VERDER", " CONTINUE"},
                   {"ONBEKEND", "ONBEKEND"},
                   {"   ", "   "}})
        EXPECT_EQ(UiKit::t_pad(c.in), c.out) << '"' << c.in << '"';
    EXPECT_EQ(UiKit::t("TERUG"), "BACK");
    EXPECT_EQ(root->tr("VERDER"), "CONTINUE");  // labels translate when drawn
}

TEST_F(Kit, ButtonTranslatesOnlyTextsThatBeginWithABlank) {
    EXPECT_EQ(UiKit::button("      TERUG")->text(), "      BACK");
    // Without a leading blank the button keeps the key itself.
    EXPECT_EQ(UiKit::button("TERUG")->text(), "TERUG");
}

TEST(KitBox, BorderAndAccentFollowTheirColours) {
    const eng::Color red = eng::Color::hex(0xff0000), blue = eng::Color::hex(0x0000ff);
    struct Case {
        eng::Color border, accent;
        std::array<float, 4> widths;
        eng::Color colour;
    };
    // Index 2 is the side of the accent: 10 wide with an accent, 5 with only a border. The border
    // colour wins when both are given. A colour with alpha 0 counts as none, just like NONE, so
    // the last case has no widths at all.
    const Case cases[] = {
        {red, blue, {5, 5, 10, 5}, red},
        {UiKit::NONE, blue, {0, 0, 10, 0}, blue},
        {red, UiKit::NONE, {5, 5, 5, 5}, red},
        {red.with_alpha(0), blue.with_alpha(0), {0, 0, 0, 0}, eng::Color(0.8f, 0.8f, 0.8f)},
    };
    for (const Case& c : cases) {
        auto s = UiKit::box(pf::COLOR_NAVY, c.border, c.accent);
        EXPECT_EQ(s->border_width, c.widths);
        // Without any border the colour cannot be seen, so it is not compared.
        if (c.widths[2] > 0) {
            EXPECT_EQ(s->border_color, c.colour);
        }
        EXPECT_FLOAT_EQ(s->skew.x, UiKit::SKEW);
        EXPECT_FLOAT_EQ(s->corner_radius[0], 14);
        EXPECT_EQ(s->shadow_offset, eng::Vec2(0, 6));
        EXPECT_EQ(s->content_margin, (std::array<float, 4>{34, 14, 34, 14}));
    }
    EXPECT_FLOAT_EQ(UiKit::box(pf::COLOR_NAVY, UiKit::NONE, UiKit::NONE, 22, 0)->skew.x, 0.0f);
}

TEST_F(Kit, ButtonsHaveTheirMinimumSizes) {
    struct Case {
        // Owning the button makes a Case impossible to copy, hence the plain array and the loop by
        // reference.
        std::unique_ptr<ui::Button> b;
        eng::Vec2 min;
    };
    // The height follows the size: 56 x 1.9 = 106.4. A pad button sets a minimum for its height
    // only.
    Case cases[] = {{UiKit::button("SPELEN"), {520, 98.8f}},
                    {UiKit::button("OPNIEUW", 56, 560), {560, 106.4f}},
                    {UiKit::pad_button("A", eng::Color::hex(0x2fb84a), "KIEZEN"), {0, 76}}};
    for (Case& c : cases) {
        EXPECT_FLOAT_EQ(c.b->custom_minimum_size.x, c.min.x) << c.b->text();
        EXPECT_FLOAT_EQ(c.b->custom_minimum_size.y, c.min.y) << c.b->text();
    }
}

TEST_F(Kit, FocusLooksLikeTheMouseOverIt) {
    // Both buttons share one tree, so focus on the second takes it away from the first and the
    // first must get its old colours back.
    auto* column = place(std::make_unique<ui::VBoxContainer>());
    auto* a = static_cast<ui::Button*>(column->add_child(UiKit::button("VERDER")));
    auto* b = static_cast<ui::Button*>(column->add_child(UiKit::button("MENU")));
    EXPECT_EQ(bg(*a), pf::COLOR_NAVY);
    EXPECT_EQ(a->font_color, pf::COLOR_CREAM);
    a->grab_focus();
    EXPECT_EQ(bg(*a), pf::COLOR_YELLOW);
    EXPECT_EQ(a->font_color, pf::COLOR_NAVY);
    EXPECT_EQ(static_cast<const ui::StyleBoxFlat&>(*a->style_hover).bg_color, pf::COLOR_YELLOW);
    EXPECT_EQ(a->font_hover_color, pf::COLOR_NAVY);
    EXPECT_TRUE(dynamic_cast<ui::StyleBoxEmpty*>(a->style_focus.get())) << "no focus frame over the panel";
    b->grab_focus();
    EXPECT_EQ(bg(*a), pf::COLOR_NAVY);
    EXPECT_EQ(a->font_color, pf::COLOR_CREAM);
    EXPECT_EQ(bg(*b), pf::COLOR_YELLOW);
    // Pressed is the yellow of the focus look darkened to 85 percent, so a press still shows on a
    // button that is already yellow.
    const eng::Color pressed = static_cast<const ui::StyleBoxFlat&>(*a->style_pressed).bg_color;
    EXPECT_NEAR(pressed.r, pf::COLOR_YELLOW.r * 0.85f, 1e-6);
}

TEST_F(Kit, MouseOverAButtonTakesFocusButNeverAPadButton) {
    auto* column = place(std::make_unique<ui::VBoxContainer>());
    auto* menu = static_cast<ui::Button*>(column->add_child(UiKit::button("MENU")));
    auto* pad = static_cast<ui::Button*>(
        column->add_child(UiKit::pad_button("B", eng::Color::hex(0xe53935), "TERUG")));
    // Rectangles are filled in by layout; without it the centres below would not point at the
    // buttons.
    root->layout();
    const eng::Vec2 over_pad = pad->global_rect().center();
    root->handle_event(eng::InputEvent::mouse_motion(over_pad, eng::Vec2(1, 0)));
    EXPECT_FALSE(pad->has_focus());
    // Asking for focus directly must fail as well, not just focus by mouse.
    pad->grab_focus();
    EXPECT_FALSE(pad->has_focus());
    root->handle_event(eng::InputEvent::mouse_motion(menu->global_rect().center(), eng::Vec2(0, -1)));
    EXPECT_TRUE(menu->has_focus());
    // The text was given as TERUG: pad_button puts six blanks before it, and the word after them
    // is translated.
    EXPECT_EQ(pad->text(), "      BACK");
    ASSERT_TRUE(pad->find_child("Badge"));
    auto* badge = static_cast<ui::Label*>(pad->find_child("BadgeText"));
    EXPECT_EQ(badge->font_size, 32);
    EXPECT_EQ(badge->font, UiKit::font());
}

TEST_F(Kit, BannerHoldsItsTextFirstAndTheAccentSecond) {
    auto plain = UiKit::banner("PAUZE", 90);
    auto with_accent = UiKit::banner("RONDE 2", 64, "VAN 5");
    // Collects the labels at any depth in the order of the walk, on which the index checks below
    // rely.
    auto labels = [](ui::Control& c) {
        std::vector<ui::Label*> out;
        c.visit_descendants(true, [&](eng::Node* n) {
            if (auto* l = dynamic_cast<ui::Label*>(n)) out.push_back(l);
            return true;
        });
        return out;
    };
    ASSERT_EQ(labels(*plain).size(), 1u);
    auto two = labels(*with_accent);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->text(), "RONDE 2");
    EXPECT_EQ(two[1]->font_color, pf::COLOR_YELLOW);
    // banner_label finds the main text, not the accent, so that text has to stay the first label.
    EXPECT_EQ(UiKit::banner_label(*with_accent), two[0]);
    EXPECT_EQ(plain->mouse_filter, ui::MouseFilter::Ignore);
}

TEST_F(Kit, LabelIsItalicWithShadowAndOptionalOutline) {
    auto l = UiKit::label("GO!", 120, pf::COLOR_YELLOW, 24);
    EXPECT_EQ(l->font, UiKit::font_italic());
    EXPECT_EQ(l->outline_size, 24);
    EXPECT_EQ(l->outline_color, pf::COLOR_NAVY_DARK);
    EXPECT_EQ(l->shadow_offset, eng::Vec2(0, 4));
    EXPECT_FLOAT_EQ(l->shadow_color.a, 0.35f);
    EXPECT_EQ(l->mouse_filter, ui::MouseFilter::Ignore);
    EXPECT_EQ(UiKit::label("X")->outline_size, 0);
}

// Shrinking a text to a width works for the game font and for the system font that stands in for it.
TEST_F(Kit, FitSizeShrinksATextOnlyAsFarAsItMust) {
    auto system = ui::Font::load_system();
    ASSERT_TRUE(system);
    // The system font is slanted by the same SKEW, so one width formula serves both fonts.
    for (const auto& font : {UiKit::font_italic(), system->slanted(UiKit::SKEW)}) {
        ASSERT_TRUE(font);
        auto* l = place(UiKit::label("SPRINKHAAN WINT DE RONDE!", 120, pf::COLOR_YELLOW, 24));
        l->font = font;
        // The drawn width is more than the text: the outline of 24 adds 48 over both sides, and
        // the lean pushes the top of the letters out by SKEW times the ascent. fit_size has to
        // count the same parts, or a fitted text would stick out.
        auto width = [&](int size) {
            return font->string_width(l->displayed_text(), size) + 48.0f + UiKit::SKEW * font->ascent(size);
        };
        EXPECT_EQ(UiKit::fit_size(*l, 120, width(120) + 1.0f), 120) << "a text that fits keeps its size";
        for (float room : {1232.0f, 796.0f, 300.0f}) {
            const int s = UiKit::fit_size(*l, 120, room);
            EXPECT_LT(s, 120);
            EXPECT_LE(width(s), room) << room;
            // Together with the check above this pins s as the largest size that fits: s fits and
            // s + 1 does not.
            EXPECT_GT(width(s + 1), room) << "no larger size fits " << room;
        }
        // At this floor the text may still be wider than the room.
        EXPECT_EQ(UiKit::fit_size(*l, 120, 10.0f), 8) << "never below 8";
        EXPECT_EQ(UiKit::fit_size(*l, 120, 0.0f), 8);
        l->set_text("TERUG\nVERDER EN VERDER");  // the widest line counts, translated as drawn
        // The catalogue has no entry for the whole two-line text, so it is drawn as written, and
        // the longer second line decides the size.
        const int s = UiKit::fit_size(*l, 120, 800.0f);
        EXPECT_LE(font->string_width("VERDER EN VERDER", s) + 48.0f + UiKit::SKEW * font->ascent(s), 800.0f);
    }
}

TEST(KitFonts, AreMadeOnceAndTheItalicLeans) {
    auto f = UiKit::font();
    ASSERT_TRUE(f);
    // Comparing the pointers shows that both calls share one font object.
    EXPECT_EQ(UiKit::font(), f);
    EXPECT_EQ(UiKit::font_italic(), UiKit::font_italic());
    EXPECT_FLOAT_EQ(UiKit::font_italic()->skew(), UiKit::SKEW);
}

TEST(KitMeters, BlocksFillByValue) {
    struct Case {
        double value;
        std::array<float, 5> fills;
    };
    // Block i shows the part of the value above i, held between 0 and 1. For 2.5, block 2 gets 2.5
    // - 2 = 0.5 and block 3 gets 0. Values below 0 or above 5 give an empty or a full meter.
    for (Case c : {Case{0, {0, 0, 0, 0, 0}},
                   {5, {1, 1, 1, 1, 1}},
                   {2.5, {1, 1, 0.5f, 0, 0}},
                   {-1, {0, 0, 0, 0, 0}},
                   {7, {1, 1, 1, 1, 1}}})
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(UiKit::block_fill(c.value, i), c.fills[size_t(i)]) << c.value;
    auto meter = UiKit::blocks(2.5);
    EXPECT_EQ(meter->custom_minimum_size, eng::Vec2(5 * 54, 34));
    ui::Control* same = meter.get();
    // The meter is updated in place, and its new value can be read back from the "value" meta.
    UiKit::set_blocks(*meter, 4.0);
    EXPECT_EQ(meter.get(), same);
    EXPECT_DOUBLE_EQ(meter->get_meta("value").as_real(), 4.0);
}

TEST(KitIcons, StarRowsAndStarsRelight) {
    // Reads the "filled" mark of each star from left to right. A count above the total lights the
    // whole row and adds no extra stars: 5 of 3 gives three.
    auto row_of = [](int count, int total) {
        std::vector<bool> filled;
        auto row = UiKit::star_row(count, 40, total);
        for (auto& child : row->children()) filled.push_back(child->get_meta("filled").truthy());
        return filled;
    };
    EXPECT_EQ(row_of(2, 3), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(row_of(5, 3), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(UiKit::star_row(1)->children().size(), 3u);
    EXPECT_EQ(static_cast<ui::HBoxContainer*>(UiKit::star_row(1, 40).get())->separation, 4.0f);
}

TEST(KitIcons, DrawnIconsHaveTheirSize) {
    EXPECT_EQ(UiKit::lock_icon()->custom_minimum_size, eng::Vec2(64));
    EXPECT_EQ(UiKit::check_icon(false, 40)->custom_minimum_size, eng::Vec2(40));
    // The checker is wider than high: 30 x 1.3 = 39.
    EXPECT_EQ(UiKit::checker(30)->custom_minimum_size, eng::Vec2(39, 30));
}

TEST(KitProgress, UnlockProgressCountsTheRule) {
    pf::Game game;
    // More than the 15 the schoolbus asks for, so the count must stop at its goal and give 15 of
    // 15, not 20 of 15.
    game.record().stats["knockouts"] = 20;
    game.record().tables_won = {"kitchen", "desk"};
    // Cars are picked by their place in CARS, so a change in the order of that table changes which
    // rule is checked here.
    EXPECT_EQ(UiKit::unlock_progress(pf::CARS[0], game.record()),
              (std::pair<int, int>{0, 0}));  // rally: no rule
    EXPECT_EQ(UiKit::unlock_progress(pf::CARS[5], game.record()),
              (std::pair<int, int>{15, 15}));  // schoolbus: 15 knockouts
    EXPECT_EQ(UiKit::unlock_progress(pf::CARS[7], game.record()),
              (std::pair<int, int>{2, 3}));  // tractor: 3 tables
    // A record without the entry must count as 0, as one that has no such stat yet would.
    game.record().stats.erase("matches");
    EXPECT_EQ(UiKit::unlock_progress(pf::CARS[6], game.record()),
              (std::pair<int, int>{0, 10}));  // icecream: missing stat
}

TEST(Kit3D, LightingIsAddedOnlyWithoutAnEnvironment) {
    eng::Node3D root;
    UiKit::ensure_lighting(root);
    ASSERT_EQ(root.child_count(), 2);
    EXPECT_TRUE(dynamic_cast<eng::WorldEnvironment*>(root.child(0)));
    auto* sun = dynamic_cast<eng::DirectionalLight3D*>(root.child(1));
    ASSERT_TRUE(sun);
    // A light shines along its negative z axis, so the third basis column is turned around. The
    // result points steeply down, with y at -0.82.
    const eng::Vec3 dir = -sun->global_transform().basis[2];
    EXPECT_NEAR(dir.x, 0.33f, 0.01f);
    EXPECT_NEAR(dir.y, -0.82f, 0.01f);
    EXPECT_NEAR(dir.z, -0.47f, 0.01f);

    eng::Node3D other;
    // The environment sits two levels down, so the search has to look deeper than the direct
    // children. The count staying at 1 shows that neither an environment nor a sun was added.
    other.add<eng::Node3D>()->add<eng::WorldEnvironment>();
    UiKit::ensure_lighting(other);
    EXPECT_EQ(other.child_count(), 1);
}

TEST(Kit3D, FallbackCarTakesTheCatalogueColour) {
    // Parts are found by their index in the car, so the order in which the fallback model adds
    // them matters: 0 has the catalogue colour, 1 is the cab and 2 is dark.
    auto albedo = [](eng::Node3D& car, int i) {
        return static_cast<eng::MeshInstance3D*>(car.child(i))->active_material(0)->albedo;
    };
    pf::Game game;
    auto van = UiKit::car_model_custom("van", game.record());
    ASSERT_EQ(van->child_count(), 6);
    EXPECT_EQ(albedo(*van, 0), pf::CARS[3].color);
    const eng::Color cab = albedo(*van, 1);
    // The cab is the body colour moved 15 percent towards white: a blue of 0.4 would become 0.4 +
    // 0.6 x 0.15 = 0.49.
    EXPECT_NEAR(cab.b, pf::CARS[3].color.b + (1 - pf::CARS[3].color.b) * 0.15f, 1e-5);
    EXPECT_EQ(albedo(*van, 2), eng::Color::hex(0x1d1d22));
    // An unknown id gives a car in the colour of the first catalogue entry instead of no model.
    auto unknown = UiKit::car_model("ufo");
    EXPECT_EQ(albedo(*unknown, 0), pf::CARS[0].color);
    EXPECT_FLOAT_EQ(UiKit::_mat(pf::COLOR_CYAN)->roughness, 0.6f);
}

TEST(Kit3D, LookFacesTheTarget) {
    const eng::Transform t = UiKit::look(eng::Vec3(0, 4, 6), eng::Vec3(0, 0, 0));
    // Forward is the negative z axis here too. A direction alone leaves the roll open, so the y of
    // the up axis is checked as well, to be sure the view is not upside down.
    const eng::Vec3 forward = -t.basis[2];
    const eng::Vec3 want = glm::normalize(eng::Vec3(0, -4, -6));
    EXPECT_NEAR(glm::distance(forward, want), 0.0f, 1e-5);
    EXPECT_GT(t.basis[1].y, 0.0f);
    EXPECT_EQ(t.origin, eng::Vec3(0, 4, 6));
}

TEST(Kit3D, ViewportFillsItsParentWithItsOwnWorld) {
    ui::Control parent;
    // The pointer is borrowed: the parent owns the holder, and the holder owns the view.
    eng::SubViewport* view = UiKit::viewport_3d(parent);
    ASSERT_TRUE(view);
    ASSERT_EQ(parent.child_count(), 1);
    auto* holder = static_cast<ui::Control*>(parent.child(0));
    // Anchors from 0 to 1 on both axes stretch the holder over the whole parent, whatever its
    // size.
    EXPECT_EQ(holder->anchor, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(holder->mouse_filter, ui::MouseFilter::Ignore);
    EXPECT_EQ(view->parent(), holder);
    EXPECT_EQ(view->view().msaa, 2);
    EXPECT_EQ(view->view().update, eng::ViewportUpdate::Always);
}

TEST(KitBackdrop, WarmGradientFromTopLeftDownward) {
    auto b = UiKit::backdrop();
    ASSERT_TRUE(b->texture);
    const auto& px = b->texture->pixels();
    const int w = b->texture->width(), h = b->texture->height();
    // Pixels lie row by row from the top, four bytes each, so at(x, y)[0] is red and [1] is green.
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + size_t(x)) * 4]; };
    EXPECT_NEAR(at(0, 0)[0], 0xf6, 3);          // f6c27a at the top left
    EXPECT_NEAR(at(w - 1, h - 1)[1], 0x78, 3);  // c9783a at the bottom right
    // Green falls from 0xc2 to 0x78 across the gradient, so less of it at the bottom left shows
    // that the colour changes on the way down and not only to the right.
    EXPECT_GT(at(0, 0)[1], at(0, h - 1)[1]);    // mostly downward
    EXPECT_EQ(b->mouse_filter, ui::MouseFilter::Ignore);
}
