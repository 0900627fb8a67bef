#include "game/net/net.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

Net::Net() : eng::Node(NODE_NAME) {
    process_mode = eng::ProcessMode::Always;
}

Net::~Net() = default;

Game* Net::game() const {
    return tree() ? tree()->service_as<Game>(Game::NODE_NAME) : nullptr;
}

void Net::_exit_tree() {
    // The children go with this node; they only say goodbye.
    if (host_) host_->stop();
    if (client_) client_->leave();
    host_ = nullptr;
    client_ = nullptr;
}

std::error_code Net::host_game(const std::string& name, const std::string& mode, const std::string& table,
                               int size, NetHostOptions options) {
    leave();
    auto host = std::make_unique<NetHost>(std::move(options));
    NetHost* h = host.get();
    add_child(std::move(host));
    eng::Dictionary own{{"name", "SPELER"}, {"car", "rally"}, {"custom", eng::Dictionary{}}};
    if (Game* g = game()) {
        const std::string car = g->player_car_id();
        own = {{"name", g->player_name}, {"car", car}, {"custom", g->car_custom(car)}};
    }
    if (std::error_code ec = h->start(name, mode, table, size, own)) {
        remove_child(h);
        return ec;
    }
    host_ = h;
    if (Game* g = game()) g->net_online = true;
    return {};
}

NetClient* Net::join(const std::string& address, uint16_t port, NetClientOptions options) {
    leave();
    auto client = std::make_unique<NetClient>(std::move(options));
    NetClient* c = client.get();
    add_child(std::move(client));
    client_ = c;
    if (Game* g = game()) g->net_online = true;
    c->failed.connect(this, [this](const std::string& r) { drop_client(r); });
    c->session_ended.connect(this, [this](const std::string& r) { drop_client(r); });
    c->join(address, port);
    return client_;
}

void Net::drop_client(const std::string& reason) {
    if (!client_) return;
    // Still inside the client's own signal: it goes at the end of the frame, never under its own feet.
    client_->queue_free();
    client_ = nullptr;
    last_reason = reason;
    if (Game* g = game()) g->net_online = false;
    session_over.emit(reason);
}

eng::Dictionary Net::get_input(int pid) const {
    return host_ ? host_->get_input(pid) : eng::Dictionary{};
}

void Net::leave() {
    if (host_) {
        NetHost* h = host_;
        host_ = nullptr;
        h->stop();
        if (h->parent() == this) {
            if (is_inside_tree())
                h->queue_free();
            else
                remove_child(h);
        }
    }
    if (client_) {
        NetClient* c = client_;
        client_ = nullptr;
        c->leave();
        if (is_inside_tree())
            c->queue_free();
        else
            remove_child(c);
    }
    if (Game* g = game()) g->net_online = false;
}

}  // namespace pf
