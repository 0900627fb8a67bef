// The tree of nodes and its frame: per-frame and fixed-step callbacks, pause, time scale, timers, tweens,
// end-of-frame work (deferred calls, frees, change of screen), named services and per-tree extensions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/node_group.h"
#include "engine/scene/signal.h"
#include "engine/scene/tween.h"

namespace eng {

class SceneTree {
  public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() { return root_.get(); }  // named "root"
    const Node* root() const { return root_.get(); }

    // One frame, in this order:
    //  1. FrameBegin hooks (real dt)
    //  2. nodes' _process(scaled dt) in tree order, then Process hooks (scaled dt)
    //  3. fixed steps from an accumulator of scaled dt, at most max_physics_steps_per_frame (the surplus is
    //     dropped): per step nodes' _physics_process(PHYSICS_DT), then PhysicsStep hooks, then PostPhysics
    //     hooks. While paused the PhysicsStep and PostPhysics hooks are skipped (the world stands still)
    //     but nodes that run while paused still get their fixed steps.
    //  4. timers, then tweens
    //  5. deferred calls (also those queued by deferred calls, up to a bound), queued frees, change of screen
    //  6. FrameEnd hooks (real dt)
    // Negative or non-finite dt counts as 0. A call from inside a frame (a hook, a callback) is ignored.
    void advance(double real_dt);
    // `steps` fixed steps (nodes, PhysicsStep, PostPhysics), then the end-of-frame work of step 5.
    // Ignored from inside a frame.
    void step_physics_only(int steps);

    bool paused = false;
    double time_scale = 1.0;  // negative counts as 0
    static constexpr double PHYSICS_DT = 1.0 / 60;
    int max_physics_steps_per_frame = 8;
    double physics_interpolation_fraction() const { return accumulator_ / PHYSICS_DT; }
    uint64_t frame() const { return frame_; }
    uint64_t physics_frame() const { return physics_frame_; }
    // Sum of the real frame times given to advance(), in whole milliseconds / 1000: the clock for event
    // times. Deterministic under a fixed frame time.
    double monotonic_seconds() const;

    // Screens: builders by name; a change happens at the end of the frame. The last request of a frame
    // wins; an unknown name or a builder returning nothing leaves the current screen in place.
    void register_screen(std::string name, std::function<std::unique_ptr<Node>()> builder);
    bool has_screen(std::string_view name) const;
    void change_screen(std::string name);
    Node* current_screen();  // nullptr when none (or it was freed)
    std::string current_screen_name() const;
    std::string pending_screen() const { return pending_screen_; }
    Signal<const std::string&> screen_changed;  // after the new screen entered the tree

    // Named services: children of the root that outlive screens. Placed before the current screen.
    Node* add_service(std::unique_ptr<Node> service);
    Node* service(std::string_view name);
    template <class T>
    T* service_as(std::string_view name) {
        return dynamic_cast<T*>(service(name));
    }

    // One T per tree, made on first use. Extensions are destroyed after every node (nodes may still talk
    // to them while leaving), in reverse order of creation.
    template <class T>
    T& ext() {
        if (T* found = find_ext<T>()) return *found;
        const size_t type = ext_type<T>();
        auto holder = std::make_unique<ExtHolder<T>>();
        holder->type = type;
        T* raw = &holder->value;
        if (ext_by_type_.size() <= type) ext_by_type_.resize(type + 1, nullptr);
        ext_by_type_[type] = holder.get();
        exts_.push_back(std::move(holder));
        return *raw;
    }
    // Asked for every step by much of the game (the match context, whether anything draws): a slot per
    // type rather than a hash of the type's name.
    template <class T>
    T* find_ext() {
        const size_t type = ext_type<T>();
        ExtBase* e = type < ext_by_type_.size() ? ext_by_type_[type] : nullptr;
        return e ? &static_cast<ExtHolder<T>*>(e)->value : nullptr;
    }

    enum class Hook { FrameBegin, Process, PhysicsStep, PostPhysics, FrameEnd };
    int add_hook(Hook hook, std::function<void(double)> fn);  // runs in order of adding within a hook
    void remove_hook(int id);                                 // safe from inside a hook
    Signal<Node*> node_added;  // every node entering the tree, parents before children

    // One-shot timers. Pausable: stops while paused, follows the time scale. WhilePaused: runs on while
    // paused, follows the time scale. RealTime: real frame time, ignores pause and time scale.
    // A timer whose owner is freed (or queued for freeing) never fires; a null owner ties it to the tree.
    enum class TimerKind { Pausable, WhilePaused, RealTime };
    int create_timer(const Node* owner, double seconds, TimerKind kind, std::function<void()> on_timeout);
    void cancel_timer(int id);
    int timer_count() const;  // timers still waiting

