// The tournament standings between two tables: every car's total and what it gained on the table just
// played, then on to the next table or, after the last, to the podium. "STOPPEN" gives the tournament
// up. There is no back input here: only the two buttons leave. Its root is named "Standings".
#pragma once

#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"

namespace eng::ui {
class Button;
class Label;
}  // namespace eng::ui

namespace pf {

class Game;

class Standings : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Standings";
    static constexpr const char* SCREEN = "standings";

    // One row of the grid as shown.
    struct Row {
        std::string place, player, car, points, gain;
    };

    explicit Standings(Game& game);

    // The last table has been played.
    bool done() const;
    std::string title() const;  // the banner's text with its accent after a blank
    void stop();
    void next();
    const std::vector<Row>& rows() const { return rows_; }
    eng::ui::Button* stop_button() const { return stop_; }
    eng::ui::Button* next_button() const { return next_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    void build_grid();
    std::string table_name(int tour_position) const;

    Game& game_;
    std::vector<Row> rows_;
    std::string title_;
    eng::ui::Button* stop_ = nullptr;
    eng::ui::Button* next_ = nullptr;
    bool entered_ = false;
    bool left_ = false;
};

}  // namespace pf
