/*
 * Drives one update request from start to notice, frame by frame. _ready sends it, _process polls
 * it while waiting, and take_answer turns the reply into Pending or Nothing. Pending is tried
 * again each frame until the main menu is the current screen; then try_show builds the notice and
 * hands it to the root. Nothing and Closed are end states: there is no second request.
 */
#include "game/screens/update_check.h"

#include <chrono>
#include <cstdio>

#include "engine/core/os.h"
#include "engine/net/http_get.h"
#include "engine/net/net_context.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/screens/screen_names.h"
#include "game/screens/update_notice.h"

#ifndef PF_UPDATE_URL
#define PF_UPDATE_URL ""
#endif

namespace pf {

UpdateCheck::UpdateCheck(Deps deps) : eng::Node(NODE_NAME), deps_(std::move(deps)) {
    process_mode = eng::ProcessMode::Always;
}

UpdateCheck::~UpdateCheck() {
    // The request goes before the context it runs in.
    get_.reset();
}

std::string UpdateCheck::current_version() {
#ifdef PF_VERSION
    const std::string v = PF_VERSION;
#else
    const std::string v;
#endif
    return v.empty() ? "0" : v;
}

std::string UpdateCheck::built_in_address() {
    return PF_UPDATE_URL;
}

UpdateCheck::Deps UpdateCheck::Deps::system(Game& game) {
    Deps d;
    d.enabled =
        !eng::Os::has_feature("web") && !eng::Os::has_feature("editor") && !eng::Os::has_feature("headless");
    d.address = update_address(eng::Os::env_or(ENV, ""), built_in_address());
    d.current_version = UpdateCheck::current_version();
    d.platform_key = update_platform_key();
    d.unix_time = [] {
        using namespace std::chrono;
        return int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    };
    // The callbacks below keep this bare pointer, so the game must outlive the checker.
    Game* g = &game;
    d.current_screen = [g] { return g->tree() ? g->tree()->current_screen_name() : std::string(); };
    d.locale = [g] { return g->settings().language; };
    d.open_url = [](const std::string& url) { return eng::Os::open_url(url); };
    d.ensure_focus = [g] { g->ensure_focus(); };
    return d;
}

void UpdateCheck::_ready() {
    if (!started_) start();
}

void UpdateCheck::start() {
    started_ = true;
    if (!deps_.enabled) return;
    const int64_t now = deps_.unix_time ? deps_.unix_time() : 0;
    requested_ = update_request_url(deps_.address, now);
    net_ = std::make_unique<eng::NetContext>();
    get_ = std::make_unique<eng::HttpGet>(*net_);
    if (deps_.address.empty() || !get_->start(requested_, deps_.timeout, BODY_CAP)) {
        state_ = State::Nothing;
        get_.reset();
        return;
    }
    state_ = State::Waiting;
}

void UpdateCheck::_process(double) {
    if (state_ == State::Waiting) {
        // The context is polled before the request is asked whether it is done, so an answer
        // completed by this poll is taken in the same frame.
        net_->poll();
        if (get_->finished()) take_answer();
    }
    if (state_ == State::Pending) try_show();
}

void UpdateCheck::take_answer() {
    // A copy of its own, because the request object is released before the status and body are
    // read.
    const eng::HttpGet::Result result = get_->result();
    get_.reset();
    if (!result.ok) {
        std::printf("[update] no answer: %s\n", result.error.c_str());
        state_ = State::Nothing;
        return;
    }
    latest_ = read_update_answer(result.status, result.body, deps_.current_version, deps_.platform_key);
    state_ = latest_ ? State::Pending : State::Nothing;
    if (latest_) try_show();
}

void UpdateCheck::try_show() {
    if (shown_ || !latest_ || !tree()) return;
    if (!deps_.current_screen || deps_.current_screen() != screen::MAIN_MENU) return;
    // Marked before the notice is built, so later frames cannot make a second one.
    shown_ = true;
    state_ = State::Shown;
    UpdateNotice::Content content{deps_.current_version, latest_->version,
                                  update_notes(*latest_, deps_.locale ? deps_.locale() : ""), latest_->url,
                                  latest_->required};
    UpdateNotice::Links links{deps_.open_url, [this] { closed(); }};
    auto notice = std::make_unique<UpdateNotice>(std::move(content), std::move(links));
    notice_ = notice.get();
    // notice_ is a plain pointer without ownership, so it has to be cleared when the notice leaves
    // the tree.
    notice_->tree_exiting.connect(this, [this] { notice_ = nullptr; });
    // On a layer of its own above every screen; added once this frame's walk over the root is done.
    auto pending = std::make_shared<std::unique_ptr<UpdateNotice>>(std::move(notice));
    // The unique_ptr sits in a shared_ptr because a lambda holding it directly could not be
    // copied. If the checker has left the tree by then, the notice is not added.
    call_deferred([this, pending] {
        if (*pending && tree()) tree()->root()->add_child(std::move(*pending));
    });
}

// Runs from inside the notice's close(), while that object still exists; handing the focus back is
// deferred until that call is over.
void UpdateCheck::closed() {
    state_ = State::Closed;
    notice_ = nullptr;
    if (deps_.ensure_focus) call_deferred([this] { deps_.ensure_focus(); });
}

}  // namespace pf