    // Waits for the next frame or fixed step: `fn` runs once at the start of the next frame's processing
    // (before nodes' _process), or right after the next fixed step's PostPhysics hooks. Skipped when the
    // owner is freed by then; a null owner ties it to the tree.
    void on_next_frame(const Node* owner, std::function<void()> fn);
    void on_next_physics_step(const Node* owner, std::function<void()> fn);

    // Tweens advance after timers. A tween with a null owner follows the pause flag as Pausable.
    // The reference stays valid until the tween finishes or is killed; keep handle() to hold on longer.
    Tween& create_tween(const Node* owner);
    int tween_count() const;

    // Nodes in the order they joined the group while inside the tree: a copy, free to change the group
    // while walking it.
    std::vector<Node*> nodes_in_group(std::string_view group) const;
    // The same members without a copy, for code that reads a group every step. The reference stays valid
    // for the tree's life (an unknown group is made, empty); see NodeGroup for changes during a walk.
    const NodeGroup& group(std::string_view group);
    Node* first_node_in_group(std::string_view group) const;
    void call_group(std::string_view group, const std::function<void(Node*)>& fn);  // on a snapshot

    // Internal, used by Node.
    void queue_delete(Node* node);
    void queue_deferred(const Node* node, std::function<void()> fn);

  private:
    friend class Node;
    struct ExtBase {
        virtual ~ExtBase() = default;
        size_t type = 0;
    };
    // A number per extension type, the same in every tree, handed out on first use.
    static size_t next_ext_type();
    template <class T>
    static size_t ext_type() {
        static const size_t type = next_ext_type();
        return type;
    }
    template <class T>
    struct ExtHolder : ExtBase {
        T value{};
    };
    struct Timer {
        int id;
        const Node* owner;
        std::weak_ptr<void> life;
        double left;
        TimerKind kind;
        std::function<void()> fn;
        bool owned;
        bool dead = false;
    };
    struct HookEntry {
        int id;
        Hook hook;
        std::function<void(double)> fn;
        bool removed = false;
    };
    struct Deferred {
        bool owned;
        std::weak_ptr<void> life;
        std::function<void()> fn;
    };

    void node_entered(Node* node);
    void node_exiting(Node* node);
    void group_add(Node* node, const std::string& group);
    void group_remove(Node* node, const std::string& group);
    void run_hooks(Hook hook, double dt);
    void process_nodes(bool physics, double dt);
    void refresh_process_list();
    // The mode of list_[i] with Inherit resolved through its parents, read once per pass.
    ProcessMode resolved_mode(uint32_t i, ProcessMode root_mode);
    bool still_here(Node* node, uint64_t id) const;
    void physics_step();
    void advance_timers(double scaled_dt, double real_dt);
    void advance_tweens(double scaled_dt, double real_dt);
    void end_of_frame();
    void flush_deferred();
    static void run_once(std::vector<Deferred>& queue);
    void flush_frees();
    void apply_screen_change();

    std::vector<std::unique_ptr<ExtBase>> exts_;  // released by hand after the nodes, see the destructor
    std::unique_ptr<Node> root_;
    std::vector<ExtBase*> ext_by_type_;  // by ext_type<T>(); nullptr where this tree has none

    std::unordered_map<const Node*, uint64_t> in_tree_;  // node -> tree serial
    uint64_t structure_version_ = 0;
    uint64_t next_serial_ = 0;
    int iterating_ = 0;
    uint64_t list_version_ = ~uint64_t(0);
    std::vector<Node*> list_;
    std::vector<uint64_t> list_ids_;
    std::vector<int32_t> list_parents_;  // index of the parent in list_, -1 for children of the root
    // The indexes in list_ each pass calls: a node that turned out to have no callback of its own
    // leaves its pass's list.
    std::vector<uint32_t> process_calls_;
    std::vector<uint32_t> physics_calls_;
    std::vector<ProcessMode> modes_;  // per list index, valid in the pass named by modes_pass_
    std::vector<uint64_t> modes_pass_;
    uint64_t pass_ = 0;

    void close_group_gaps();

    // Never erased: NodeGroup references handed out stay valid.
    std::map<std::string, NodeGroup, std::less<>> groups_;
    std::vector<NodeGroup*> gapped_groups_;  // groups a member left this frame
    std::vector<HookEntry> hooks_;
    int next_hook_id_ = 1;
    int hooks_running_ = 0;
    std::vector<Timer> timers_;
    int next_timer_id_ = 1;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<Deferred> deferred_;
    std::vector<Deferred> next_frame_;
    std::vector<Deferred> next_physics_;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> frees_;

    std::unordered_map<std::string, std::function<std::unique_ptr<Node>()>> screens_;
    std::string pending_screen_;
    bool screen_change_requested_ = false;
    std::string current_screen_name_;
    Node* current_screen_ = nullptr;
    std::weak_ptr<void> current_screen_life_;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> services_;

    double accumulator_ = 0;
    uint64_t frame_ = 0;
    uint64_t physics_frame_ = 0;
    double real_time_ = 0;
    bool advancing_ = false;
};

}  // namespace eng
