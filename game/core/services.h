// What Game asks of the services built in other rooms. Each is looked up by its node name under the
// root (or installed, for the static challenge catalogue) and skipped when absent, so Game runs alone.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace eng {
class Node;
}

namespace pf {

// The long-term progress record, a node named "Progress" under the root.
class ProgressService {
  public:
    virtual ~ProgressService() = default;
    virtual void on_match_end(const eng::Dictionary& report) = 0;
    virtual void on_event(const std::string& name, const eng::Dictionary& data) = 0;
    // A new match begins (reset_match): what was counted for an unfinished one is dropped.
    virtual void on_match_start() {}
};

// The static catalogue of challenges; its room installs one into Game when it exists.
class ChallengeCatalog {
  public:
    virtual ~ChallengeCatalog() = default;
    virtual eng::Dictionary get_data(const std::string& id) const = 0;       // empty when unknown
    virtual int table_index(const eng::Dictionary& info) const = 0;          // 0 when the table is unknown
    virtual eng::Dictionary reward(const std::string& reward_id) const = 0;  // {"id","stars","name"} or empty
};

// The host object of a LAN game, as the match scene and its cars call it.
class NetHostApi {
  public:
    virtual ~NetHostApi() = default;
    virtual void on_match_end() = 0;
    // The match scene of a round is built, before its countdown.
    virtual void on_arena_ready(eng::Node& /*arena*/) {}
    // Every display call of the match scene; the host passes a few of them on.
    virtual void forward_hud(const std::string& /*method*/, const eng::Array& /*args*/) {}
    // Whether every connected client has its view of the round built.
    virtual bool clients_ready() const { return true; }
    // A hit between two cars or a horn blast, without "t".
    virtual void forward_fx(const eng::Dictionary& /*effect*/) {}
};

// The LAN service, a node named "Net" under the root.
class NetService {
  public:
    virtual ~NetService() = default;
    virtual bool is_host() const = 0;
    virtual NetHostApi* host() = 0;
    // Ends the LAN game in either role (the pause menu's "STOPPEN"); harmless when none runs.
    virtual void leave() {}
    // The latest checked input of a client's player ("s", "th", "b", "h"); empty when none came.
    virtual eng::Dictionary get_input(int /*pid*/) const { return {}; }
};

// The phone-controller service, a node named "Remote" under the root.
class RemoteService {
  public:
    virtual ~RemoteService() = default;
    virtual bool is_remote_device(int device) const = 0;
    virtual void buzz(int device, int ms) = 0;
    // The name a phone was given, kept per phone so it follows the phone from slot to slot; "" for none.
    virtual std::string name_of_device(int device) const {
        (void)device;
        return "";
    }
    // Stores the phone's name and, while it is connected, tells the phone.
    virtual void set_name_of_device(int device, const std::string& name) { (void)device, (void)name; }
};

}  // namespace pf
