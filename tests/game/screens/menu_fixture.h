// The menus in a headless tree with the real game state and progress record: a platform that keeps its
// files in a fresh folder, stand-ins for the screens the menus lead to, and injected keys.
#pragma once

#include <SDL_scancode.h>

#include <memory>
#include <string>

#include "../core/fake_platform.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/progress/daily_table.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/menu_screens.h"

namespace pf::test {

// Translates for real, so a change of language shows in the texts.
struct MenuPlatform : FakePlatform {
    MenuPlatform() { sys_lang = "nl"; }
    void set_locale(const std::string& l) override {
        FakePlatform::set_locale(l);
        GamePlatform::set_locale(l);
    }
};

// A January day whose daily challenge is the pocket task: three human pockets finish it.
inline std::string pocket_day() {
    for (int d = 1; d <= 31; ++d) {
        const std::string date = "2025-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        if (DAILY[size_t(daily_row_for_day(*day_number(date)))].id == std::string_view("d_pockets"))
            return date;
    }
    return "2025-01-01";
}

inline constexpr const char* TARGETS[] = {"lobby",      "online",          "remote_screen",
                                          "challenges", "controller_test", "name_entry",
                                          "daily",      "achievements",    "table_select"};

struct MenuRun {
    eng::HeadlessRunner run;
    MenuPlatform* fake = nullptr;
    Game* game = nullptr;
    Progress* progress = nullptr;
    std::string today = pocket_day();  // the progress record's date; a test may move it on

    explicit MenuRun(bool web = false) {
        eng::ui::install_ui(run.tree);
        auto p = std::make_unique<MenuPlatform>();
        p->web = web;
        fake = p.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        ProgressDeps deps = progress_deps(*game);
        deps.clock.today = [this] { return today; };
        progress = static_cast<Progress*>(run.tree.add_service(std::make_unique<Progress>(std::move(deps))));
        for (const char* name : TARGETS)
            run.tree.register_screen(name, [name] { return std::make_unique<eng::Node>(name); });
        register_menu_screens(run.tree, *game);
        run.step(2);
    }
    // Controls are laid out as the interface is drawn, once a frame; a headless run draws nothing, so ask
    // for the few passes wrapped texts need to settle their heights.
    void lay_out() {
        for (int i = 0; i < 4; ++i) run.tree.ext<eng::ui::UiRoot>().layout();
    }
    void open(const std::string& screen) {
        game->goto_screen(screen);
        run.step(3);
        lay_out();
    }
    eng::Node* current() { return run.tree.current_screen(); }
    std::string current_name() { return current() ? current()->name() : ""; }
    template <class T>
    T* screen() {
        return dynamic_cast<T*>(current());
    }
    // A key press and its release, a frame each, then a frame for a change of screen to happen.
    void key(int scancode) {
        auto& input = eng::InputServer::of(run.tree);
        input.parse_input_event(eng::InputEvent::key(scancode, true));
        run.step(1);
        input.parse_input_event(eng::InputEvent::key(scancode, false));
        run.step(2);
    }
    void press(eng::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->pressed.emit();
        run.step(2);
    }
    void finish_daily() {
        for (int i = 0; i < 3; ++i) progress->on_event("pocket", {{"human", true}});
    }
    eng::ui::Control* focus() { return run.tree.ext<eng::ui::UiRoot>().focus_owner(); }
};

}  // namespace pf::test
