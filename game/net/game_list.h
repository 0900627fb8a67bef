// The game finder's list: the announcements heard in the last few seconds, one entry per game. A game is
// told apart by its name, its port and the address it was heard from, so two hosts whose players never
// chose a name are still two games; the same game heard over the loopback as well keeps its network
// address. The list holds at most MAX_GAMES entries and keeps only what a peer may show on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/variant.h"

namespace pf {

class GameList {
  public:
    static constexpr size_t MAX_GAMES = 64;
    static constexpr size_t NAME_CHARS = 24;
    static constexpr int64_t EXPIRY_MS = 3500;

    // One announcement from ip at now_ms. Whether the list changed as the player would see it.
    bool take(const eng::Dictionary& announcement, const std::string& ip, int64_t now_ms);
    // Forgets the entries last heard more than EXPIRY_MS ago; whether any went.
    bool expire(int64_t now_ms);

    // The entries sorted by name (then address and port, so the order holds still).
    eng::Array sorted() const;
    size_t size() const { return games_.size(); }

    // A name as the list shows it: control characters dropped, at most NAME_CHARS characters.
    static std::string clean_name(const std::string& name);

  private:
    std::map<std::string, eng::Dictionary> games_;
};

}  // namespace pf
