// The achievements screen: the 27 badges in a grid of seven columns, the name, description and progress
// of the badge under the focus, and the six lifetime records. It only reads Progress, once, when entered.
// Its root is named "AchievementsScreen".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class Progress;
struct AchievementInfo;

class AchievementsScreen : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "AchievementsScreen";
    static constexpr const char* SCREEN = "achievements";
    static constexpr int COLS = 7;

    struct Links {
        Progress& progress;
        std::function<void()> click;
        std::function<void(const std::string&)> go;
    };

    explicit AchievementsScreen(Links links);
    ~AchievementsScreen() override;

    // The name and description lines of one achievement, as the detail shows them.
    static std::pair<std::string, std::string> detail_lines(const Progress& progress,
                                                            const AchievementInfo& a);

    void show(int index);
    int shown() const { return shown_; }
    eng::ui::Label* count_label() const { return count_; }
    const std::vector<eng::ui::Button*>& cells() const { return cells_; }
    eng::ui::Label* name_line() const { return name_; }
    eng::ui::Label* desc_line() const { return desc_; }
    // The record rows: (label, value) as shown.
    const std::vector<std::pair<eng::ui::Label*, eng::ui::Label*>>& record_rows() const { return records_; }
    eng::ui::Button* back_button() const { return back_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    void build_grid(eng::ui::Control& parent);
    void build_records(eng::ui::Control& parent);
    bool on_input(const eng::InputEvent& ev);
    void leave(bool click);

    Links links_;
    eng::ui::Label* count_ = nullptr;
    std::vector<eng::ui::Button*> cells_;
    eng::ui::Label* name_ = nullptr;
    eng::ui::Label* desc_ = nullptr;
    std::vector<std::pair<eng::ui::Label*, eng::ui::Label*>> records_;
    eng::ui::Button* back_ = nullptr;
    int shown_ = -1;
    bool entered_ = false;
    bool left_ = false;
};

}  // namespace pf
