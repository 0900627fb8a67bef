/*
 * Checks the rectangles that containers and anchors give to controls. Each test builds a small
 * tree of colour blocks with fixed minimum sizes, calls layout() once the tree is complete, and
 * compares positions and sizes with sums worked out by hand. Minimum sizes travel up from children
 * to containers, and the final rectangles travel back down. Child rectangles are relative to their
 * parent container.
 */
#include "engine/ui/container.h"

#include "engine/ui/color_rect.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

class ContainerLayout : public UiFixture {
  protected:
    // The defaults fill the cell without claiming spare room. Flags and ratio are plain fields
    // read by the next layout(), so a block has to be added before that call to count.
    ColorRect* block(Control* parent, Vec2 min, int hflags = SIZE_FILL, int vflags = SIZE_FILL,
                     float ratio = 1) {
        auto* c = parent->add<ColorRect>();
        c->custom_minimum_size = min;
        c->size_flags_horizontal = hflags;
        c->size_flags_vertical = vflags;
        c->size_flags_stretch_ratio = ratio;
        return c;
    }
};

// The box has no size of its own and shrinks to its content: the widest visible child gives 80,
// and the heights plus two gaps give 110. The hidden block adds neither its 500 px nor a third
// gap, so c starts at 30 + 30 + 10 = 70.
TEST_F(ContainerLayout, VBoxStacksChildrenWithSeparation) {
    auto* box = root->add<VBoxContainer>();
    box->separation = 10;
    auto* a = block(box, {50, 20});
    auto* b = block(box, {80, 30});
    auto* hidden = block(box, {500, 500});
    hidden->visible = false;
    auto* c = block(box, {10, 40});
    layout();
    EXPECT_EQ(box->size(), Vec2(80, 20 + 30 + 40 + 2 * 10)) << "hidden children take no room";
    EXPECT_EQ(a->rect(), Rect2(0, 0, 80, 20));
    EXPECT_EQ(b->rect(), Rect2(0, 30, 80, 30));
    EXPECT_EQ(c->rect(), Rect2(0, 70, 80, 40));
}

// The fixed block takes 100 of 400, which leaves 300 to split 1 : 2 into 100 and 200. Across the
// row, fill stretches a block to the full 50, while shrink-centre leaves it 10 high at (50 - 10) /
// 2 = 20.
TEST_F(ContainerLayout, HBoxGivesSpareRoomToExpandersByRatio) {
    auto* box = root->add<HBoxContainer>();
    box->separation = 0;
    box->set_anchors_and_offsets_preset(LayoutPreset::TopLeft);
    box->offset = {0, 0, 400, 50};
    auto* fixed = block(box, {100, 10});
    auto* one = block(box, {0, 10}, SIZE_EXPAND_FILL, SIZE_FILL, 1);
    auto* two = block(box, {0, 10}, SIZE_EXPAND_FILL, SIZE_SHRINK_CENTER, 2);
    layout();
    EXPECT_EQ(fixed->rect(), Rect2(0, 0, 100, 50));
    EXPECT_EQ(one->rect(), Rect2(100, 0, 100, 50));
    EXPECT_EQ(two->rect(), Rect2(200, 20, 200, 10)) << "shrink-centre keeps its height and centres";
}

// An even split of 300 would be 150 each, less than the 200 that the first block needs. It must
// leave the sharing with its 200, and the other expander gets the remaining 100; handing out 150
// regardless would overflow the box.
TEST_F(ContainerLayout, ExpanderWhoseShareIsBelowItsMinimumKeepsTheMinimum) {
    auto* box = root->add<HBoxContainer>();
    box->separation = 0;
    box->offset = {0, 0, 300, 10};
    auto* big = block(box, {200, 10}, SIZE_EXPAND_FILL);
    auto* small = block(box, {0, 10}, SIZE_EXPAND_FILL);
    layout();
    EXPECT_EQ(big->size().x, 200);
    EXPECT_EQ(small->rect(), Rect2(200, 0, 100, 10));
}

TEST_F(ContainerLayout, BoxAlignmentCentresWhenNothingExpands) {
    auto* box = root->add<HBoxContainer>();
    box->separation = 0;
    box->alignment = BoxContainer::Alignment::Center;
    box->offset = {0, 0, 100, 10};
    auto* a = block(box, {20, 10});
    layout();
    // Half of the unused width goes before the child: (100 - 20) / 2 = 40.
    EXPECT_EQ(a->position().x, 40);
}

