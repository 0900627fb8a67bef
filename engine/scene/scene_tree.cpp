/*
 * Runs a scene tree frame by frame and owns what hangs on it. advance() turns a real frame time
 * into scaled time, walks a flat list of the nodes, feeds an accumulator that pays out fixed
 * steps, then moves timers and tweens and does the work queued during the frame. Callbacks may
 * change almost anything while they run, so raw node pointers are kept beside a lifetime or a tree
 * serial and checked before use. Removals leave marks or gaps that are swept once no loop depends
 * on the positions. structure_version_ ties it together: nodes entering or leaving raise it, and
 * the process list is rebuilt when it lags behind.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// Deferred calls and frees may queue more of themselves; this many rounds run in one frame, the rest waits.
constexpr int MAX_FLUSH_ROUNDS = 16;
}  // namespace

// The counter is shared by every tree, so a type's number may lie beyond the end of ext_by_type_
// in a tree that has not made that extension; find_ext checks the size for this. It is atomic so
// that two threads cannot draw the same number.
size_t SceneTree::next_ext_type() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The root gets a concrete mode because the Inherit chains of the nodes below end at it.
SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->process_mode = ProcessMode::Pausable;
    root_->propagate_enter(this);
}

SceneTree::~SceneTree() {
    // Nodes leave properly (they may still talk to extensions), then die, then the extensions go.
    root_->propagate_exit();
    root_->expire_subtree();
    root_.reset();
    // Queued callbacks are destroyed while the extensions still exist, since objects they captured
    // may reach for one as they die.
    tweens_.clear();
    timers_.clear();
    deferred_.clear();
    next_frame_.clear();
    next_physics_.clear();
    frees_.clear();
    while (!exts_.empty()) {
        // The slot is cleared before the extension dies, so find_ext answers nullptr for it
        // instead of a half-destroyed object. Going from the back, an extension made after another
        // can still find the earlier one in its destructor.
        ext_by_type_[exts_.back()->type] = nullptr;
        exts_.pop_back();
    }
}

// --- bookkeeping called by Node -------------------------------------------------------------------------

void SceneTree::node_entered(Node* node) {
    // A fresh serial is given on each entry, so a node that leaves and comes back does not match
    // the serial noted for its earlier stay.
    node->tree_serial_ = ++next_serial_;
    in_tree_[node] = node->tree_serial_;
    for (const auto& g : node->groups_) group_add(node, g);
    ++structure_version_;
}

void SceneTree::node_exiting(Node* node) {
    in_tree_.erase(node);
    for (const auto& g : node->groups_) group_remove(node, g);
    ++structure_version_;
}

void SceneTree::group_add(Node* node, const std::string& group) {
    auto it = groups_.find(group);
    // A map does not move its elements when it grows, so references from group() and the pointers
    // in gapped_groups_ survive new names.
    if (it == groups_.end()) it = groups_.emplace(group, NodeGroup{}).first;
    it->second.add(node);
}

void SceneTree::group_remove(Node* node, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    // remove() answers true only for the first gap, which keeps a group from being listed twice
    // before close_group_gaps() runs.
    if (it->second.remove(node)) gapped_groups_.push_back(&it->second);
}

void SceneTree::close_group_gaps() {
    for (NodeGroup* g : gapped_groups_) g->close_gaps();
    gapped_groups_.clear();
}

void SceneTree::queue_delete(Node* node) {
    frees_.emplace_back(node, node->lifetime());
}

void SceneTree::queue_deferred(const Node* node, std::function<void()> fn) {
    // The first field records whether there was an owner at all; the lifetime is looked at only
    // when it is true, so calls without an owner are not dropped.
    deferred_.push_back({node != nullptr, node_lifetime(node), std::move(fn)});
}

// Looks the address up without following the pointer, so it may be given a node that no longer
// exists. A node listed with serial 7 that left and re-entered as 12 gives false, as does another
// node created at the same address.
bool SceneTree::still_here(Node* node, uint64_t id) const {
    auto it = in_tree_.find(node);
    return it != in_tree_.end() && it->second == id;
}

// --- the frame ------------------------------------------------------------------------------------------

void SceneTree::advance(double real_dt) {
    if (advancing_) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(advancing_);
    // The finite test is needed besides the sign test, because NaN compares false with 0 and would
    // spoil real_time_ and the accumulator for good.
    if (!std::isfinite(real_dt) || real_dt < 0) real_dt = 0;
    ++frame_;
    real_time_ += real_dt;
    // With a scale of 0 the frame still runs: nodes and hooks get a dt of 0, while work on real
    // time moves on.
    double scale = std::isfinite(time_scale) && time_scale > 0 ? time_scale : 0;
    double dt = real_dt * scale;

    run_hooks(Hook::FrameBegin, real_dt);
    run_once(next_frame_);
    process_nodes(false, dt);
    run_hooks(Hook::Process, dt);

    // What is left over carries into the next frame. A dt of 0.04 pays for two steps of 1/60 and
    // leaves about 0.0067, an interpolation fraction of 0.4.
    accumulator_ += dt;
    int steps = 0;
    // The small tolerance keeps sums of equal fractions of a step (time scale 0.5, 120 Hz) from missing one.
    while (accumulator_ + 1e-9 >= PHYSICS_DT && steps < max_physics_steps_per_frame) {
        physics_step();
        accumulator_ -= PHYSICS_DT;
        ++steps;
    }
    // Only whole steps are dropped; the fraction stays. With the limit at 8, a dt of 0.21 is worth
    // 12.6 steps: 8 run, 4.6 remain, and fmod keeps 0.6 of a step.
    if (accumulator_ >= PHYSICS_DT) accumulator_ = std::fmod(accumulator_, PHYSICS_DT);  // behind: drop it
    // The tolerance can pay for a step slightly early and leave a tiny negative rest, which would
    // make the interpolation fraction negative.
    if (accumulator_ < 0) accumulator_ = 0;

    advance_timers(dt, real_dt);
    advance_tweens(dt, real_dt);
    end_of_frame();
    run_hooks(Hook::FrameEnd, real_dt);
}

// Leaves frame_, the real clock, the accumulator, timers and tweens untouched. With `steps` at 0
// or below, the end-of-frame work still runs.
void SceneTree::step_physics_only(int steps) {
    if (advancing_) return;
    advancing_ = true;
    for (int i = 0; i < steps; ++i) physics_step();
    end_of_frame();
    advancing_ = false;
}

void SceneTree::physics_step() {
    process_nodes(true, PHYSICS_DT);
    if (!paused) {
        run_hooks(Hook::PhysicsStep, PHYSICS_DT);
        run_hooks(Hook::PostPhysics, PHYSICS_DT);
    }
    // Counts paused steps too, and comes before the queued callbacks, so they already see the new
    // number.
    ++physics_frame_;
    run_once(next_physics_);
}

void SceneTree::refresh_process_list() {
    // Entries are addressed by index during a pass, so the lists must not be rebuilt until it has
    // ended.
    if (list_version_ == structure_version_ || iterating_ > 0) return;
    list_.clear();
    list_ids_.clear();
    list_parents_.clear();
    process_calls_.clear();
    physics_calls_.clear();
    std::vector<std::pair<Node*, int32_t>> stack;
    // Children are pushed in reverse so that the first is popped first, giving parents before
    // children and siblings in order. If the root holds A and B, and A holds C, the list is A, C,
    // B with parents -1, 0, -1. The root itself is not listed.
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it)
        stack.emplace_back(it->get(), -1);
    while (!stack.empty()) {
        auto [n, parent] = stack.back();
        stack.pop_back();
        const auto index = uint32_t(list_.size());
        list_.push_back(n);
        list_ids_.push_back(n->tree_serial_);
        list_parents_.push_back(parent);
        if (!n->no_process_) process_calls_.push_back(index);
        if (!n->no_physics_process_) physics_calls_.push_back(index);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.emplace_back(it->get(), int32_t(index));
    }
    modes_.assign(list_.size(), ProcessMode::Inherit);
    // Pass numbers start at 1, so 0 marks a mode as not yet resolved.
    modes_pass_.assign(list_.size(), 0);
    list_version_ = structure_version_;
}

// Follows Inherit upwards and stores the answer at each level, so siblings share the work on their
// common parents. It reads parents through list_, which is valid only while the tree's structure
// is the one the list was built from; process_nodes() calls it only then.
ProcessMode SceneTree::resolved_mode(uint32_t i, ProcessMode root_mode) {
    if (modes_pass_[i] == pass_) return modes_[i];
    const Node* n = list_[i];
    ProcessMode mode = n->process_mode;
    if (mode == ProcessMode::Inherit)
        mode = list_parents_[i] < 0 ? root_mode : resolved_mode(uint32_t(list_parents_[i]), root_mode);
    modes_[i] = mode;
    modes_pass_[i] = pass_;
    return mode;
}

void SceneTree::process_nodes(bool physics, double dt) {
    refresh_process_list();
    ++iterating_;
    const uint64_t version = list_version_;
    const ProcessMode root_mode = root_->effective_process_mode();
    ++pass_;
    std::vector<uint32_t>& calls = physics ? physics_calls_ : process_calls_;
    // The call list is compacted in place during the walk: `kept` does not pass `k`, so no unread
    // entry is overwritten.
    size_t kept = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        const uint32_t i = calls[k];
        Node* n = list_[i];
        bool allowed;
        if (structure_version_ == version) {
            // Learnt in an earlier pass: the node has nothing to do, now or later.
            if (physics ? n->no_physics_process_ : n->no_process_) continue;
            calls[kept++] = i;
            // Modes are resolved only along the chains above the nodes called, once per pass.
            ProcessMode mode = resolved_mode(i, root_mode);
            allowed = mode == ProcessMode::Always || (mode == ProcessMode::Pausable && !paused) ||
                      (mode == ProcessMode::WhenPaused && paused);
        } else {
            // The tree changed under us: a listed node may be gone (or another may live at its address).
            calls[kept++] = i;
            // This must come before anything that follows `n`. The cached modes are not used from
            // here on, as the parents in the list may be gone too; the node is asked instead.
            // Nodes that joined during the pass are not listed and wait for the next one.
            if (!still_here(n, list_ids_[i])) continue;
            allowed = n->can_process();
        }
        if (!allowed || n->queued_for_deletion_) continue;
        // The no-callback flags are tested here as well because the branch for a changed tree has
        // not looked at them.
        if (physics ? !n->physics_process_enabled_ || n->no_physics_process_
                    : !n->process_enabled_ || n->no_process_)
            continue;
        if (physics)
            n->_physics_process(dt);
        else
            n->_process(dt);
    }
    // After a change of the tree during the pass the lists are rebuilt before the next one anyway.
    calls.resize(kept);
    --iterating_;
}

void SceneTree::advance_timers(double scaled_dt, double real_dt) {
    const size_t count = timers_.size();  // timers made by a timeout wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.dead) continue;
        // The lifetime is tested first; the owner pointer may be followed only if it has not
        // expired.
        if (t.owned && (t.life.expired() || t.owner->is_queued_for_deletion())) {
            t.dead = true;
            continue;
        }
        // For a real frame of 0.016 at time scale 0.5, a RealTime timer loses 0.016, the others
        // 0.008, and a Pausable one nothing while paused.
        double d = t.kind == TimerKind::RealTime ? real_dt
                                                 : (t.kind == TimerKind::Pausable && paused ? 0 : scaled_dt);
        t.left -= d;
        // The tolerance absorbs rounding from many small subtractions, which could otherwise delay
        // the timeout by a frame.
        if (t.left > 1e-9) continue;
        t.dead = true;
        std::function<void()> fn = std::move(t.fn);  // `t` may move when the callback makes a timer
        if (fn) fn();
    }
    // Erasing waits until the loop is over, so the indexes hold while callbacks cancel timers.
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void SceneTree::advance_tweens(double scaled_dt, double real_dt) {
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the tween alive and reachable if its callbacks create tweens
        // and the vector reallocates.
        std::shared_ptr<Tween> tw = tweens_[i];
        if (!tw->is_valid()) continue;
        if (!tw->owner_alive()) {
            tw->kill();
            continue;
        }
        bool run = true;
        switch (tw->pause_mode()) {
            case Tween::PauseMode::Bound:
                run = tw->owner() ? tw->owner()->can_process() : !paused;
                break;
            case Tween::PauseMode::Process:
                run = true;
                break;
            case Tween::PauseMode::Stop:
                run = !paused;
                break;
        }
        if (run) tw->advance(tw->ignores_time_scale() ? real_dt : scaled_dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->is_valid(); });
}

void SceneTree::end_of_frame() {
    // Deferred calls go before frees, so a call can still use a node queued for freeing in this
    // frame, and a node it queues is freed in the same frame.
    flush_deferred();
    flush_frees();
    if (screen_change_requested_) {
        apply_screen_change();
        // What the new screen's builders queued belongs to this frame too.
        flush_deferred();
        flush_frees();
    }
    // Last, because the callbacks above may still be walking a group.
    close_group_gaps();
}

void SceneTree::flush_deferred() {
    // A call that queues itself again runs 16 times here, and the next one stays queued. Lifetimes
    // are tested just before each call, as an earlier one in the batch may have freed the owner.
    for (int round = 0; round < MAX_FLUSH_ROUNDS && !deferred_.empty(); ++round) {
        std::vector<Deferred> batch;
        batch.swap(deferred_);
        for (auto& d : batch) {
            if (d.owned && d.life.expired()) continue;
            if (d.fn) d.fn();
        }
    }
}

void SceneTree::run_once(std::vector<Deferred>& queue) {
    if (queue.empty()) return;
    std::vector<Deferred> batch;
    batch.swap(queue);  // what these callbacks queue waits for the next one
    for (auto& d : batch)
        if (!(d.owned && d.life.expired()) && d.fn) d.fn();
}

void SceneTree::on_next_frame(const Node* owner, std::function<void()> fn) {
    next_frame_.push_back({owner != nullptr, node_lifetime(owner), std::move(fn)});
}

void SceneTree::on_next_physics_step(const Node* owner, std::function<void()> fn) {
    next_physics_.push_back({owner != nullptr, node_lifetime(owner), std::move(fn)});
}

void SceneTree::flush_frees() {
    for (int round = 0; round < MAX_FLUSH_ROUNDS && !frees_.empty(); ++round) {
        std::vector<std::pair<Node*, std::weak_ptr<void>>> batch;
        batch.swap(frees_);
        for (auto& [node, life] : batch) {
            // Already gone with a freed ancestor, or taken out of the tree by its owner meanwhile.
            if (life.expired() || !node->tree_ || !node->parent_) continue;
            std::unique_ptr<Node> owned = node->parent_->remove_child(node);
            if (!owned) continue;
            owned->expire_subtree();
            owned.reset();
        }
    }
}

// --- hooks ----------------------------------------------------------------------------------------------

int SceneTree::add_hook(Hook hook, std::function<void(double)> fn) {
    int id = next_hook_id_++;
    hooks_.push_back({id, hook, std::move(fn)});
    return id;
}

void SceneTree::remove_hook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.removed = true;
    // While hooks run, the entry is only marked, because erasing would shift the positions
    // run_hooks() is walking; the outermost run sweeps it afterwards.
    if (hooks_running_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

void SceneTree::run_hooks(Hook hook, double dt) {
    ++hooks_running_;
    // Hooks added during this run lie past `count` and are not called in it. One removed by an
    // earlier hook is skipped, since the mark is read at each visit.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].removed || hooks_[i].hook != hook) continue;
        std::function<void(double)> fn = hooks_[i].fn;  // the vector may grow while it runs
        fn(dt);
    }
    if (--hooks_running_ == 0) std::erase_if(hooks_, [](const HookEntry& h) { return h.removed; });
}

// --- timers and tweens ----------------------------------------------------------------------------------

int SceneTree::create_timer(const Node* owner, double seconds, TimerKind kind,
                            std::function<void()> on_timeout) {
    int id = next_timer_id_++;
    // Positive infinity becomes a time so large that subtracting frame times does not change it;
    // NaN and negative infinity become 0 and are due at the next visit.
    if (!std::isfinite(seconds)) seconds = seconds > 0 ? 1e300 : 0;
    timers_.push_back(
        {id, owner, node_lifetime(owner), seconds, kind, std::move(on_timeout), owner != nullptr});
    return id;
}

void SceneTree::cancel_timer(int id) {
    for (auto& t : timers_)
        if (t.id == id) t.dead = true;
}

int SceneTree::timer_count() const {
    return int(std::count_if(timers_.begin(), timers_.end(),
                             [](const Timer& t) { return !t.dead && !(t.owned && t.life.expired()); }));
}

Tween& SceneTree::create_tween(const Node* owner) {
    tweens_.push_back(std::make_shared<Tween>(owner));
    // The tween lives on the heap behind a shared pointer, so growth of the vector does not
    // invalidate this reference.
    return *tweens_.back();
}

int SceneTree::tween_count() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->is_valid(); }));
}

// --- groups ---------------------------------------------------------------------------------------------

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? std::vector<Node*>{} : it->second.to_vector();
}

const NodeGroup& SceneTree::group(std::string_view group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) it = groups_.emplace(std::string(group), NodeGroup{}).first;
    return it->second;
}

Node* SceneTree::first_node_in_group(std::string_view group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? nullptr : it->second.front();
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node*)>& fn) {
    std::vector<std::pair<Node*, std::weak_ptr<void>>> snapshot;
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    // Lifetimes are taken along because `fn` may free, move or ungroup members still to come; each
    // is checked again just before its call. Nodes that join meanwhile are not visited.
    for (Node* n : it->second) snapshot.emplace_back(n, n->lifetime());
    for (auto& [n, life] : snapshot)
        if (!life.expired() && n->tree_ == this && n->is_in_group(group)) fn(n);
}

// --- screens and services -------------------------------------------------------------------------------

void SceneTree::register_screen(std::string name, std::function<std::unique_ptr<Node>()> builder) {
    screens_[std::move(name)] = std::move(builder);
}

bool SceneTree::has_screen(std::string_view name) const {
    return screens_.count(std::string(name)) > 0;
}

// Only notes the request, so a node of the current screen can call this without being destroyed
// under its own feet.
void SceneTree::change_screen(std::string name) {
    pending_screen_ = std::move(name);
    screen_change_requested_ = true;
}

Node* SceneTree::current_screen() {
    if (!current_screen_ || current_screen_life_.expired() || current_screen_->tree_ != this) return nullptr;
    return current_screen_;
}

std::string SceneTree::current_screen_name() const {
    return current_screen_name_;
}

void SceneTree::apply_screen_change() {
    // The request is taken down before the builder runs, so a change_screen() made by the builder
    // or by a screen_changed listener is kept for the next end of frame.
    screen_change_requested_ = false;
    std::string name = std::move(pending_screen_);
    pending_screen_.clear();
    auto it = screens_.find(name);
    if (it == screens_.end() || !it->second) {
        std::fprintf(stderr, "scene: no screen named \"%s\"\n", name.c_str());
        return;
    }
    // Built while the old screen still stands, so a failed build costs nothing; the new one enters
    // the tree only after the old has left.
    std::unique_ptr<Node> fresh = it->second();
    if (!fresh) {
        std::fprintf(stderr, "scene: screen \"%s\" built nothing\n", name.c_str());
        return;
    }
    int index = -1;
    if (Node* old = current_screen()) {
        Node* holder = old->parent_;
        // The new screen takes over the old one's place under the root: with services at 0 and 1
        // and the screen at 2, it goes in at 2.
        index = holder == root_.get() ? old->index_in_parent() : -1;
        if (std::unique_ptr<Node> gone = holder->remove_child(old)) {
            gone->expire_subtree();
            gone.reset();
        }
    }
    Node* added = root_->add_child_at(std::move(fresh), index);
    current_screen_ = added;
    current_screen_life_ = added->lifetime();
    current_screen_name_ = name;
    screen_changed.emit(name);
}

Node* SceneTree::add_service(std::unique_ptr<Node> service) {
    if (!service) return nullptr;
    Node* screen = current_screen();
    // Using the screen's own index puts services ahead of it in the order they were added, so
    // their callbacks run before the screen's.
    int index = screen && screen->parent_ == root_.get() ? screen->index_in_parent() : -1;
    Node* added = root_->add_child_at(std::move(service), index);
    if (added) services_.emplace_back(added, added->lifetime());
    return added;
}

Node* SceneTree::service(std::string_view name) {
    // Freed services are dropped first, so the loop below follows only live pointers. If names
    // repeat, the earliest added still under the root is found.
    std::erase_if(services_, [](const auto& s) { return s.second.expired(); });
    for (auto& [node, life] : services_)
        if (node->name() == name && node->parent_ == root_.get()) return node;
    return nullptr;
}

double SceneTree::monotonic_seconds() const {
    // The small addend, in milliseconds, lifts sums that rounding left just short: 1233.9999999
    // counts as 1234, while 16.6 still becomes 16, or 0.016 s.
    return std::floor(real_time_ * 1000 + 1e-6) / 1000;
}

}  // namespace eng
