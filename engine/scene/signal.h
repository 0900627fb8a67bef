// Typed signals: handlers run in connection order and may connect, disconnect or free nodes mid-emission.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Node;

// Expires when the node is destroyed; defined with Node so this header need not include it.
std::weak_ptr<void> node_lifetime(const Node* node);

namespace detail {

struct SlotBase {
    uint64_t id = 0;
    bool alive = true;
    bool guarded = false;  // true when tied to a lifetime token
    std::weak_ptr<void> guard;
    virtual ~SlotBase() = default;
    bool callable() const { return alive && (!guarded || !guard.expired()); }
};

// Shared by a signal and its connections, so a Connection outliving the signal stays harmless.
struct SignalCore {
    std::vector<std::shared_ptr<SlotBase>> slots;
    uint64_t next_id = 1;
    int emitting = 0;
    bool dead = false;  // the owning signal was destroyed (possibly during its own emission)
    bool needs_prune = false;

    void disconnect(uint64_t id);
    void disconnect_all();
    int live_count() const;
    void prune();  // drops dead and expired slots; only outside emission
};

}  // namespace detail

// Handle to one connection. Copyable; disconnecting twice or after the signal died does nothing.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    void disconnect();
    bool connected() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return connected(); }

  private:
    std::weak_ptr<detail::SignalCore> core_;
    uint64_t id_ = 0;
};

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() : core_(std::make_shared<detail::SignalCore>()) {}
    ~Signal() {
        core_->dead = true;
        core_->disconnect_all();
    }
    // A signal belongs to one object: copies start without connections.
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }

    Connection connect(Handler fn) { return add(std::move(fn), false, {}); }
    // Switched off automatically once `owner` is destroyed.
    Connection connect(const Node* owner, Handler fn) {
        return owner ? add(std::move(fn), true, node_lifetime(owner)) : add(std::move(fn), false, {});
    }
    // Switched off automatically once `guard` expires.
    Connection connect(std::weak_ptr<void> guard, Handler fn) {
        return add(std::move(fn), true, std::move(guard));
    }

    void disconnect(const Connection& c) { core_->disconnect(c.id()); }
    void disconnect_all() { core_->disconnect_all(); }
    int connection_count() const { return core_->live_count(); }

    // Handlers connected during the emission wait for the next one; handlers disconnected (or whose owner was
    // freed) during it are skipped. When a handler destroys the signal itself, the emission stops there.
    void emit(Args... args) {
        std::shared_ptr<detail::SignalCore> core = core_;
        if (core->slots.empty()) return;
        std::vector<std::shared_ptr<detail::SlotBase>> snapshot = core->slots;
        ++core->emitting;
        for (const auto& slot : snapshot) {
            if (core->dead) break;
            if (!slot->callable()) {
                core->needs_prune = true;
                continue;
            }
            static_cast<Slot&>(*slot).fn(args...);
        }
        --core->emitting;
        if (core->emitting == 0 && core->needs_prune && !core->dead) core->prune();
    }

  private:
    struct Slot : detail::SlotBase {
        Handler fn;
    };
    Connection add(Handler fn, bool guarded, std::weak_ptr<void> guard) {
        if (core_->emitting == 0) core_->prune();
        auto slot = std::make_shared<Slot>();
        slot->id = core_->next_id++;
        slot->guarded = guarded;
        slot->guard = std::move(guard);
        slot->fn = std::move(fn);
        core_->slots.push_back(slot);
        return Connection(core_, slot->id);
    }

    std::shared_ptr<detail::SignalCore> core_;
};

}  // namespace eng
