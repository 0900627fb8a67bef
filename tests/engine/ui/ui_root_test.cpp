/*
 * Checks how the interface root turns a tree of controls into one picture and how events reach it.
 * compose() brings the layout up to date and joins the controls' draw lists in drawing order,
 * reusing a list until something asks for a redraw. build_batches() splits the result by texture
 * for a renderer. The tests read colours at fixed vertex positions, which works because a
 * ColorRect adds exactly four vertices.
 */
#include "engine/ui/ui_root.h"

#include "engine/input/input_server.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_setup.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

TEST_F(UiFixture, LayersDrawInIndexOrderThenTreeOrder) {
    // The layers are added in an order that differs from their indices, so tree order alone would
    // fail. Drawn as -1, 0, 5, their rects begin at vertices 0, 4 and 8.
    auto* high = root->add<CanvasLayer>("High", 5);
    high->add<ColorRect>(Color(1, 0, 0))->offset = {0, 0, 10, 10};
    auto* low = root->add<CanvasLayer>("Low", -1);
    low->add<ColorRect>(Color(0, 1, 0))->offset = {0, 0, 10, 10};
    root->add<ColorRect>(Color(0, 0, 1))->offset = {0, 0, 10, 10};  // layer 0
    DrawList all = ui.compose();
    ASSERT_EQ(all.vertices.size(), 12u);
    EXPECT_EQ(all.vertices[0].color, Color(0, 1, 0));
    EXPECT_EQ(all.vertices[4].color, Color(0, 0, 1));
    EXPECT_EQ(all.vertices[8].color, Color(1, 0, 0));
    high->visible = false;
    EXPECT_EQ(ui.compose().vertices.size(), 8u);
}

