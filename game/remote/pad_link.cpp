/*
 * Keeps one WebSocket going from a per-frame call: frame() either counts down to the next open(),
 * or polls the context, reads messages, pings and applies the time limits. want_ decides whether a
 * closed socket is replaced, and a null ws_ with want_ set is the pause between attempts. Handlers
 * run inside frame() and may drop the socket, so ws_ has to be checked again after them.
 */
#include "game/remote/pad_link.h"

#include "engine/net/net_context.h"
#include "game/remote/remote_constants.h"

namespace pf {

PadLink::PadLink(eng::NetContext& ctx, std::function<uint64_t()> now_ms, Handlers handlers)
    : ctx_(ctx), now_ms_(std::move(now_ms)), handlers_(std::move(handlers)) {}

PadLink::~PadLink() {
    disconnect();
}

void PadLink::connect(const std::string& address, uint16_t port) {
    // This clears want_, so want_ may only be set afterwards. The lost handler is not called for a
    // connection given up this way.
    disconnect();
    url_ = "ws://" + address + ":" + std::to_string(port);
    want_ = true;
    open();
}

void PadLink::disconnect() {
    want_ = false;
    if (ws_) ws_->close();
    ws_.reset();
    connected_ = false;
}

void PadLink::open() {
    ++attempts_;
    ws_ = std::make_unique<eng::WebSocketClient>(ctx_);
    connected_ = false;
    // During an attempt this holds the start time, which frame() measures against ATTEMPT_MS; once
    // open it is the time of the last message.
    last_receive_ = now_ms_();
    eng::WsOptions options;
    options.max_message = REMOTE_MAX_MESSAGE;
    options.handshake_ms = uint32_t(ATTEMPT_MS);
    if (ws_->connect(url_, options)) retry_ = RETRY_S;
}

bool PadLink::send(const nlohmann::json& message) {
    if (!connected_ || !ws_ || !ws_->is_open()) return false;
    return !ws_->send_text(message.dump());
}

void PadLink::on_message(const std::string& text) {
    std::optional<ScreenMessage> msg = read_screen_message(text);
    if (!msg) return;
    // The socket stays open here; clearing want_ only means that no new attempt follows its close.
    if (msg->kind == ScreenMessage::Kind::full) want_ = false;
    if (handlers_.message) handlers_.message(*msg);
}

void PadLink::closed() {
    // A connection taken over by a newer one with our id must not take it back.
    if (ws_->close_code() == REMOTE_CLOSE_REPLACED) want_ = false;
    bool was_connected = connected_;
    connected_ = false;
    // Socket and pause are settled before lost runs, so a handler that calls connect() does not
    // have its new socket reset here.
    ws_.reset();
    retry_ = RETRY_S;
    if (was_connected && handlers_.lost) handlers_.lost();
}

void PadLink::frame(double dt) {
    if (!ws_) {
        if (!want_) return;
        retry_ -= dt;
        if (retry_ <= 0.0) open();
        return;
    }
    ctx_.poll();
    const eng::WsState state = ws_->state();
    if (state == eng::WsState::open) {
        if (!connected_) {
            connected_ = true;
            last_receive_ = now_ms_();
            // Zero lets the first ping follow the hello in this same frame.
            ping_ = 0.0;
            send({{"t", "hello"},
                  {"id", handlers_.hello_id ? handlers_.hello_id() : ""},
                  {"name", handlers_.hello_name ? handlers_.hello_name() : ""},
                  {"kind", "app"}});
            if (handlers_.opened) handlers_.opened();
        }
        for (int n = 0; n < MESSAGES_PER_FRAME && ws_ && ws_->is_open(); ++n) {
            std::optional<eng::WsMessage> m = ws_->receive();
            if (!m) break;
            // Binary messages count as a sign of life too, though only text is handed on.
            last_receive_ = now_ms_();
            if (m->text) on_message(m->data);
        }
        if (!ws_) return;  // a handler disconnected
        ping_ -= dt;
        if (ping_ <= 0.0) {
            ping_ = PING_S;
            send({{"t", "ping"}});
        }
        if (now_ms_() - last_receive_ > SILENCE_MS) ws_->close();
    } else if (state == eng::WsState::connecting) {
        if (now_ms_() - last_receive_ > ATTEMPT_MS) ws_->close();
    }
    if (ws_ && ws_->state() == eng::WsState::closed) closed();
}

}  // namespace pf
