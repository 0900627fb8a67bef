// The members of one group of a tree, in the order they joined, read without a copy. The tree keeps each
// group it has ever named for its whole life, so a caller may look one up once and keep the reference.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

class Node;

class NodeGroup {
  public:
    // Walks by position rather than by pointer into the list, so the walk stays valid when the group
    // changes under it within the frame: a node that leaves is not met any more (its slot stands empty
    // until the frame ends), one that joins is met at the end. The tree closes the gaps at the end of each
    // frame; a walk does not last past that.
    class Iterator {
      public:
        using value_type = Node*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Node* operator*() const { return (*slots_)[i_]; }
        Iterator& operator++() {
            ++i_;
            skip_gaps();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(std::default_sentinel_t) const { return i_ >= slots_->size(); }

      private:
        friend class NodeGroup;
        explicit Iterator(const std::vector<Node*>* slots) : slots_(slots) { skip_gaps(); }
        void skip_gaps() {
            while (i_ < slots_->size() && !(*slots_)[i_]) ++i_;
        }
        const std::vector<Node*>* slots_ = nullptr;
        size_t i_ = 0;
    };

    Iterator begin() const { return Iterator(&slots_); }
    std::default_sentinel_t end() const { return {}; }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    Node* front() const { return empty() ? nullptr : *begin(); }
    std::vector<Node*> to_vector() const {
        std::vector<Node*> out;
        out.reserve(live_);
        for (Node* n : *this) out.push_back(n);
        return out;
    }

  private:
    friend class SceneTree;
    void add(Node* node) {
        slots_.push_back(node);
        ++live_;
    }
    // Answers whether this made the first gap of the frame.
    bool remove(Node* node) {
        for (Node*& n : slots_)
            if (n == node) {
                n = nullptr;
                --live_;
                const bool first = !gaps_;
                gaps_ = true;
                return first;
            }
        return false;
    }
    // Between frames, when no walk is on.
    void close_gaps() {
        std::erase(slots_, nullptr);
        gaps_ = false;
    }

    std::vector<Node*> slots_;  // nullptr where a member left during this frame
    size_t live_ = 0;
    bool gaps_ = false;
};

}  // namespace eng
