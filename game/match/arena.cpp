/*
 * Builds one round of a match and runs it on a clock. _enter_tree makes the rules, table, camera,
 * cars, pockets, display and controllers in an order where later steps read what earlier ones
 * stored. From then on _process drives everything: advance_round moves round_ through its phases,
 * and the rules, camera and pickups follow while the game is not paused. Cars report back through
 * signals, and _round_over and outcome_ carry a decision to the step that scores it. The table
 * scale _ts and the generator rng_ are shared by most of the set-up, so moving a step can change
 * what a seeded round draws.
 */
#include "game/match/arena.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/ai_driver.h"
#include "game/match/arena_mode.h"
#include "game/match/car.h"
#include "game/match/match_camera.h"
#include "game/match/match_display.h"
#include "game/match/match_render.h"
#include "game/match/modes/round_rules.h"
#include "game/match/plain_table.h"
#include "game/world/props.h"

namespace pf {

MatchBuilders& MatchBuilders::of(eng::SceneTree& tree) {
    return tree.ext<MatchBuilders>();
}

Arena::Arena(ArenaOptions options) : eng::Node3D("Arena"), options_(options) {
    // The scene runs on while the game is paused, so its waits do; its per-frame work checks the pause.
    process_mode = eng::ProcessMode::Always;
}

Arena::~Arena() {
    // A slow-motion moment must not outlive its scene.
    if (_slow_left > 0 && tree()) tree()->time_scale = 1.0;
}

Game* Arena::game() const {
    return MatchContext::game_of(*this);
}

MatchState& Arena::state() const {
    return game()->match();
}

const MatchSetup& Arena::setup() const {
    return game()->setup();
}

std::string Arena::tr(const std::string& text) const {
    Game* g = game();
    return g ? g->platform().translate(text) : text;
}

std::string Arena::table_id() const {
    Game* g = game();
    return std::string(table_at(g ? g->setup().selected_table : 0).id);
}

bool Arena::sudden_death_on() const {
    // With no controller mode_ctrl is null, the cast gives null too, and the rules alone decide.
    auto* mode = dynamic_cast<ArenaMode*>(mode_ctrl);
    return rules_ && rules_->has_sudden_death() && !(mode && mode->handles_sudden_death());
}

NetHostApi* Arena::net_host() const {
    Game* g = game();
    if (!g || !g->setup().net_online) return nullptr;
    NetService* net = g->net_service();
    return net && net->is_host() ? net->host() : nullptr;
}

void Arena::_hud_call(const std::string& method, const eng::Array& args) {
    if (method == "show_banner" && !args.empty()) banners_.push_back(args[0].as_string());
    if (auto* display = dynamic_cast<MatchDisplay*>(hud)) display->hud_call(method, args);
    if (NetHostApi* host = net_host()) host->forward_hud(method, args);
}

void Arena::show_banner(const std::string& text, double seconds) {
    _hud_call("show_banner", {text, seconds});
}

// ---------------------------------------------------------------- set-up

void Arena::_enter_tree() {
    // Entering the tree a second time must not build a second table and set of cars.
    if (set_up_) return;
    set_up_ = true;
    Game* g = game();
    if (!g) {
        eng::Log::warning("arena: no Game service, the match cannot start");
        return;
    }
    // A fixed seed still gives each round its own draw.
    rng_.set_seed(options_.seed ? *options_.seed + uint64_t(g->match().round_number) * 0x9E3779B97F4A7C15ULL
                                : eng::Random::from_entropy().randi64());
    g->match().round_out_order.clear();
    // The rules come first because _setup_hud already asks them for the scores. The scale must be
    // known before the table, camera and spawn places, which are multiplied by it, and the
    // graphics step reads both table_ and the camera.
    make_rules();
    _ts = g->setup().mode == "challenge" ? 1.0 : g->table_scale();
    _cam_base = MatchCamera::rest() * float(_ts);
    _build_table(std::string(table_at(g->setup().selected_table).id));
    setup_camera();
    _setup_graphics();
    spawn_cars();
    setup_pockets();
    _setup_hud();
    rules_->set_up(*this);
    setup_mode_and_tracker();
    // Once the quality rules (applied a moment later) have set the lights and effects.
    call_deferred([this] { _prewarm_graphics(); });
    if (NetHostApi* host = net_host()) {
        host->on_arena_ready(*this);
        // The clients build their view of the round first; the countdown starts once they have.
        for (Car* c : cars) c->controls_enabled = false;
        // No countdown is started on this path; advance_round does it when the clients are ready
        // or the wait runs out.
        waiting_for_clients_ = true;
        return;
    }
    start_countdown();
}

void Arena::make_rules() {
    if (Game* g = game()) rules_ = make_round_rules(g->setup());
}

void Arena::_build_table(const std::string& table_id) {
    std::unique_ptr<eng::Node3D> built;
    // An id from a peer only ever picks one of the game's own tables.
    const bool known =
        std::any_of(TABLES.begin(), TABLES.end(), [&](const TableInfo& t) { return t.id == table_id; });
    if (known) {
        if (auto& fn = MatchBuilders::of(*tree()).table)
            built = fn(table_id);
        else
            built = Props::build_table(table_id, MatchRender::of(*tree()).renderer);
    }
    // Catches both an unknown id and a builder that returned nothing, so table_ is set from here
    // on.
    if (!built) built = build_plain_table(MatchRender::of(*tree()).wood_texture());
    // The scene itself is set to run on through a pause, so the parts that must freeze are marked
    // one by one.
    built->process_mode = eng::ProcessMode::Pausable;
    built->set_scale(eng::Vec3(float(_ts)));
    table_ = static_cast<eng::Node3D*>(add_child_at(std::move(built), 0));
}

void Arena::setup_camera() {
    camera = add<eng::Camera3D>("Camera");
    camera->set_perspective(MatchCamera::FOV, MatchCamera::NEAR, MatchCamera::FAR);
    camera->set_position(_cam_base);
    camera->look_at(MatchCamera::look_at() * float(_ts));
    camera->make_current();
}

// Reads the places from the table's SpawnPoints node, so the table must be built first. Those are
// global transforms and already carry the table's scale, while the built-in places below have to
// multiply by _ts themselves.
std::vector<eng::Transform> Arena::spawn_list() {
    std::vector<eng::Transform> list;
    if (eng::Node* sp = table_->find_child("SpawnPoints"))
        for (const auto& c : sp->children())
            if (auto* n = dynamic_cast<eng::Node3D*>(c.get())) list.push_back(n->global_transform());
    // Fewer than four places are dropped altogether in favour of four corners facing the centre,
    // so callers can count on at least four entries.
    if (list.size() < 4) {
        list.clear();
        const float s = float(_ts);
        for (eng::Vec3 p : {eng::Vec3(-7 * s, 0.5f, -3.5f * s), eng::Vec3(7 * s, 0.5f, -3.5f * s),
                            eng::Vec3(-7 * s, 0.5f, 3.5f * s), eng::Vec3(7 * s, 0.5f, 3.5f * s)})
            list.push_back(eng::Transform{eng::basis_facing(eng::Vec3(0, 0.5f, 0) - p), p});
    }
    return list;
}

// Deals the match's cars to spawn places, then creates each one with its controls, team and
// signals. Which car gets which place comes from the shuffle, narrowed afterwards for duels and
// team games.
void Arena::spawn_cars() {
    Game* g = game();
    g->apply_pending_teams();
    std::vector<eng::Transform> spawns = spawn_list();
    // Kept in the table's own order, before the shuffle.
    _spawn_xforms = spawns;
    rng_.shuffle(spawns);

    std::vector<std::string> expected = g->setup().human_car_ids();
    if (expected.empty()) expected = {g->setup().player_car_id()};
    // The car list of the last round is reused only if it has the expected size and begins with
    // the human cars in their order; otherwise it is made anew.
    bool stale = int(g->match().match_cars.size()) != g->expected_car_count() ||
                 g->match().match_cars.size() < expected.size() ||
                 !std::equal(expected.begin(), expected.end(), g->match().match_cars.begin());
    if (stale) {
        // A new car list must not cost the players their standing, so the scores and round number
        // are carried across the reset.
        auto scores = g->match().scores;
        int round = g->match().round_number;
        auto team_scores = g->match().team_scores;
        g->reset_match();
        g->match().scores = scores;
        g->match().round_number = round;
        g->match().team_scores = team_scores;
    }

    std::vector<std::string> order = g->match().match_cars;
    // Red ids go first and blue ones after. With the spawn places sorted by x below, red fills the
    // left side and blue the right.
    if (g->setup().is_teams()) {
        std::vector<std::string> red, blue;
        for (const auto& id : order) (g->team_of(id) == 1 ? blue : red).push_back(id);
        order = red;
        order.insert(order.end(), blue.begin(), blue.end());
    }
    auto by_x = [](const eng::Transform& a, const eng::Transform& b) { return a.origin.x < b.origin.x; };
    if (g->setup().is_two_car() && spawns.size() >= 2) {
        std::stable_sort(spawns.begin(), spawns.end(), by_x);
        eng::Transform first = spawns.front();
        std::optional<eng::Transform> second;
        // Looks for a place on the right and on the other side in z, so the two cars start
        // diagonally: (-7, -3.5) is paired with (7, 3.5). Without such a place the rightmost one
        // is used.
        for (const auto& s : spawns)
            if (s.origin.x > 0 && (s.origin.z > 0) != (first.origin.z > 0)) second = s;
        spawns = {first, second ? *second : spawns.back()};
    } else if (g->setup().is_teams()) {
        // A stable sort keeps the shuffled order among places with equal x, so team mates still
        // swap places from round to round.
        std::stable_sort(spawns.begin(), spawns.end(), by_x);
    }

    const int difficulty = std::clamp(g->record().difficulty, 0, 2);
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& id = order[i];
        // An index of -1 marks a car the computer drives; computer_only forces it on all of them.
        int pidx = options_.computer_only ? -1 : g->setup().player_index_of(id);
        auto car = std::make_unique<Car>();
        car->setup(id, pidx >= 0, difficulty);
        car->player_index = pidx;
        car->device = g->setup().is_multi() && pidx >= 0 ? g->setup().player_device(pidx) : DEVICE_ANY;
        car->team = g->team_of(id);
        car->set_name("Car_" + id);
        car->process_mode = eng::ProcessMode::Pausable;

        // With more cars than places the list starts over, so a place can be given out twice.
        const eng::Transform& sp = spawns[i % spawns.size()];
        eng::Vec3 pos = sp.origin;
        pos.y = std::max(pos.y, 0.3f);
        eng::Vec3 facing = eng::flat(-sp.basis[2]);
        // A spawn that points almost straight up or down has no usable heading once flattened, so
        // the car faces the table centre instead.
        if (glm::length(facing) < 0.1f) facing = eng::flat(-pos);
        eng::Transform xf{eng::basis_facing(facing), pos};
        car->set_transform(xf);
        Car* c = static_cast<Car*>(add_child(std::move(car)));
        c->teleport(xf);
        // Without this the car could be drawn gliding in from its earlier transform.
        c->reset_physics_interpolation();
        c->eliminated.connect(this, [this](Car* out) { _on_car_eliminated(out); });
        // Hits are only collected here; _flush_hits turns them into effects at the start of a
        // frame.
        c->hit.connect(this, [this](Car* a, Car* b, double s) { hit_reports_.add(a, b, s); });
        cars.push_back(c);
        if (c->is_player) {
            humans.push_back(c);
            // Player index 0 is preferred whatever its place in the order, with the first human as
            // the fallback. In a computer-only round player stays null.
            if (pidx == 0 || !player) player = c;
        } else {
            // The driver's seed comes from rng_, so a fixed arena seed also fixes the drivers'
            // seeds.
            c->add<AiDriver>(c, g->ai_difficulty(), _ts, rng_.randi64());
        }
    }
}

