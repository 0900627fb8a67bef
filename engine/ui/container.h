// Controls that place their children themselves; children's anchors and offsets are ignored there.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/ui/control.h"

namespace eng::ui {

// Stores `now` in `last`; true when it differed (the look-change checks of drawn controls).
template <class T>
bool swap_if_changed(T& last, const std::type_identity_t<T>& now) {
    if (last == now) return false;
    last = now;
    return true;
}

class Container : public Control {
  public:
    explicit Container(std::string name = "Container") : Control(std::move(name)) {
        mouse_filter = MouseFilter::Pass;
    }
    void layout_children() override;

  protected:
    // Place every visible child with fit_child_in_rect.
    virtual void sort_children() = 0;
};

// Children in a row (HBox) or a column (VBox); spare room goes to children that expand, by stretch ratio.
class BoxContainer : public Container {
  public:
    enum class Alignment { Begin, Center, End };
    BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}
    float separation = 4.0f;
    Alignment alignment = Alignment::Begin;
    bool is_vertical() const { return vertical_; }

  protected:
    Vec2 _minimum_size() const override;
    void sort_children() override;

  private:
    bool vertical_;
};

class HBoxContainer : public BoxContainer {
  public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
  public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

// Children in rows of `columns`; each column as wide as its widest child, each row as tall as its tallest.
class GridContainer : public Container {
  public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}
    int columns = 1;
    float h_separation = 4.0f;
    float v_separation = 4.0f;

  protected:
    Vec2 _minimum_size() const override;
    void sort_children() override;
};

class MarginContainer : public Container {
  public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
    std::array<float, 4> margin{0, 0, 0, 0};  // by Side

  protected:
    Vec2 _minimum_size() const override;
    void sort_children() override;
};

// Children at their minimum size, centred.
class CenterContainer : public Container {
  public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}

  protected:
    Vec2 _minimum_size() const override;
    void sort_children() override;
};

// A panel style behind children placed inside its content margins.
class PanelContainer : public Container {
  public:
    explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name)) {
        mouse_filter = MouseFilter::Stop;
    }
    std::shared_ptr<StyleBox> style;  // null: the theme's panel

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;
    void sort_children() override;
    const StyleBox* current_style() const;
    bool _look_changed() override { return swap_if_changed(drawn_, style.get()); }

  private:
    const StyleBox* drawn_ = nullptr;
};

// A panel style alone (no layout).
class Panel : public Control {
  public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    std::shared_ptr<StyleBox> style;

  protected:
    void _draw() override;
    bool _look_changed() override { return swap_if_changed(drawn_, style.get()); }

  private:
    const StyleBox* drawn_ = nullptr;
};

// Visible child controls, for layout.
std::vector<Control*> layout_children_of(const Control& parent);

}  // namespace eng::ui
