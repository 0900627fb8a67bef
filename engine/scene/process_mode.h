// How a node follows the tree's pause flag.
#pragma once

namespace eng {

enum class ProcessMode {
    Inherit,     // as the parent; the root counts as Pausable
    Pausable,    // runs only while the tree is not paused
    WhenPaused,  // runs only while the tree is paused
    Always,      // runs whether paused or not
    Disabled,    // never runs
};

}  // namespace eng