// Makes each pocket swallow what enters it: cars run their own fall, billiard balls lose their
// collisions.
void Arena::setup_pockets() {
    for (eng::Node* n : tree()->nodes_in_group("pocket")) {
        auto* area = dynamic_cast<eng::Area3D*>(n);
        if (!area) continue;
        area->set_monitoring(true);
        area->body_entered.connect(this, [area](eng::Node* body) {
            if (auto* car = dynamic_cast<Car*>(body)) {
                car->fall_into_pocket(area->global_position());
            } else if (auto* ball = dynamic_cast<eng::RigidBody3D*>(body);
                       ball && ball->is_in_group("billiard_ball")) {
                // With no layer and no mask the ball touches nothing and drops through the table;
                // _process removes it once it is below -14.
                ball->set_collision_layer(0);
                ball->set_collision_mask(0);
            }
        });
    }
}

void Arena::_setup_hud() {
    Game* g = game();
    std::unique_ptr<eng::Node> display;
    if (auto& fn = MatchBuilders::of(*tree()).display) display = fn(*this);
    // A plain node keeps hud non-null, and _hud_call skips it because it is no MatchDisplay.
    if (!display) display = std::make_unique<eng::Node>("HudLayer");
    hud = add_child(std::move(display));
    _hud_call("set_round", {g->match().round_number});
    // This runs before rules_->set_up, so a mode's refresh_scores must not depend on anything
    // prepared there.
    _refresh_scores();
    _hud_call("set_boost", {1.0});
    if (g->setup().is_multi() && !g->setup().net_online) {
        eng::Array infos;
        for (Car* c : humans) {
            eng::Dictionary info;
            info.set("index", c->player_index);
            info.set("car", c->car_id);
            infos.push_back(info);
        }
        _hud_call("setup_players", {infos, g->setup().has_touch_player()});
    }
}

