// What every part of LAN play shares: the protocol's numbers, the online modes and tables, the car-state
// flags, the message encoding, this device's private addresses and the translation of a host's texts.
// Static operations only; the little state that lasts a run lives in the tree (NetProtoState).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "game/net/local_addresses.h"
#include "game/net/message_codec.h"

namespace eng {
class SceneTree;
class Translation;
}  // namespace eng

namespace pf {

class NetProto {
  public:
    NetProto() = delete;

    static constexpr int PROTOCOL = 1;
    static constexpr int GAME_PORT = 7777;
    static constexpr int ANNOUNCE_PORT = 7778;
    static constexpr int PROBE_PORT = 7779;
    static constexpr int CH_RELIABLE = 0;
    static constexpr int CH_FAST = 1;
    static constexpr int SNAPSHOT_EVERY = 2;
    static constexpr double INTERP_DELAY = 0.085;
    static constexpr int MAX_PLAYERS = 4;

    // In the order the room's buttons cycle them.
    static constexpr std::array<std::string_view, 3> MODES{"ffa", "duel", "teams"};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> MODE_NAMES{{
        {"ffa", "VRIJ SPEL"},
        {"duel", "1 TEGEN 1"},
        {"teams", "2 TEGEN 2"},
    }};
    static constexpr std::array<std::string_view, 5> TABLES{"kitchen", "desk", "pool", "bathroom",
                                                            "carousel"};

    // Car-state flags of a snapshot.
    static constexpr int F_ALIVE = 1;
    static constexpr int F_VISIBLE = 2;
    static constexpr int F_BOOST = 4;
    static constexpr int F_SHIELD = 8;
    static constexpr int F_POCKET = 16;

    // ---- encoding ----
    static Bytes encode(const eng::Dictionary& message) { return MessageCodec::encode(message); }
    // The empty dictionary for anything that is not a message.
    static eng::Dictionary decode(std::span<const uint8_t> bytes) { return MessageCodec::decode(bytes); }
    // A real from a peer as a finite number: the fallback for another kind, NaN or an infinity.
    static double real_or(const eng::Variant& v, double fallback);
    static double real_or(const eng::Dictionary& d, std::string_view key, double fallback) {
        return real_or(d.get(key), fallback);
    }

    // ---- catalogue ----
    static std::string app_version();  // "?" when the build names none
    static int max_players(std::string_view mode);
    static int table_index(std::string_view table_id);  // into the nine tables of the game, 0 when unknown
    static std::string table_name(std::string_view table_id);
    static std::string mode_name(std::string_view mode);  // "" for a mode not offered online

    // ---- addresses ----
    // This device's private IPv4 addresses, best first (LocalAddresses has the rule).
    static std::vector<std::string> local_ips_ranked(const eng::NetworkInfo& info);
    // The same with `preferred` first when it is still there.
    static std::vector<std::string> local_ips(const eng::NetworkInfo& info, const std::string& preferred);
    // From the tree's interface list, with the tree's preferred address.
    static std::vector<std::string> local_ips_ranked(eng::SceneTree& tree);
    static std::vector<std::string> local_ips(eng::SceneTree& tree);

    // ---- translation ----
    // A text made in the locale `from` into the current language of `tr`; the tables for each source language
    // are built once in the tree and kept for the run.
    static std::string localize(eng::SceneTree& tree, std::string_view text, std::string_view from);
};

}  // namespace pf
