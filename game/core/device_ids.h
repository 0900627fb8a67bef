// Device ids: how every part of the game names an input source (controllers are 0 and above).
#pragma once

namespace pf {

inline constexpr int DEVICE_TOUCH = -1;
inline constexpr int DEVICE_KEYBOARD = -2;
inline constexpr int DEVICE_NET = -50;
inline constexpr int DEVICE_PUPPET = -98;
inline constexpr int DEVICE_ANY = -99;

// Phones acting as controllers arrive as devices 100 + slot.
inline constexpr int REMOTE_DEVICE_FIRST = 100;
inline constexpr int REMOTE_DEVICE_LAST = 107;
inline constexpr bool is_remote_device_id(int device) {
    return device >= REMOTE_DEVICE_FIRST && device <= REMOTE_DEVICE_LAST;
}

}  // namespace pf