void Arena::_refresh_scores() {
    if (rules_) rules_->refresh_scores(*this);
}

void Arena::setup_mode_and_tracker() {
    Game* g = game();
    MatchBuilders& b = MatchBuilders::of(*tree());
    if (g->setup().is_special_mode() && b.mode) {
        std::string word = g->setup().is_soccer() ? "soccer" : g->setup().multi_mode;
        if (auto ctrl = b.mode(*this, word)) {
            ctrl->set_name("Mode_" + word);
            ctrl->process_mode = eng::ProcessMode::Pausable;
            mode_ctrl = add_child(std::move(ctrl));
            _hud_call("set_horn_visible", {true});
        }
    }
    // Connected after the scene's own handlers, so the scene always sees an elimination first.
    if (g->setup().mode == "challenge" && b.tracker)
        if (auto t = b.tracker(*this)) tracker = add_child(std::move(t));
}

// ---------------------------------------------------------------- countdown

void Arena::start_countdown() {
    Game* g = game();
    // Controls stay locked until go() hands them back.
    for (Car* c : cars) c->controls_enabled = false;
    std::string intro;
    // The most specific source names the round: the challenge tracker, then the mode's controller,
    // then the rules.
    if (tracker) {
        auto* t = dynamic_cast<ArenaTracker*>(tracker);
        intro = t ? t->title() : g->challenge().get_string("title");
    } else if (auto* m = dynamic_cast<ArenaMode*>(mode_ctrl)) {
        intro = m->intro_text();
    } else {
        intro = rules_->intro_text(*this);
    }
    show_banner(intro, 1.0);
    // The digits and "GO!" follow from the countdown's clock (advance_round).
}

