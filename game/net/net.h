// Net: the LAN-play service, the node "Net" under the root. It holds this device's role, owns the game
// finder and, while a game is hosted or joined, the host or the client; it mirrors the room for the online
// screen, hands each round and the end of the match to Game on a client, turns reason codes into the texts
// the player sees, and keeps the local game set-up safe while LAN play overwrites it. A host or a client is
// freed only after the signal that ended it has returned.
#pragma once

#include <string>
#include <system_error>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/services.h"
#include "game/net/local_setup.h"
#include "game/net/net_browser.h"
#include "game/net/net_client.h"
#include "game/net/net_host.h"

namespace pf {

class Net : public eng::Node, public NetService {
  public:
    static constexpr const char* NODE_NAME = "Net";
    // From the host's end of the match to the victory screen on a client.
    static constexpr double VICTORY_DELAY = 2.4;

    enum class Role { NONE, HOST, CLIENT };

    Net();
    ~Net() override;

    // Opens a game on this device with the player from me() and host_options: on the game port and found
    // by the other devices' finders unless a test aims them elsewhere.
    std::error_code host_game(const std::string& name, const std::string& mode, const std::string& table,
                              int size);
    // The same with the server's options as given (tests: any free port, no discovery unless asked).
    std::error_code host_game(const std::string& name, const std::string& mode, const std::string& table,
                              int size, NetHostOptions options);
    // Joins a game; the outcome comes as joined or join_failed. A port outside 0-65535 fails at once with
    // "connect" rather than wrapping round to another port.
    void join_game(const std::string& address, int port = NetProto::GAME_PORT);
    NetClient* join(const std::string& address, uint16_t port = NetProto::GAME_PORT,
                    NetClientOptions options = {});
    void leave() override;

    void set_car(const std::string& car);
    void swap_my_team();
    void set_room_options(const eng::Dictionary& options);
    void start_match();

    bool active() const { return role != Role::NONE; }
    bool is_host() const override { return host_ != nullptr; }
    bool is_client() const { return role == Role::CLIENT; }
    NetHostApi* host() override { return host_; }
    NetHost* host_node() const { return host_; }
    NetClient* client() const { return client_; }
    NetBrowser* browser() const { return browser_; }
    eng::Dictionary get_input(int pid) const override;
    // The own player for the room: "name", "car", "custom".
    eng::Dictionary me() const;

    // The text shown for a reason code, untranslated ("?" stays "?").
    static std::string reason_text(const std::string& reason);

    NetHostOptions host_options = game_host_options();
    static NetHostOptions game_host_options();

    Role role = Role::NONE;
    eng::Dictionary room;
    int my_pid = -1;
    // The reason the last session ended or failed ("" while none did).
    std::string last_reason;

    eng::Signal<eng::Dictionary> room_changed;
    eng::Signal<int> joined;
    eng::Signal<std::string> join_failed;
    eng::Signal<std::string> session_ended;
    // Either of the last two.
    eng::Signal<std::string> session_over;

  protected:
    void _process(double dt) override;
    void _exit_tree() override;

  private:
    Game* game() const;
    void drop_client(const std::string& reason, bool failed);
    void free_later(eng::Node* n);
    void on_round(const eng::Dictionary& cfg);
    void on_end(const eng::Dictionary& end);

    NetHost* host_ = nullptr;
    NetClient* client_ = nullptr;
    NetBrowser* browser_ = nullptr;
    LocalSetup saved_;
    double victory_left_ = -1.0;
};

}  // namespace pf
