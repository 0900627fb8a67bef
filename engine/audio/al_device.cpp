/*
 * Opens an OpenAL device with one context, either on the default output or as an off-screen
 * loopback, and turns requested frames into 16-bit and float samples. The constructor does all the
 * opening and returns early on failure with the context null, which is what is_open reports and
 * what render checks. Rendering goes through a function pointer looked up at construction, in
 * float where the device supports it.
 */
#include "engine/audio/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace eng {

AlDevice::AlDevice(Kind kind, int mix_rate) : kind_(kind), mix_rate_(mix_rate) {
    if (kind == Kind::Output) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) return;
        context_ = alcCreateContext(device_, nullptr);
    } else {
        // Loopback entry points are an extension and have to be looked up at run time; without
        // both of them the object stays closed.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_fn_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render_fn_) return;
        device_ = open(nullptr);
        if (!device_) return;
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(device_, "alcIsRenderFormatSupportedSOFT"));
        float_mix_ = supported && supported(device_, mix_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
        const bool limiter = alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter");
        // Key and value pairs, ended by a 0 key. Without the limiter extension the 0 lands in the
        // key's place and ends the list there, so the pair's value is not read.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                float_mix_ ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                ALC_FREQUENCY,
                                mix_rate,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                limiter ? ALC_OUTPUT_LIMITER_SOFT : 0,
                                ALC_FALSE,
                                0};
        context_ = alcCreateContext(device_, attrs);
    }
    // Closes the device as well, so a failed open leaves both handles null and the destructor has
    // nothing to do.
    if (!context_) {
        alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    alcMakeContextCurrent(context_);
    if (kind == Kind::Output) {
        ALCint freq = 0;
        // An output may run at another rate than the one asked for; the rate it reports is kept.
        alcGetIntegerv(device_, ALC_FREQUENCY, 1, &freq);
        if (freq > 0) mix_rate_ = freq;
    }
    loop_points_ = alIsExtensionPresent("AL_SOFT_loop_points");
    alDistanceModel(AL_NONE);  // the mixer computes distance gain itself
}

AlDevice::~AlDevice() {
    if (context_) {
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void AlDevice::make_current() const {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

std::vector<int16_t> AlDevice::render(int frames) {
    std::vector<int16_t> out;
    // Cleared before the checks, so a refused call also leaves last_raw empty instead of showing
    // the previous block.
    raw_.clear();
    if (!is_open() || kind_ != Kind::Loopback || frames <= 0) return out;
    out.resize(size_t(frames) * 2);
    raw_.resize(out.size());
    make_current();
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_fn_);
    // A float sample of 1.5 becomes 32767 in the result but stays 1.5 in raw_. In the 16-bit case
    // raw_ is derived from the samples, so it shows nothing past full scale.
    if (float_mix_) {
        render(device_, raw_.data(), frames);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(std::lround(std::clamp(raw_[i], -1.0f, 1.0f) * 32767.0f));
    } else {
        render(device_, out.data(), frames);
        for (size_t i = 0; i < out.size(); ++i) raw_[i] = out[i] / 32767.0f;
    }
    return out;
}

}  // namespace eng
