/*
 * Turns incoming frames into JSON objects and builds the outgoing messages as compact JSON text. A
 * frame first passes a plain scan of its brackets, then a parse that reports bad text without
 * throwing; the field readers work on the resulting object. Messages with variable fields go
 * through one dump helper, while the two fixed ones are literals.
 */
#include "game/remote/controller_message.h"

#include "game/remote/remote_constants.h"

namespace pf {

namespace {

// Counts open brackets without parsing and leaves out those inside strings, where a backslash
// keeps the next character from ending the string. Eight levels pass; the ninth returns true at
// once.
bool nested_too_deeply(std::string_view text) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > CONTROLLER_JSON_MAX_DEPTH) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

std::string dump(const nlohmann::json& j) {
    // Invalid UTF-8 that slipped into a text becomes U+FFFD instead of an exception.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<nlohmann::json> parse_controller_message(std::string_view text) {
    // Has to come before the parse, which would otherwise build the nested value first.
    if (nested_too_deeply(text)) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::string message_text(const nlohmann::json& msg, const char* key, const std::string& fallback) {
    auto it = msg.find(key);
    if (it == msg.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    // The number 5 gives "5" and true gives "true"; null, arrays and objects fall through to the
    // fallback.
    if (it->is_number() || it->is_boolean()) return dump(*it);
    return fallback;
}

double message_number(const nlohmann::json& msg, const char* key, double fallback) {
    auto it = msg.find(key);
    if (it == msg.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

std::string welcome_message(int slot, const std::string& screen_name) {
    return dump({{"t", "welcome"},
                 {"slot", slot},
                 {"label", slot_label(slot)},
                 {"color", slot_color(slot)},
                 {"screen", screen_name},
                 {"proto", REMOTE_PROTO}});
}

std::string mode_message(const std::string& mode) {
    return dump({{"t", "mode"}, {"m", mode}});
}

std::string name_message(const std::string& name) {
    return dump({{"t", "name"}, {"name", name}});
}

std::string buzz_message(int ms) {
    return dump({{"t", "buzz"}, {"ms", ms}});
}

std::string pong_message() {
    return R"({"t":"pong"})";
}

std::string full_message() {
    return R"({"t":"full"})";
}

}  // namespace pf
