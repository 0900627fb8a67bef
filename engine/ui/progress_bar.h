// A bar filled from the left in proportion to a value between a minimum and a maximum.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng::ui {

class ProgressBar : public Control {
  public:
    explicit ProgressBar(std::string name = "ProgressBar") : Control(std::move(name)) {}
    double min_value = 0.0, max_value = 100.0;
    void set_value(double v);
    double value() const { return value_; }
    double ratio() const;  // 0..1
    std::shared_ptr<StyleBox> background, fill;

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;
    bool _look_changed() override;

  private:
    struct Look {
        const StyleBox* background = nullptr;
        const StyleBox* fill = nullptr;
        double min = 0, max = 0;
        bool operator==(const Look&) const = default;
    };
    Look last_look_;
    double value_ = 0.0;
};

}  // namespace eng::ui
