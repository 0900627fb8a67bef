// The daily challenge screen: today's date and task, how far the player has come, the streak, the total of
// completed dailies and the four garage paints they open. It only reads Progress, once, when entered.
// Its root is named "DailyScreen".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Label;
}  // namespace eng::ui

namespace pf {

class Progress;

// "2025-03-07" as "7 MRT 2025" (the month abbreviation translated); a text that is not three parts joined
// by "-" comes back unchanged, and a month outside 1-12 is taken as the nearest one.
std::string nice_date(const std::string& date);

// The filled bar of today's progress: a dark track, filled from the left by `share` (0..1).
class DailyBar : public eng::ui::Control {
  public:
    DailyBar(double share, eng::Color fill);
    double share() const { return share_; }
    eng::Color fill() const { return fill_; }

  protected:
    void _draw() override;

  private:
    double share_;
    eng::Color fill_;
};

class DailyScreen : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "DailyScreen";
    static constexpr const char* SCREEN = "daily";
    static constexpr const char* DONE_TEXT = "GEHAALD!  Morgen staat er een nieuwe klaar.";

    struct Links {
        Progress& progress;
        std::function<void()> click;
        std::function<void(const std::string&)> go;
    };

    explicit DailyScreen(Links links);
    ~DailyScreen() override;

    eng::ui::Label* date_line() const { return date_; }
    eng::ui::Label* task() const { return task_; }
    DailyBar* bar() const { return bar_; }
    eng::ui::Label* status() const { return status_; }
    eng::ui::Label* streak_number() const { return streak_; }
    eng::ui::Label* total_number() const { return total_; }
    // Under each of the four paints: its name when open, else the days it needs.
    const std::vector<eng::ui::Label*>& paint_lines() const { return paint_lines_; }
    const std::vector<eng::ui::Control*>& swatches() const { return swatches_; }
    eng::ui::Button* back_button() const { return back_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    eng::ui::Control* info_card(eng::ui::Control& row, const std::string& heading, int number,
                                const std::string& caption, eng::ui::Label** number_label);
    void paints_card(eng::ui::Control& row);
    bool on_input(const eng::InputEvent& ev);
    void leave(bool click);

    Links links_;
    eng::ui::Label* date_ = nullptr;
    eng::ui::Label* task_ = nullptr;
    DailyBar* bar_ = nullptr;
    eng::ui::Label* status_ = nullptr;
    eng::ui::Label* streak_ = nullptr;
    eng::ui::Label* total_ = nullptr;
    std::vector<eng::ui::Label*> paint_lines_;
    std::vector<eng::ui::Control*> swatches_;
    eng::ui::Button* back_ = nullptr;
    bool entered_ = false;
    bool left_ = false;
};

}  // namespace pf