// Children fill the grid row by row, so c opens the second row. Column widths are max(10, 20) = 20
// and 30, row heights max(10, 5) = 10 and 25. Block b is stretched from 5 to its row's height of
// 10, and c starts at 10 + 7 = 17.
TEST_F(ContainerLayout, GridSizesColumnsAndRowsByTheirLargestChild) {
    auto* grid = root->add<GridContainer>();
    grid->columns = 2;
    grid->h_separation = 5;
    grid->v_separation = 7;
    auto* a = block(grid, {10, 10});
    auto* b = block(grid, {30, 5});
    auto* c = block(grid, {20, 25});
    layout();
    EXPECT_EQ(grid->size(), Vec2(20 + 5 + 30, 10 + 7 + 25));
    EXPECT_EQ(a->rect(), Rect2(0, 0, 20, 10));
    EXPECT_EQ(b->rect(), Rect2(25, 0, 30, 10));
    EXPECT_EQ(c->rect(), Rect2(0, 17, 20, 25));
}

// Three separate containers share one layout pass. Margins add up around the child: 5 + 10 + 7 =
// 22 wide and 6 + 10 + 8 = 24 high. The centred block sits at (100 - 20) / 2 = 40 and (100 - 10) /
// 2 = 45. The panel takes its inset from the style's content margin, 34 + 50 + 34 = 118.
TEST_F(ContainerLayout, MarginCenterAndPanelContainersInsetTheirChild) {
    auto* margin = root->add<MarginContainer>();
    margin->margin = {5, 6, 7, 8};
    auto* inner = block(margin, {10, 10});
    auto* center = root->add<CenterContainer>();
    center->offset = {0, 0, 100, 100};
    auto* centred = block(center, {20, 10});
    auto* panel = root->add<PanelContainer>();
    auto style = std::make_shared<StyleBoxFlat>();
    style->content_margin = {34, 14, 34, 14};
    panel->style = style;
    auto* content = block(panel, {50, 20});
    layout();
    EXPECT_EQ(margin->size(), Vec2(22, 24));
    EXPECT_EQ(inner->rect(), Rect2(5, 6, 10, 10));
    EXPECT_EQ(centred->rect(), Rect2(40, 45, 20, 10));
    EXPECT_EQ(panel->size(), Vec2(118, 48));
    EXPECT_EQ(content->rect(), Rect2(34, 14, 50, 20));
}

// The expected numbers rest on a viewport of 800 x 600. The corner block ends at the far corner,
// so it starts at 800 - 40 = 760 and 600 - 20 = 580.
TEST_F(ContainerLayout, AnchorsPlaceTopLevelControlsInTheViewport) {
    auto* full = root->add<ColorRect>();
    full->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* corner = root->add<ColorRect>();
    corner->custom_minimum_size = {40, 20};
    corner->set_anchors_and_offsets_preset(LayoutPreset::BottomRight);
    auto* centred = root->add<ColorRect>();
    centred->custom_minimum_size = {100, 50};
    centred->set_anchors_and_offsets_preset(LayoutPreset::Center);
    layout();
    EXPECT_EQ(full->rect(), Rect2(0, 0, 800, 600));
    EXPECT_EQ(corner->rect(), Rect2(760, 580, 40, 20));
    EXPECT_EQ(centred->rect(), Rect2(350, 275, 100, 50));
    // The new size shows up only after another layout(); the corner then moves to 400 - 40 = 360
    // and 300 - 20 = 280.
    ui.viewport_size = Vec2(400, 300);
    layout();
    EXPECT_EQ(corner->rect(), Rect2(360, 280, 40, 20)) << "anchors follow a resized viewport";
}

// The row needs 10 + 2 + 10 = 22 by 30, and the outer box needs that plus the 5 px block, 35 high.
// The inner minimum must be known before the outer one, and a single layout() has to settle both.
TEST_F(ContainerLayout, NestedContainersPropagateMinimumSizes) {
    auto* outer = root->add<VBoxContainer>();
    outer->separation = 0;
    auto* row = outer->add<HBoxContainer>();
    row->separation = 2;
    block(row, {10, 10});
    block(row, {10, 30});
    block(outer, {5, 5});
    layout();
    EXPECT_EQ(row->size(), Vec2(22, 30));
    EXPECT_EQ(outer->size(), Vec2(22, 35));
}

}  // namespace
}  // namespace eng::ui
