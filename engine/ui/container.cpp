/*
 * Computes minimum sizes from the children upwards and places the children from the parent
 * downwards. Each container's _minimum_size combines the minimums of its visible child controls,
 * and its sort_children divides the actual size among them by the same rules, so the two must be
 * changed together. Container::layout_children runs the sort and then descends. Hidden controls
 * take no space and get no separation.
 */
#include "engine/ui/container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.h"

namespace eng::ui {

// Returns non-owning pointers in child order, valid only while the parent keeps those children.
std::vector<Control*> layout_children_of(const Control& parent) {
    std::vector<Control*> out;
    for (const auto& child : parent.children())
        if (auto* c = dynamic_cast<Control*>(child.get()); c && c->visible) out.push_back(c);
    return out;
}

void Container::layout_children() {
    // Must come before the descent, because the children divide up the size they are given here.
    sort_children();
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            if (!c->visible) continue;
            c->layout_children();
        }
}

// --- Box -------------------------------------------------------------------------------------------

Vec2 BoxContainer::_minimum_size() const {
    // ax is the index of the main axis and 1 - ax that of the cross axis, so one code path serves
    // both directions. Horizontal children of 30x10 and 50x20 with separation 4 need 84x20.
    const int ax = vertical_ ? 1 : 0;
    Vec2 total(0.0f);
    int n = 0;
    for (Control* c : layout_children_of(*this)) {
        Vec2 m = c->combined_minimum_size();
        total[ax] += m[ax];
        total[1 - ax] = std::max(total[1 - ax], m[1 - ax]);
        ++n;
    }
    if (n > 1) total[ax] += separation * (n - 1);
    return total;
}

void BoxContainer::sort_children() {
    const int ax = vertical_ ? 1 : 0;
    auto kids = layout_children_of(*this);
    if (kids.empty()) return;
    const Vec2 room = size();
    struct Item {
        Control* c;
        float min;
        float final_size;
        bool expand;
    };
    std::vector<Item> items;
    float fixed = separation * (kids.size() - 1);
    for (Control* c : kids) {
        const int flags = vertical_ ? c->size_flags_vertical : c->size_flags_horizontal;
        float m = c->combined_minimum_size()[ax];
        items.push_back({c, m, m, (flags & SIZE_EXPAND) != 0});
    }
    // Expanding children share what is left by their ratios; one whose share is below its minimum keeps the
    // minimum and drops out, and the rest share again.
    bool changed = true;
    // Each repeat has cleared one expand flag, so the loop ends. Example: room 250, no separation,
    // two children of ratio 1 with minimums 0 and 200. Both shares are 125, the second is too
    // small and stays at 200, and the next round gives the first 50.
    while (changed) {
        changed = false;
        float avail = room[ax] - fixed, ratio_sum = 0.0f;
        for (const Item& it : items) {
            if (it.expand)
                ratio_sum += std::max(it.c->size_flags_stretch_ratio, 0.0f);
            else
                avail -= it.min;
        }
        // Also guards the division below when no expanding child has a positive ratio.
        if (ratio_sum <= 0.0f) break;
        for (Item& it : items) {
            if (!it.expand) continue;
            float share = avail * std::max(it.c->size_flags_stretch_ratio, 0.0f) / ratio_sum;
            if (share < it.min) {
                it.expand = false;
                it.final_size = it.min;
                changed = true;
                // Shares already handed out in this round are out of date now; the next round
                // computes them again.
                break;
            }
            it.final_size = share;
        }
    }
    float used = fixed;
    bool any_expand = false;
    for (const Item& it : items) {
        used += it.final_size;
        any_expand = any_expand || it.expand;
    }
    float pos = 0.0f;
    // Alignment matters only when no child is left expanding. If the children need more than the
    // room, pos is negative: room 100 and used 120 give -10 for Center and -20 for End.
    if (!any_expand) {
        if (alignment == Alignment::Center) pos = std::floor((room[ax] - used) * 0.5f);
        if (alignment == Alignment::End) pos = room[ax] - used;
    }
    for (const Item& it : items) {
        Rect2 r;
        r.position[ax] = pos;
        r.size[ax] = it.final_size;
        r.position[1 - ax] = 0.0f;
        r.size[1 - ax] = room[1 - ax];
        // The main axis is already decided; only the cross axis follows the child's flags.
        Control& c = *it.c;
        // The child's own flags must be put back after the call, or the next sort would read the
        // temporary value instead.
        const int keep = vertical_ ? c.size_flags_vertical : c.size_flags_horizontal;
        if (vertical_)
            c.size_flags_vertical = SIZE_FILL;
        else
            c.size_flags_horizontal = SIZE_FILL;
        fit_child_in_rect(c, r);
        if (vertical_)
            c.size_flags_vertical = keep;
        else
            c.size_flags_horizontal = keep;
        pos += it.final_size + separation;
    }
}

// --- Grid ------------------------------------------------------------------------------------------

