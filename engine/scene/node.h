// Base of everything in the scene tree: a named node owning its children, with groups, values and callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/process_mode.h"
#include "engine/scene/signal.h"

namespace eng {

class SceneTree;

class Node {
  public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    // Among siblings a clashing name gets the next number: "Car", "Car2", "Car3". Numbers are not reused
    // while the plain name stays taken; once it is free the numbering starts over.
    // '/', ':' and '@' are replaced by '_'; an empty name becomes "Node".
    void set_name(std::string name);

    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }

    // Constructs a T, adds it as the last child and returns it.
    template <class T, class... A>
    T* add(A&&... a) {
        auto node = std::make_unique<T>(std::forward<A>(a)...);
        T* raw = node.get();
        add_child(std::move(node));
        return raw;
    }
    // Adds as the last child; a child that already has a parent is refused (nullptr). Enters the tree when
    // this node is inside one.
    Node* add_child(std::unique_ptr<Node> child);
    Node* add_child_at(std::unique_ptr<Node> child, int index);
    // Exits the tree and hands ownership back; nullptr when `child` is not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    // Index -1 (or past the end) means last.
    void move_child(Node* child, int index);

    int child_count() const { return int(children_.size()); }
    Node* child(int i) const;  // nullptr when out of range
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int index_in_parent() const;  // -1 without parent
    bool is_ancestor_of(const Node* other) const;

    // "A/B", "./A", "../X", "/root/Game" (absolute from the top of this node's tree); nullptr when missing.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // Depth-first in child order; not this node itself.
    Node* find_child(std::string_view name, bool recursive = true) const;
    template <class T>
    T* find_child_of_type(bool recursive = true) const {
        T* found = nullptr;
        visit_descendants(recursive, [&](Node* n) {
            found = dynamic_cast<T*>(n);
            return found == nullptr;
        });
        return found;
    }
    // All descendants in tree order (preorder); `fn` returns false to stop.
    void visit_descendants(bool recursive, const std::function<bool(Node*)>& fn) const;
    std::string path() const;  // "/root/Match/Car2"

    // Freed at the end of the frame by the tree; a second call does nothing. Outside a tree the node is only
    // marked (its owner decides). The root is never freed this way.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }
    // Runs at the end of the frame; skipped when the node is freed by then. Outside a tree: runs when the
    // node enters one.
    void call_deferred(std::function<void()> fn);

    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    void set_meta(std::string_view key, Variant value);
    Variant get_meta(std::string_view key, const Variant& def = {}) const;
    bool has_meta(std::string_view key) const;
    void remove_meta(std::string_view key);

    ProcessMode process_mode = ProcessMode::Inherit;
    ProcessMode effective_process_mode() const;  // Inherit resolved through the parents
    bool can_process() const;                    // inside a tree, and the mode allows it under the pause flag
    void set_process(bool on) { process_enabled_ = on; }
    void set_physics_process(bool on) { physics_process_enabled_ = on; }
    bool is_processing() const { return process_enabled_; }
    bool is_physics_processing() const { return physics_process_enabled_; }

    // Watched by signals, timers and tweens. A node freed by the tree (queue_free, change of screen) expires
    // with its whole subtree before any of their destructors runs; a node destroyed directly expires when
    // its base destructor starts.
    std::weak_ptr<void> lifetime() const { return life_; }
    // Given by the tree on every entry, never reused within that tree: tells a node from a later one that
    // happens to sit at the same address.
    uint64_t tree_serial() const { return tree_serial_; }

    Signal<> tree_entered;  // after _enter_tree
    Signal<> ready_signal;  // after _ready (once)
    Signal<> tree_exiting;  // after _exit_tree, while still inside the tree
    Signal<> tree_exited;   // after leaving the tree
    Signal<> renamed;

  protected:
    // Parent enters before its children; _ready runs once, children before their parent.
    virtual void _enter_tree() {}
    virtual void _ready() {}
    // Children exit before their parent.
    virtual void _exit_tree() {}

  private:
    friend class SceneTree;

    // Per frame and per fixed step. An override never calls these: they are reached only by a node
    // without one, which the tree then stops calling (most nodes, meshes and shapes, have nothing to do).
    virtual void _process(double /*dt*/) { no_process_ = true; }
    virtual void _physics_process(double /*dt*/) { no_physics_process_ = true; }
    friend class Node3D;

    // After the node got a new parent or lost one (placement caches depend on it).
    virtual void parent_changed() {}

    std::string unique_child_name(const std::string& wanted, const Node* for_child) const;
    void attach(std::unique_ptr<Node> child, int index);
    void propagate_enter(SceneTree* tree);
    void propagate_exit();
    void detach_subtree();
    void expire_subtree();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unordered_map<std::string, Node*> child_by_name_;
    mutable std::unordered_map<std::string, uint64_t> suffix_hint_;  // next number to try per base name
    std::vector<std::string> groups_;
    Dictionary meta_;
    std::vector<std::function<void()>> deferred_before_tree_;
    std::shared_ptr<char> life_;
    uint64_t tree_serial_ = 0;
    bool queued_for_deletion_ = false;
    bool ready_done_ = false;
    bool exiting_ = false;
    bool process_enabled_ = true;
    bool physics_process_enabled_ = true;
    bool no_process_ = false;
    bool no_physics_process_ = false;
    bool node3d_ = false;  // set by Node3D for its lifetime: "is this a Node3D?" without a cast
};

}  // namespace eng