TEST_F(UiFixture, ModulateReachesChildrenSelfModulateOnlyTheControl) {
    auto* parent = root->add<ColorRect>(Color(1, 1, 1));
    parent->offset = {0, 0, 10, 10};
    // The parent's white is multiplied by both colours and becomes red at half alpha. The child
    // takes over only modulate and stays white at half alpha.
    parent->modulate = Color(1, 1, 1, 0.5f);
    parent->self_modulate = Color(1, 0, 0, 1);
    auto* child = parent->add<ColorRect>(Color(1, 1, 1));
    child->offset = {0, 0, 5, 5};
    DrawList all = ui.compose();
    ASSERT_EQ(all.vertices.size(), 8u);
    EXPECT_EQ(all.vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(all.vertices[4].color, Color(1, 1, 1, 0.5f));
    parent->visible = false;
    EXPECT_TRUE(ui.compose().empty()) << "hiding a control hides what is inside it";
}

TEST_F(UiFixture, CanvasAndLayerTransformsMoveEverything) {
    auto* layer = root->add<CanvasLayer>("L", 1);
    layer->offset = {100, 0};
    layer->add<ColorRect>()->offset = {0, 0, 10, 10};
    ui.canvas_scale = {0.9f, 0.9f};
    ui.canvas_offset = {40, 20};
    Rect2 b = ui.compose().bounds();
    // The layer's offset is applied first and then scaled by the canvas: 40 + 0.9 x 100 = 130. The
    // other order would give 140.
    EXPECT_NEAR(b.position.x, 40 + 0.9f * 100, 1e-3f);
    EXPECT_NEAR(b.position.y, 20, 1e-3f);
    EXPECT_NEAR(b.size.x, 9, 1e-3f);
}

TEST_F(UiFixture, RedrawHappensOnlyWhenAsked) {
    int draws = 0;
    auto* c = root->add<Control>();
    c->offset = {0, 0, 10, 10};
    c->on_draw = [&](Control& self) {
        ++draws;
        self.draw_circle(Vec2(5), 4, Color(1, 1, 1));
    };
    // The second compose finds nothing changed and reuses the draw list, so on_draw has run once.
    ui.compose();
    ui.compose();
    EXPECT_EQ(draws, 1);
    c->queue_redraw();
    ui.compose();
    EXPECT_EQ(draws, 2);
    c->offset = {0, 0, 20, 10};  // a new size redraws too
    ui.compose();
    EXPECT_EQ(draws, 3);
}

TEST_F(UiFixture, AssigningALookFieldRedrawsWithoutBeingAsked) {
    if (!ui.default_font()) GTEST_SKIP() << "no system font installed";
    auto* rect = root->add<ColorRect>(Color(1, 0, 0));
    rect->offset = {0, 0, 10, 10};
    auto* label = root->add<Label>("JA");
    label->offset = {0, 20, 100, 40};
    auto* button = root->add<Button>("OK");
    button->offset = {0, 50, 100, 90};
    // This first compose fills the draw lists, so the new colours below can only show if the
    // assignments themselves cause a redraw.
    ui.compose();
    rect->color = Color(0, 1, 0);
    label->font_color = Color(0, 0, 1);
    auto flat = std::make_shared<StyleBoxFlat>();
    // The colour is set before the box is handed over, so the test covers assigning a style and
    // not editing one that is already in use.
    flat->bg_color = Color(1, 1, 0);
    button->style_normal = flat;
    ui.compose();
    EXPECT_EQ(rect->updated_draw_list().vertices[0].color, Color(0, 1, 0));
    EXPECT_EQ(label->updated_draw_list().vertices.back().color, Color(0, 0, 1));
    bool yellow = false;
    // The button's list can hold its text as well as its box, so the colour is looked for among
    // all vertices.
    for (const auto& v : button->updated_draw_list().vertices) yellow = yellow || v.color == Color(1, 1, 0);
    EXPECT_TRUE(yellow);
    // A new language shows at the next frame, also without a redraw request.
    const size_t before = label->updated_draw_list().vertices.size();
    // "YES" has one glyph more than "JA", so a larger vertex count shows that the new text was
    // drawn.
    ui.translate = [](const std::string& t) { return t == "JA" ? std::string("YES") : t; };
    ui.compose();
    EXPECT_GT(label->updated_draw_list().vertices.size(), before);
}

TEST_F(UiFixture, BatchesUploadFontPagesOnceAndSplitByTexture) {
    if (!ui.default_font()) GTEST_SKIP() << "no system font installed";
    root->add<ColorRect>()->offset = {0, 0, 10, 10};
    root->add<Label>("Hallo")->offset = {0, 20, 100, 40};
    NullRenderer renderer;
    auto batches = ui.build_batches(&renderer);
    // The plain rect needs no texture and gets 0, while the text needs a font page, so the two
    // cannot share a batch.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, 0u);
    EXPECT_NE(batches[1].texture, 0u);
    // Indices count from the start of their own batch's vertices, not from the start of the whole
    // picture.
    for (const auto& b : batches)
        for (uint32_t i : b.indices) ASSERT_LT(i, b.vertices.size());
    auto again = ui.build_batches(&renderer);
    EXPECT_EQ(again[1].texture, batches[1].texture) << "the page is not uploaded again while unchanged";
}

TEST_F(UiFixture, InstalledInterfaceTakesEventsFromTheInputPipeline) {
    UiRoot& installed = install_ui(runner.tree);
    EXPECT_EQ(&installed, &ui);
    EXPECT_EQ(&install_ui(runner.tree), &ui) << "installing twice hooks in once";
    auto* button = root->add<Button>("OK");
    button->offset = {0, 0, 100, 50};
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    layout();
    // A key press goes to the control with focus, so without this the button would not see RETURN.
    button->grab_focus();
    InputServer& input = InputServer::of(runner.tree);
    input.parse_input_event(InputEvent::key(scancode::RETURN, true));
    // The event goes in through the input server instead of the fixture's key(), and the queue is
    // flushed before the count is read. Exactly one press also shows that the second install did
    // not hook in again.
    input.flush();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace eng::ui