void Arena::countdown_digit(int digit) {
    show_banner(std::to_string(digit), 0.6);
    if (Game* g = game()) g->event(MatchEvent::Countdown);
}

// Opens play. The phase changes first, so listeners of round_phase_entered and the rules' on_go
// run while the cars are still locked; the controller and tracker start once the cars can move.
void Arena::go() {
    Game* g = game();
    enter_phase(RoundPhase::Play);
    show_banner("GO!", 0.7);
    g->event(MatchEvent::Go);
    rules_->on_go(*this);
    for (Car* c : cars)
        if (c->alive) c->controls_enabled = true;
    if (auto* m = dynamic_cast<ArenaMode*>(mode_ctrl)) m->on_go();
    if (auto* t = dynamic_cast<ArenaTracker*>(tracker)) t->start();
}

void Arena::enter_phase(RoundPhase phase) {
    // advance_round asks for Decided on each frame with _round_over set, so the answer of
    // round_.enter is what keeps the signal from being repeated.
    if (round_.enter(phase)) round_phase_entered.emit(phase);
}

void Arena::advance_round(double dt) {
    if (waiting_for_clients_) {
        clients_waited_ += dt;
        NetHostApi* host = net_host();
        // Returning here keeps round_ from advancing, so the countdown clock stands still during
        // the wait. If the host is gone or CLIENTS_WAIT has passed, the round starts anyway.
        if (host && !host->clients_ready() && clients_waited_ < CLIENTS_WAIT) return;
        waiting_for_clients_ = false;
        start_countdown();
    }
    // A controller that decides its match itself may only set the flag.
    if (_round_over) enter_phase(RoundPhase::Decided);
    round_.advance(dt);
    switch (round_.phase()) {
        case RoundPhase::Countdown:
            // The digits 3, 2 and 1 come at 1.1, 1.75 and 2.4 s, and go() follows at 3.05 s.
            for (int k = 0; k < 3; ++k)
                if (round_.reached(COUNTDOWN_FIRST + k * COUNTDOWN_STEP)) countdown_digit(3 - k);
            if (round_.reached(COUNTDOWN_FIRST + 3 * COUNTDOWN_STEP)) go();
            break;
        case RoundPhase::Decided:
            // Without an outcome nothing is scored here and the phase stays put, which leaves the
            // ending to a controller that set only _round_over.
            if (outcome_ && round_.reached(WAIT_BEFORE_SCORE)) {
                // The winner's car may have been freed during the wait. An expired winner_life
                // then scores the round for nobody, and the raw pointer is not used.
                RoundOutcome o = *outcome_;
                if (o.by_team)
                    score_team(o.team);
                else
                    score_winner(o.winner_life.expired() ? nullptr : o.winner);
                _after_match_or_next_round();
            }
            break;
        case RoundPhase::Waiting:
            if (round_.reached(WAIT_BEFORE_NEXT)) leave_round();
            break;
        case RoundPhase::Play:
        case RoundPhase::Ended:
            break;
    }
}