namespace {

struct GridSizes {
    std::vector<float> col, row;
    std::vector<bool> col_expand, row_expand;
};

GridSizes grid_sizes(const std::vector<Control*>& kids, int columns) {
    GridSizes g;
    const int cols = std::max(columns, 1);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns make (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    // Two children in a four-column grid give two columns, so the unused ones add neither width
    // nor separation.
    g.col.assign(std::min<int>(cols, static_cast<int>(kids.size())), 0.0f);
    g.row.assign(rows, 0.0f);
    g.col_expand.assign(g.col.size(), false);
    g.row_expand.assign(rows, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        Vec2 m = kids[i]->combined_minimum_size();
        g.col[c] = std::max(g.col[c], m.x);
        g.row[r] = std::max(g.row[r], m.y);
        if (kids[i]->size_flags_horizontal & SIZE_EXPAND) g.col_expand[c] = true;
        if (kids[i]->size_flags_vertical & SIZE_EXPAND) g.row_expand[r] = true;
    }
    return g;
}

float sum(const std::vector<float>& v) {
    float s = 0.0f;
    for (float x : v) s += x;
    return s;
}

// Splits the extra space equally among the expanding tracks; stretch ratios play no part. Without
// extra space the sizes stay at their minimums.
void spread(std::vector<float>& sizes, const std::vector<bool>& expand, float extra) {
    int n = static_cast<int>(std::count(expand.begin(), expand.end(), true));
    if (n == 0 || extra <= 0.0f) return;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (expand[i]) sizes[i] += extra / n;
}

}  // namespace

Vec2 GridContainer::_minimum_size() const {
    auto g = grid_sizes(layout_children_of(*this), columns);
    Vec2 s(sum(g.col), sum(g.row));
    // The size is unsigned, so the check also keeps an empty grid from wrapping around at size -
    // 1.
    if (g.col.size() > 1) s.x += h_separation * (g.col.size() - 1);
    if (g.row.size() > 1) s.y += v_separation * (g.row.size() - 1);
    return s;
}

void GridContainer::sort_children() {
    auto kids = layout_children_of(*this);
    if (kids.empty()) return;
    auto g = grid_sizes(kids, columns);
    const Vec2 min = _minimum_size();
    // The minimum already includes the separations, so the difference is pure spare space: width
    // 200 and minimum 140 give two expanding columns 30 each.
    spread(g.col, g.col_expand, size().x - min.x);
    spread(g.row, g.row_expand, size().y - min.y);
    // Must be the same clamp as in grid_sizes, or the indices would not match its tracks.
    const int cols = std::max(columns, 1);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        float x = 0, y = 0;
        // Adds up the tracks before this one: with columns of 40 and 60 and a separation of 5, the
        // third starts at 110.
        for (int k = 0; k < c; ++k) x += g.col[k] + h_separation;
        for (int k = 0; k < r; ++k) y += g.row[k] + v_separation;
        fit_child_in_rect(*kids[i], Rect2(x, y, g.col[c], g.row[r]));
    }
}

// --- Margin, centre, panel -------------------------------------------------------------------------

namespace {
Vec2 largest_child_minimum(const Control& parent) {
    Vec2 m(0.0f);
    // Taken per axis, so 30x10 and 20x40 give 30x40, which no single child may need. This fits
    // containers whose children share one area.
    for (Control* c : layout_children_of(parent)) m = glm::max(m, c->combined_minimum_size());
    return m;
}
}  // namespace

Vec2 MarginContainer::_minimum_size() const {
    return largest_child_minimum(*this) +
           Vec2(margin[SIDE_LEFT] + margin[SIDE_RIGHT], margin[SIDE_TOP] + margin[SIDE_BOTTOM]);
}

void MarginContainer::sort_children() {
    // Negative growth shrinks the rectangle by the margins that _minimum_size added.
    const Rect2 inner =
        Rect2(Vec2(0.0f), size())
            .grow_sides(-margin[SIDE_LEFT], -margin[SIDE_TOP], -margin[SIDE_RIGHT], -margin[SIDE_BOTTOM]);
    for (Control* c : layout_children_of(*this)) fit_child_in_rect(*c, inner);
}

Vec2 CenterContainer::_minimum_size() const {
    return largest_child_minimum(*this);
}

void CenterContainer::sort_children() {
    for (Control* c : layout_children_of(*this)) {
        Vec2 m = c->combined_minimum_size();
        // Each child gets exactly its minimum size, whatever its size flags. Flooring keeps
        // positions whole: width 100 and a child of 41 give x = 29. A child larger than the
        // container starts at a negative position.
        c->set_rect(Rect2(glm::floor((size() - m) * 0.5f), m));
    }
}

// Drawing, minimum size and child placement all use this lookup, so they agree on one box. It
// returns null without an own style or a themed one, and the callers then use the full area.
const StyleBox* PanelContainer::current_style() const {
    if (style) return style.get();
    if (UiRoot* root = ui_root()) return root->theme.panel.get();
    return nullptr;
}

void PanelContainer::_draw() {
    if (const StyleBox* s = current_style()) draw_style_box(*s, Rect2(Vec2(0.0f), size()));
}

Vec2 PanelContainer::_minimum_size() const {
    const StyleBox* s = current_style();
    return largest_child_minimum(*this) + (s ? s->minimum_size() : Vec2(0.0f));
}

void PanelContainer::sort_children() {
    const StyleBox* s = current_style();
    const Rect2 full(Vec2(0.0f), size());
    const Rect2 inner = s ? s->content_rect(full) : full;
    for (Control* c : layout_children_of(*this)) fit_child_in_rect(*c, inner);
}

void Panel::_draw() {
    const StyleBox* s = style.get();
    // Falls back to the theme as PanelContainer does; with no box at all, nothing is drawn.
    if (!s)
        if (UiRoot* root = ui_root()) s = root->theme.panel.get();
    if (s) draw_style_box(*s, Rect2(Vec2(0.0f), size()));
}

}  // namespace eng::ui
