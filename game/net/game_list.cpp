#include "game/net/game_list.h"

#include <algorithm>
#include <vector>

#include "game/net/net_proto.h"

namespace pf {

namespace {

std::string key_of(const std::string& name, int64_t port, const std::string& ip) {
    return name + "|" + std::to_string(port) + "|" + ip;
}

bool loopback(const std::string& ip) {
    return ip.rfind("127.", 0) == 0;
}

// The length of the UTF-8 sequence starting with lead byte c; 0 for a byte that cannot start one.
size_t utf8_length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string GameList::clean_name(const std::string& name) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < name.size() && chars < NAME_CHARS;) {
        const auto c = static_cast<unsigned char>(name[i]);
        size_t n = utf8_length(c);
        if (n == 0 || i + n > name.size()) {
            ++i;  // a stray byte: not shown
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) ok = ok && (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        // C0 controls and DEL; C1 controls are U+0080-U+009F, encoded C2 80 - C2 9F.
        const bool control = (n == 1 && (c < 0x20 || c == 0x7F)) ||
                             (n == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0);
        if (!ok) {
            ++i;
            continue;
        }
        if (!control) {
            out.append(name, i, n);
            ++chars;
        }
        i += n;
    }
    return out;
}

bool GameList::take(const eng::Dictionary& a, const std::string& ip, int64_t now_ms) {
    if (ip.empty() || a.get("pf").as_string() != "game") return false;
    const eng::Variant& port_v = a.get("port");
    const int64_t port = port_v.is_null() ? NetProto::GAME_PORT : port_v.as_int(-1);
    if (!port_v.is_null() && port_v.type() != eng::Variant::Type::Int) return false;
    if (port < 1 || port > 65535) return false;
    const std::string name = clean_name(a.get("name").as_string());

    // The same game heard over the loopback keeps the network address it was heard under.
    if (loopback(ip)) {
        for (auto& [k, g] : games_)
            if (g.get_string("name") == name && g.get_int("port") == port && !loopback(g.get_string("ip"))) {
                g.set("seen", now_ms);
                return false;
            }
    }

    const std::string key = key_of(name, port, ip);
    auto it = games_.find(key);
    if (it == games_.end() && games_.size() >= MAX_GAMES) return false;

    eng::Dictionary entry = a;
    entry.set("name", name);
    entry.set("port", port);
    entry.set("ip", ip);
    entry.set("seen", now_ms);
    if (it == games_.end()) {
        games_.emplace(key, std::move(entry));
        return true;
    }
    bool changed = false;
    for (const char* k : {"name", "mode", "table", "n", "status", "ip"})
        changed = changed || entry.get(k).to_text() != it->second.get(k).to_text();
    it->second = std::move(entry);
    return changed;
}

bool GameList::expire(int64_t now_ms) {
    return std::erase_if(games_, [&](const auto& g) { return now_ms - g.second.get_int("seen") > EXPIRY_MS; }) >
           0;
}

eng::Array GameList::sorted() const {
    std::vector<const eng::Dictionary*> order;
    order.reserve(games_.size());
    for (const auto& [key, entry] : games_) order.push_back(&entry);
    // The map is keyed by name first, so a stable sort by name keeps address and port in key order.
    std::stable_sort(order.begin(), order.end(), [](const eng::Dictionary* a, const eng::Dictionary* b) {
        return a->get_string("name") < b->get_string("name");
    });
    eng::Array out;
    for (const eng::Dictionary* e : order) out.push_back(*e);
    return out;
}

}  // namespace pf