// ---------------------------------------------------------------- per frame

void Arena::_process(double dt) {
    _flush_hits();
    Game* g = game();
    if (!g || !tree() || !rules_) return;
    advance_round(dt);
    if (tree()->paused) return;
    _prewarm_if_quality_changed();
    _time += dt;
    // The match clock leaves out the opening: 3.2 s lies just past the 3.05 s at which an
    // undelayed countdown reaches "GO!".
    if (!_round_over && _time > 3.2) g->match().match_elapsed += dt;
    rules_->process(*this, dt);
    if (sudden_death_on()) {
        check_sudden_death();
        // A challenge's tracker keeps its own limit, counted from "GO!" rather than from the scene's start.
        if (!tracker) check_round_time_limit();
    }
    update_display();
    update_camera(dt);
    // Swallowed balls fall for ever otherwise. queue_free puts the removal off, so the group is
    // not changed while it is being walked.
    for (eng::Node* n : tree()->group("billiard_ball"))
        if (auto* b = dynamic_cast<eng::Node3D*>(n); b && b->global_position().y < -14.0f) b->queue_free();
    _powerup_timer -= dt;
    if (_powerup_timer <= 0 && !_round_over) {
        // Set afresh rather than added to, so a long frame leads to one try, not several. The
        // first try comes after the 4 s the timer starts with.
        _powerup_timer = POWERUP_INTERVAL;
        _spawn_powerup();
    }
}

void Arena::update_display() {
    Game* g = game();
    // Local multiplayer reports each human by index; other matches, online ones included, show
    // only player's own meters.
    if (g->setup().is_multi() && !g->setup().net_online) {
        for (Car* c : humans)
            _hud_call("set_player_state",
                      {c->player_index, c->boost, c->active_powerup, c->powerup_fraction(), c->alive});
    } else if (player) {
        _hud_call("set_boost", {player->boost});
        _hud_call("set_powerup", {player->active_powerup, player->powerup_fraction()});
    }
}

// Eases the camera towards a point near its rest position that leans with the middle of the living
// cars, and leans further towards the focus during slow motion.
void Arena::update_camera(double dt) {
    eng::Vec3 centre(0.0f);
    int n = 0;
    for (Car* c : cars)
        if (c->alive) {
            centre += c->global_position();
            ++n;
        }
    // With no car left the centre stays at the origin and the camera drifts back to rest.
    if (n > 0) centre /= float(n);
    // If the cars' middle is at x = 4, the target moves 0.6 sideways.
    eng::Vec3 target = _cam_base + eng::Vec3(0.15f * centre.x, 0, 0.1f * centre.z);
    eng::Vec3 pos = camera->position();
    if (_slow_left > 0 && _slow_focus) {
        eng::Vec3 f = _slow_focus->global_position();
        // Stops the camera from following a falling car deep below the table.
        f.y = std::max(f.y, -3.0f);
        f += eng::Vec3(0, 7.5f, 5.0f) * float(_ts);
        target += (f - target) * 0.45f;
        // dt is slowed by time_scale, so it is divided back to real seconds: at a scale of 0.3, a
        // dt of 0.006 counts as 0.02. The 0.05 floor prevents a division by zero.
        double real = dt / std::max(tree()->time_scale, 0.05);
        _slow_left -= real;
        pos += (target - pos) * float(std::min(1.0, 3.0 * real));
    }
    // A shake of 1 fades out in 0.4 s.
    _shake = std::max(0.0, _shake - 2.5 * dt);
    // The cap at 1 keeps a frame longer than half a second from throwing the camera past its
    // target.
    pos += (target - pos) * float(std::min(1.0, 2.0 * dt));
    // Two numbers are drawn even when nothing shakes. Skipping them would shift the later draws
    // from rng_ in a seeded round.
    eng::Vec3 jitter(float(rng_.randf_range(-1, 1)), float(rng_.randf_range(-1, 1)), 0.0f);
    camera->set_position(pos + jitter * float(_shake * 0.35));
}

}  // namespace pf
