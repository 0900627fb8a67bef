// The big screens that answered this controller's probes, by sender address. The answers are outside
// input: names are cut and cleaned, ports checked, and the list has a fixed size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace pf {

struct FoundScreen {
    std::string name;
    uint16_t ws = 0;
    int n = 0;
    uint64_t seen = 0;
};

class ScreenList {
  public:
    static constexpr size_t MAX_SCREENS = 32;
    static constexpr uint64_t FORGET_MS = 3500;
    static constexpr const char* DEFAULT_NAME = "SCHERM";
    // A big screen has eight slots; more than this is a broken answer, shown as this.
    static constexpr int MAX_COUNT = 99;

    // Takes one decoded answer ("pf" "screen") from address. True when the shown list changes: a new
    // address or another phone count. A new address once the list is full is not taken.
    bool take_answer(const std::string& address, const eng::Dictionary& info, uint64_t now);
    // Forgets the screens whose last answer is more than FORGET_MS old; true when any went.
    bool forget_old(uint64_t now);

    // In the text order of the addresses.
    const std::map<std::string, FoundScreen>& screens() const { return screens_; }
    bool empty() const { return screens_.empty(); }
    size_t size() const { return screens_.size(); }
    // "NAME   (n)" per screen, in the same order.
    std::vector<std::string> lines() const;

  private:
    std::map<std::string, FoundScreen> screens_;
};

// The name a screen answer carries, fit for the list: printable, at most 20 characters, "SCHERM" when
// nothing is left.
std::string found_screen_name(const eng::Variant& name);
// The WebSocket port of an answer: a whole number from 1 to 65535, else the standard port.
uint16_t found_screen_port(const eng::Variant& ws);

}  // namespace pf
