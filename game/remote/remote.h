// Remote: the phone-controller service, a node named "Remote" under the root. Idle until start; while it
// runs it accepts phones over the controller protocol on WS_PORT, gives each one of eight slots and turns
// its messages into controller events of device 100 + slot, so the rest of the game reads a phone like
// any gamepad. All of its work runs in the frame, also while the game is paused, without blocking.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/net/tcp_stream.h"
#include "engine/net/udp_socket.h"
#include "engine/net/websocket.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/services.h"
#include "game/remote/page_server.h"
#include "game/remote/phone_pad.h"
#include "game/remote/remote_constants.h"
#include "game/remote/screen_probe.h"

namespace eng {
class NetContext;
class NetworkInfo;
}  // namespace eng

namespace pf {

// What the service asks of its surroundings; every empty one gets the live answer.
struct RemoteHooks {
    eng::NetContext* context = nullptr;                          // the tree's network context
    const eng::NetworkInfo* network = nullptr;                   // the machine's interfaces
    std::function<uint64_t()> now_ms;                            // the monotonic millisecond clock
    std::function<std::vector<std::string>()> addresses;         // local addresses, preferred first
    std::function<std::vector<std::string>()> ranked_addresses;  // the same without the preference
    std::function<void(const std::string&)> set_preferred_address;
    std::function<std::string()> default_screen_name;
    std::function<bool()> driving;  // a match is on screen and its pause menu closed
    PadEventSink sink;              // the tree's input layer
    std::string host_name;          // this machine's name, accepted as an Origin host
    ProbeCodec probe_codec;         // the LAN message encoding
};

class Remote : public eng::Node, public RemoteService {
  public:
    static constexpr const char* NODE_NAME = "Remote";
    static constexpr int DEVICE_BASE = REMOTE_DEVICE_BASE;
    static constexpr int MAX_CONTROLLERS = REMOTE_MAX_CONTROLLERS;
    static constexpr uint16_t HTTP_PORT = REMOTE_HTTP_PORT;
    static constexpr uint16_t WS_PORT = REMOTE_WS_PORT;
    static constexpr uint16_t PROBE_PORT = REMOTE_PROBE_PORT;
    static constexpr int PROTO = REMOTE_PROTO;

    // One connected phone, as controllers() lists it (not the platform's controller of the same name).
    struct ControllerInfo {
        int slot = 0;
        int device = 0;
        std::string name;
        std::string kind;
        bool operator==(const ControllerInfo&) const = default;
    };

    explicit Remote(RemoteHooks hooks = {});
    ~Remote() override;

    bool start();
    void stop();
    bool running() const { return running_; }
    const std::string& screen_name() const { return screen_name_; }

    std::vector<ControllerInfo> controllers() const;
    std::vector<std::string> addresses() const;
    std::string page_url() const;
    // The addresses in rank order, and the choice of "ANDER ADRES" that addresses() then puts first.
    std::vector<std::string> ranked_addresses() const;
    void set_preferred_address(const std::string& address);

    bool is_remote_device(int device) const override;
    std::string name_of_device(int device) const override;
    void set_name_of_device(int device, const std::string& name) override;
    void buzz(int device, int ms) override;

    eng::Signal<> controllers_changed;

    // The frame's work; _process calls it with the frame's scaled time.
    void poll_frame(double scaled_dt);

    size_t pending_count() const { return pending_.size(); }
    size_t page_connection_count() const { return pages_.connection_count(); }
    const std::string& mode() const { return mode_; }

  protected:
    void _process(double dt) override;

  private:
    struct Entry {
        eng::WebSocketConnection ws;
        std::string id;
        std::string name;
        std::string kind;
        uint64_t last = 0;
        PhonePad pad;
    };
    struct Pending {
        eng::WebSocketConnection ws;
        std::string address;
        uint64_t accepted = 0;
    };

    uint64_t now() const;
    eng::NetContext* context();
    void accept_new();
    void read_pending();
    void read_phones();
    void update_mode();
    void on_hello(eng::WebSocketConnection ws, const std::string& id, const std::string& name,
                  const std::string& kind);
    void handle(int slot, const std::string& text);
    void drop(int slot, bool close);
    void send(int slot, const std::string& text);
    void broadcast(const std::string& text);
    void close_later(eng::WebSocketConnection ws, uint16_t code, std::string reason = "");
    void pump_closing();
    int free_slot();
    bool origin_allowed(const eng::WsRequest& request) const;
    std::string make_default_screen_name() const;
    void shutdown();
    eng::Dictionary screen_info() const;
    const eng::NetworkInfo& network() const;

    RemoteHooks hooks_;
    std::unique_ptr<eng::NetworkInfo> own_network_;
    bool running_ = false;
    std::string screen_name_;
    std::map<int, Entry> ctrls_;
    std::vector<int> order_;  // slots in the order they were given
    std::map<std::string, int> slot_of_id_;
    std::map<int, std::string> names_;
    std::vector<Pending> pending_;
    std::vector<eng::WebSocketConnection> closing_;
    std::string mode_;
    std::string preferred_address_;
    std::string page_cache_;  // made at the first request, kept for the run
    PageServer pages_;
    ScreenProbe probes_;
    double mode_t_ = 0.0;
    bool changed_ = false;
    eng::Random random_;
    std::unique_ptr<eng::TcpListener> http_;
    std::unique_ptr<eng::TcpListener> ws_listener_;
    std::unique_ptr<eng::UdpSocket> probe_;
};

}  // namespace pf
