// The fixed numbers of the phone-controller service and what a phone slot is called and coloured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pf {

inline constexpr int REMOTE_DEVICE_BASE = 100;
inline constexpr int REMOTE_MAX_CONTROLLERS = 8;
inline constexpr uint16_t REMOTE_HTTP_PORT = 8080;
inline constexpr uint16_t REMOTE_WS_PORT = 8081;
inline constexpr uint16_t REMOTE_PROBE_PORT = 7781;
inline constexpr int REMOTE_PROTO = 1;

// Bounds on what a phone may make us hold or do in one frame.
inline constexpr size_t REMOTE_MAX_MESSAGE = 65536;
inline constexpr size_t REMOTE_MAX_QUEUE = 64 * 1024;
inline constexpr size_t REMOTE_MAX_PENDING = 16;
inline constexpr size_t REMOTE_MAX_PENDING_PER_ADDRESS = 4;
inline constexpr int REMOTE_MESSAGES_PER_FRAME = 64;
inline constexpr uint64_t REMOTE_HELLO_MS = 10000;
inline constexpr uint64_t REMOTE_SILENCE_MS = 10000;
inline constexpr double REMOTE_MODE_INTERVAL = 0.25;

inline constexpr size_t REMOTE_ID_CHARS = 40;
inline constexpr size_t REMOTE_NAME_CHARS = 12;
inline constexpr size_t REMOTE_KIND_CHARS = 16;
inline constexpr size_t REMOTE_SCREEN_NAME_CHARS = 20;

// The close code that tells a page its slot was taken by a newer connection with the same id.
inline constexpr uint16_t REMOTE_CLOSE_REPLACED = 4000;

// "P1".."P8".
std::string slot_label(int slot);
// "#e63b2e": the player colour at slot modulo 4, lower-case hex without alpha.
std::string slot_color(int slot);

}  // namespace pf
