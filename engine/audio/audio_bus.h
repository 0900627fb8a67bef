// A mixer bus: a named volume and mute that sends on to another bus ("Master" sends nowhere).
#pragma once

#include <string>

namespace eng {

struct AudioBus {
    std::string name;
    float volume_db = 0.0f;
    bool mute = false;
    std::string send;  // "" only for "Master"
};

// Decibels to a gain factor and back; -80 dB and below count as silence.
float db_to_linear(float db);
float linear_to_db(float gain);

}  // namespace eng
