// The update notice: a modal panel on layer 90 over a dim that takes every click, with the old and the
// new version, the release notes, "DOWNLOADEN" and, unless the update is required, "LATER". The focus
// stays on its buttons; the back action closes it unless the update is required.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Label;
}  // namespace eng::ui

namespace pf {

class UpdateNotice : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "UpdateNotice";
    static constexpr int LAYER = 90;

    struct Content {
        std::string current;  // the build's version
        std::string latest;
        std::string notes;  // "" leaves the notes line out
        std::string url;
        bool required = false;
    };
    struct Links {
        std::function<bool(const std::string&)> open_url;
        std::function<void()> closed;  // once, after the notice asked to be removed
    };

    UpdateNotice(Content content, Links links);

    void download();
    void close();

    eng::ui::Button* download_button() const { return download_; }
    eng::ui::Button* later_button() const { return later_; }
    eng::ui::Label* versions_line() const { return versions_; }
    eng::ui::Label* notes_line() const { return notes_; }
    bool closing() const { return closing_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    bool on_input(const eng::InputEvent& ev);

    Content content_;
    Links links_;
    eng::ui::Button* download_ = nullptr;
    eng::ui::Button* later_ = nullptr;
    eng::ui::Label* versions_ = nullptr;
    eng::ui::Label* notes_ = nullptr;
    bool entered_ = false;
    bool closing_ = false;
};

}  // namespace pf
