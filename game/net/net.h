// Net: the LAN-play service, the node "Net" under the root. Here only what a match needs: a host or a client
// as its child, whether this device hosts, the host, and a client car's input. A session that ends frees its
// client after the signal that ended it has returned.
#pragma once

#include <string>
#include <system_error>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/services.h"
#include "game/net/net_client.h"
#include "game/net/net_host.h"

namespace pf {

class Net : public eng::Node, public NetService {
  public:
    static constexpr const char* NODE_NAME = "Net";

    Net();
    ~Net() override;

    // Opens a game on this device with the player's name, car and customisation from Game.
    std::error_code host_game(const std::string& name, const std::string& mode, const std::string& table,
                              int size, NetHostOptions options = {});
    // Joins a game; the client is this node's child "Client" until its session ends.
    NetClient* join(const std::string& address, uint16_t port = NetProto::GAME_PORT,
                    NetClientOptions options = {});

    bool is_host() const override { return host_ != nullptr; }
    NetHostApi* host() override { return host_; }
    NetHost* host_node() const { return host_; }
    NetClient* client() const { return client_; }
    eng::Dictionary get_input(int pid) const override;
    void leave() override;

    // The reason the last session ended or failed ("" while none did).
    std::string last_reason;
    eng::Signal<std::string> session_over;

  protected:
    void _exit_tree() override;

  private:
    Game* game() const;
    void drop_client(const std::string& reason);

    NetHost* host_ = nullptr;
    NetClient* client_ = nullptr;
};

}  // namespace pf
