// The browser build's window for its check in headless Chromium: the page asks the running game which
// screen is up and where the player's car is (Module._pf_web_probe, a JSON text). Nothing else reads it.
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

// The tree the probe reads from now on; it must outlive the page, as main's objects do in a browser.
void watch_for_web_probe(eng::SceneTree& tree);

}  // namespace pf
