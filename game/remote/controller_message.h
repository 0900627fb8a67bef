// Reading one controller-protocol text frame: a JSON object or nothing, with lenient field readers so
// that a field of an unexpected type never fails, and writing the screen's messages.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

// Deeper nesting than this counts as no message, so a hostile frame cannot make parsing costly.
inline constexpr int CONTROLLER_JSON_MAX_DEPTH = 8;

// The frame's object, or nothing when the text is no JSON object (or is nested too deeply).
std::optional<nlohmann::json> parse_controller_message(std::string_view text);

// A text field: strings as they are, numbers and booleans in JSON form; fallback when absent or other.
std::string message_text(const nlohmann::json& msg, const char* key, const std::string& fallback = "");
// A number field: 1 and 1.0 alike; fallback when absent or not a number.
double message_number(const nlohmann::json& msg, const char* key, double fallback = 0.0);

// The screen's messages, one JSON object each.
std::string welcome_message(int slot, const std::string& screen_name);
std::string mode_message(const std::string& mode);
std::string name_message(const std::string& name);
std::string buzz_message(int ms);
std::string pong_message();
std::string full_message();

}  // namespace pf
