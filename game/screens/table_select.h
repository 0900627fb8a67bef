// The table choice, the last step before a quick game or a local match: a sliding row of nine table cards
// (each a still picture of its furnished table), a bobbing pointer over the chosen one, the table's name
// and the table size, which is saved at every change. Driven by keys, controller and touch drags rather
// than focus. Its root is named "TableSelect".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/canvas_layer.h"

namespace eng {
class Node3D;
class Renderer;
class Tween;
struct InputEvent;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class TableCard;

class TableSelect : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "TableSelect";
    static constexpr const char* SCREEN = "table_select";
    static inline const eng::Vec2 CARD{520.0f, 360.0f};
    static constexpr float CARD_SEP = 56.0f;
    static constexpr float CARD_TOP = 222.0f;
    static constexpr float DRAG_STEP = 140.0f;
    static constexpr double SLIDE_TIME = 0.28;
    static constexpr double CARD_SCALE_TIME = 0.18;
    static constexpr float OTHER_SCALE = 0.85f;
    static constexpr float POINTER_ABOVE = 95.0f;
    static constexpr float POINTER_BOB = 8.0f;

    struct Links {
        int& selected_table;
        int& table_size_idx;
        std::function<std::string()> size_text;  // "1x", "1,25x", "1,5x" for the current size
        std::function<void()> save_settings;
        std::function<void()> reset_match;
        std::function<void()> click;
        std::function<std::string()> back_screen;
        std::function<void(const std::string&)> go;
        // A table by id for its card (a plain top when empty or when it gives nothing).
        std::function<std::unique_ptr<eng::Node3D>(const std::string&)> table;
        eng::Renderer* renderer = nullptr;
    };

    explicit TableSelect(Links links);
    ~TableSelect() override;

    void select(int index);  // wraps into the catalogue
    void step(int delta);    // with the click
    void change_size(int delta);
    void start();
    void back();

    int index() const { return index_; }
    float row_x() const;
    // Where the row's left edge is headed: the selected card's middle on the screen's middle.
    float row_target() const;
    bool sliding() const;
    float drag_accumulated() const { return drag_acc_; }
    const std::vector<TableCard*>& cards() const { return cards_; }
    eng::ui::Label* name_plate() const { return name_; }
    eng::ui::Label* size_label() const { return size_; }
    eng::ui::Control* pointer() const { return pointer_; }
    eng::ui::Button* back_button() const { return back_; }
    eng::ui::Button* start_button() const { return start_; }
    eng::ui::Button* button(const std::string& name) const;
    bool finished() const { return finished_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_scene();
    void build_rows();
    void slide_row();
    void place_pointer();
    void refresh_size();
    void card_pressed(int index);
    bool on_touch(const eng::InputEvent& ev);
    bool on_action(const eng::InputEvent& ev);

    Links links_;
    int index_ = 0;
    float drag_acc_ = 0.0f;
    double clock_ms_ = 0.0;
    eng::ui::Control* row_ = nullptr;
    std::vector<TableCard*> cards_;
    eng::ui::Control* pointer_ = nullptr;
    eng::ui::Label* name_ = nullptr;
    eng::ui::Label* size_ = nullptr;
    eng::ui::Button* back_ = nullptr;
    eng::ui::Button* start_ = nullptr;
    std::vector<eng::ui::Button*> arrows_;
    std::weak_ptr<eng::Tween> slide_;
    std::vector<std::string> axis_held_;
    int touch_card_ = -1;  // a card touched by a finger, acted on at the lift unless the finger dragged
    float laid_out_width_ = 0.0f;
    bool entered_ = false;
    bool finished_ = false;
};

}  // namespace pf
