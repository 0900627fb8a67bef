/*
 * Keeps a tree of owned nodes consistent while user callbacks run in the middle of changes to it.
 * Attaching below a node that is inside a tree leads to propagate_enter, and removing leads to
 * propagate_exit and then detach_subtree. Handlers may add, remove or free nodes at any of these
 * points, so the walks run over a snapshot of pointers paired with lifetimes and check both
 * lifetime and tree again after a callback. The child list holds ownership, while a name map
 * beside it serves path lookups and must change together with it.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/scene_tree.h"

namespace eng {

// Null gives an empty pointer, which reads as expired just like that of a dead node.
std::weak_ptr<void> node_lifetime(const Node* node) {
    return node ? node->lifetime() : std::weak_ptr<void>();
}

namespace {

// get_node splits paths at '/', so a name holding one could never be found.
std::string sanitize_name(std::string name) {
    for (char& c : name)
        if (c == '/' || c == ':' || c == '@') c = '_';
    if (name.empty()) name = "Node";
    return name;
}

using Tracked = std::vector<std::pair<Node*, std::weak_ptr<void>>>;

// Preorder without recursion, so deep chains cannot exhaust the stack.
void collect_preorder(Node* top, std::vector<Node*>& out) {
    std::vector<Node*> stack{top};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        const auto& kids = n->children();
        // Pushed last to first, so the first child is popped next and siblings come out in order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
}

// Children (in order) before their parent.
void collect_postorder(Node* top, std::vector<Node*>& out) {
    std::vector<Node*> stack{top};
    size_t first = out.size();
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (const auto& k : n->children()) stack.push_back(k.get());
    }
    // The walk yields a parent and then its children from last to first: A with children B and C
    // gives A, C, B, reversed to B, C, A. Entries that were in `out` before the call keep their
    // place.
    std::reverse(out.begin() + long(first), out.end());
}

// Must be called while all the nodes are alive, before the first callback runs, because it reads
// each one's lifetime.
Tracked track(const std::vector<Node*>& nodes) {
    Tracked t;
    t.reserve(nodes.size());
    for (Node* n : nodes) t.emplace_back(n, n->lifetime());
    return t;
}

}  // namespace

Node::Node() : Node("Node") {}

// Only the reference count of `life_` matters; the char is a placeholder. The name is not checked
// against siblings until attach.
Node::Node(std::string name) : name_(sanitize_name(std::move(name))), life_(std::make_shared<char>(0)) {}

Node::~Node() {
    // Expire the whole subtree first so no handler or timer of a dying node runs while its relatives die.
    life_.reset();
    if (tree_) {
        // Only reachable when a node in a tree is destroyed without leaving it first; keep the tree's
        // bookkeeping honest without calling into half-destroyed objects.
        std::vector<Node*> all;
        collect_preorder(this, all);
        for (Node* n : all) {
            if (n->tree_) n->tree_->node_exiting(n);
            n->tree_ = nullptr;
        }
    }
    // The subtree is flattened into one list and each child list emptied, so destroying a deep
    // chain does not nest one destructor call per level.
    std::vector<std::unique_ptr<Node>> all;
    for (auto& c : children_) all.push_back(std::move(c));
    children_.clear();
    child_by_name_.clear();
    // Indexed because the list grows inside the loop, which would invalidate iterators.
    for (size_t i = 0; i < all.size(); ++i) {
        Node* n = all[i].get();
        n->life_.reset();
        for (auto& c : n->children_) all.push_back(std::move(c));
        n->children_.clear();
        n->child_by_name_.clear();
    }
    // Deepest and latest first: every node dies before its parent.
    while (!all.empty()) all.pop_back();
}

void Node::set_name(std::string name) {
    name = sanitize_name(std::move(name));
    if (parent_) {
        name = parent_->unique_child_name(name, this);
        auto it = parent_->child_by_name_.find(name_);
        // The entry is erased only if it points to this node, so a sibling's entry is never
        // dropped.
        if (it != parent_->child_by_name_.end() && it->second == this) parent_->child_by_name_.erase(it);
        // Written even when the name stays the same, because the line above has just erased the
        // entry; the early return has to come after it.
        parent_->child_by_name_[name] = this;
    }
    if (name == name_) return;
    name_ = std::move(name);
    // Emitted last, so handlers already see the new name and can look it up through the parent.
    renamed.emit();
}

// Returns `wanted` if no sibling other than `for_child` holds it, else the name without its
// trailing digits plus the first free number. With "Car" taken the result is "Car2"; with "Car7"
// taken counting starts at 8.
std::string Node::unique_child_name(const std::string& wanted, const Node* for_child) const {
    auto taken = [&](const std::string& n) {
        auto it = child_by_name_.find(n);
        return it != child_by_name_.end() && it->second != for_child;
    };
    size_t digits = wanted.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(wanted[digits - 1]))) --digits;
    std::string base = wanted.substr(0, digits);
    if (!taken(wanted)) {
        // The plain name is free again: numbering starts over for the next clash.
        if (digits == wanted.size()) suffix_hint_.erase(wanted);
        return wanted;
    }
    uint64_t n = 2;
    // The length limit keeps stoull from overflowing; longer digit runs count from 2. Leading
    // zeros are lost: a taken "Car007" leads to "Car8" if that is free.
    if (digits < wanted.size() && wanted.size() - digits < 18) n = std::stoull(wanted.substr(digits)) + 1;
    // A name of digits only has no base left: a taken "12" becomes "Node13" if that is free.
    if (base.empty()) base = "Node";
    // Many siblings of one name (debris, marks) would make a search from 2 quadratic; start at the hint.
    auto hint = suffix_hint_.find(base);
    // The hint can only raise the start, never lower it below the number that was asked for.
    if (hint != suffix_hint_.end() && hint->second > n) n = hint->second;
    while (taken(base + std::to_string(n))) ++n;
    suffix_hint_[base] = n + 1;
    return base + std::to_string(n);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    return add_child_at(std::move(child), -1);
}

Node* Node::add_child_at(std::unique_ptr<Node> child, int index) {
    if (!child || child->parent_ || child.get() == this) return nullptr;
    Node* raw = child.get();
    attach(std::move(child), index);
    return raw;
}

// Parent, unique name, map entry and list position are all set before any callback, so handlers
// can already find the child by path. parent_changed comes before the child enters the tree.
void Node::attach(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->parent_ = this;
    raw->name_ = unique_child_name(raw->name_, raw);
    child_by_name_[raw->name_] = raw;
    if (index < 0 || index >= int(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    raw->parent_changed();
    if (tree_) {
        ++tree_->structure_version_;
        raw->propagate_enter(tree_);
    }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    // Taken before the exit handlers run, since afterwards `child` may no longer be safe to read.
    std::weak_ptr<void> alive = child->lifetime();
    if (child->tree_) child->propagate_exit();
    // A handler may have removed or freed the child meanwhile.
    if (alive.expired() || child->parent_ != this) return nullptr;
    // Searched only after the exit notifications, because handlers may have reordered or changed
    // the list.
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    auto nit = child_by_name_.find(child->name_);
    if (nit != child_by_name_.end() && nit->second == child) child_by_name_.erase(nit);
    child->parent_ = nullptr;
    child->parent_changed();
    if (tree_) ++tree_->structure_version_;
    // The caller now owns the node with its whole subtree; dropping the result destroys it.
    return owned;
}

// The index counts positions after the child has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. The node does not leave the tree, so no enter or exit callbacks run.
void Node::move_child(Node* child, int index) {
    if (!child || child->parent_ != this) return;
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    if (index < 0 || index >= int(children_.size()))
        children_.push_back(std::move(owned));
    else
        children_.insert(children_.begin() + index, std::move(owned));
    if (tree_) ++tree_->structure_version_;
}

Node* Node::child(int i) const {
    return i >= 0 && i < int(children_.size()) ? children_[size_t(i)].get() : nullptr;
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return -1;
}

// False for the node itself and for null.
bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// Works in three passes: mark the whole subtree as inside, notify parents first, then run _ready
// children first. The marking comes first so that a parent's _enter_tree finds its descendants
// already in the tree.
void Node::propagate_enter(SceneTree* tree) {
    std::weak_ptr<void> self = life_;
    std::vector<Node*> order;
    collect_preorder(this, order);
    for (Node* n : order) {
        n->tree_ = tree;
        tree->node_entered(n);
    }
    Tracked tracked = track(order);
    for (auto& [n, life] : tracked) {
        // Lifetime is tested first, as `n` may be read only while alive. The tree test skips nodes
        // that an earlier handler took out.
        if (life.expired() || n->tree_ != tree) continue;
        n->_enter_tree();
        if (life.expired() || n->tree_ != tree) continue;
        n->tree_entered.emit();
        if (life.expired() || n->tree_ != tree) continue;
        tree->node_added.emit(n);
        if (life.expired() || n->tree_ != tree) continue;
        // Calls and deletions requested while the node was outside a tree are handed over now.
        for (auto& fn : n->deferred_before_tree_) tree->queue_deferred(n, std::move(fn));
        n->deferred_before_tree_.clear();
        if (n->queued_for_deletion_) tree->queue_delete(n);
    }
    if (self.expired() || tree_ != tree) return;
    std::vector<Node*> post;
    // Collected again because enter handlers may have changed the subtree. Nodes they added went
    // through their own propagate_enter, and `ready_done_` keeps those from getting _ready twice.
    collect_postorder(this, post);
    for (auto& [n, life] : track(post)) {
        if (life.expired() || n->tree_ != tree || n->ready_done_) continue;
        // Set before the call, so a re-entry triggered from within _ready does not run it again.
        n->ready_done_ = true;
        n->_ready();
        if (life.expired()) continue;
        n->ready_signal.emit();
    }
}

void Node::propagate_exit() {
    // Kept in a local because a handler may detach this node and clear `tree_` during the loop.
    SceneTree* tree = tree_;
    std::weak_ptr<void> self = life_;
    // A handler that removes this node again while it is leaving gets it detached at once, without a
    // second round of notifications.
    if (!exiting_) {
        exiting_ = true;
        std::vector<Node*> post;
        collect_postorder(this, post);
        for (auto& [n, life] : track(post)) {
            if (life.expired() || n->tree_ != tree) continue;
            n->_exit_tree();
            if (life.expired() || n->tree_ != tree) continue;
            n->tree_exiting.emit();
        }
        // Once a handler has freed this node, no member may be touched, not even to reset the
        // flag.
        if (self.expired()) return;
        exiting_ = false;
    }
    detach_subtree();
}

void Node::detach_subtree() {
    // Collected now, not before the notifications: handlers may have added or removed nodes below.
    std::vector<Node*> now;
    collect_preorder(this, now);
    std::vector<Node*> detached;
    for (Node* n : now) {
        // A nested removal may have detached these already; skipping them avoids a second
        // tree_exited.
        if (!n->tree_) continue;
        n->tree_->node_exiting(n);
        n->tree_ = nullptr;
        detached.push_back(n);
    }
    for (auto& [n, life] : track(detached)) {
        // The whole subtree has left before the first signal goes out. A node that an earlier
        // handler put back into a tree is skipped.
        if (life.expired() || n->tree_) continue;
        n->tree_exited.emit();
    }
}

// Ends the lifetimes only; links and ownership stay. From here on lifetime() returns pointers that
// have already expired.
void Node::expire_subtree() {
    std::vector<Node*> all;
    collect_preorder(this, all);
    for (Node* n : all) n->life_.reset();
}

Node* Node::get_node(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* at = this;
    size_t pos = 0;
    if (path[0] == '/') {
        while (at->parent_) at = at->parent_;
        pos = 1;
        size_t end = path.find('/', pos);
        std::string_view first = path.substr(pos, end == std::string_view::npos ? path.npos : end - pos);
        // An absolute path has to start with the top node's own name. A lone "/" yields an empty
        // part, which matches no name, so the result is null.
        if (first != at->name_) return nullptr;
        pos = end == std::string_view::npos ? path.size() : end + 1;
    }
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        // Empty parts are skipped, so "A//B" and "A/" work like "A/B" and "A".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above the top node gives null, which ends the lookup below.
            at = at->parent_;
        } else {
            auto it = at->child_by_name_.find(std::string(part));
            at = it == at->child_by_name_.end() ? nullptr : it->second;
        }
        if (!at) return nullptr;
    }
    return const_cast<Node*>(at);
}

// `fn` must not free nodes still waiting in the walk, since they are held as plain pointers. In
// the non-recursive case it must not add or remove children of this node either.
void Node::visit_descendants(bool recursive, const std::function<bool(Node*)>& fn) const {
    if (!recursive) {
        for (const auto& c : children_)
            if (!fn(c.get())) return;
        return;
    }
    std::vector<Node*> stack;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!fn(n)) return;
        // Read after `fn` has run, so children it adds to `n` are visited too.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    Node* found = nullptr;
    visit_descendants(recursive, [&](Node* n) {
        if (n->name_ == name) found = n;
        return found == nullptr;
    });
    return found;
}

// Outside a tree the path starts at the topmost parent. get_node resolves the result from any node
// below the same top, as long as sibling names are unique.
std::string Node::path() const {
    std::vector<const std::string*> parts;
    for (const Node* n = this; n; n = n->parent_) parts.push_back(&n->name_);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        out += '/';
        out += **it;
    }
    return out;
}

void Node::queue_free() {
    if (queued_for_deletion_) return;
    if (tree_ && tree_->root() == this) return;
    // Outside a tree only this mark remains; propagate_enter queues the deletion if the node
    // enters one later.
    queued_for_deletion_ = true;
    if (tree_) tree_->queue_delete(this);
}

void Node::call_deferred(std::function<void()> fn) {
    if (!fn) return;
    if (tree_)
        tree_->queue_deferred(this, std::move(fn));
    else
        deferred_before_tree_.push_back(std::move(fn));
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    groups_.push_back(group);
    if (tree_) tree_->group_add(this, group);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) tree_->group_remove(this, group);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_meta(std::string_view key, Variant value) {
    meta_.set(key, std::move(value));
}

Variant Node::get_meta(std::string_view key, const Variant& def) const {
    return meta_.get(key, def);
}

bool Node::has_meta(std::string_view key) const {
    return meta_.has(key);
}

void Node::remove_meta(std::string_view key) {
    meta_.erase(key);
}

ProcessMode Node::effective_process_mode() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->process_mode != ProcessMode::Inherit) return n->process_mode;
    // Reached when each node up to the top says Inherit.
    return ProcessMode::Pausable;
}

bool Node::can_process() const {
    if (!tree_) return false;
    switch (effective_process_mode()) {
        case ProcessMode::Pausable:
            return !tree_->paused;
        case ProcessMode::WhenPaused:
            return tree_->paused;
        case ProcessMode::Always:
            return true;
        default:
            return false;
    }
}

}  // namespace eng
