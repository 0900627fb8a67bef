// The OpenAL device and context behind the mixer: a real output, or a loopback that renders into memory
// on request (deterministic, for tests and offline mixes). Failure to open leaves it closed; the mixer
// then runs silent. The loopback mixes in floating point without OpenAL's output limiter, so a mix that
// goes past full scale shows as it is instead of being ducked.
#pragma once

#include <cstdint>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

class AlDevice {
  public:
    enum class Kind { Output, Loopback };
    explicit AlDevice(Kind kind, int mix_rate = 44100);
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    bool is_open() const { return context_ != nullptr; }
    Kind kind() const { return kind_; }
    int mix_rate() const { return mix_rate_; }
    bool has_loop_points() const { return loop_points_; }
    // Loopback only: renders stereo 16-bit frames (interleaved L, R, clipped at full scale) and returns
    // them; the unclipped mix of the same frames is kept in last_raw (1.0 = full scale).
    std::vector<int16_t> render(int frames);
    const std::vector<float>& last_raw() const { return raw_; }
    // Makes this device's context current (one mixer per process is the normal case).
    void make_current() const;

  private:
    Kind kind_;
    int mix_rate_;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loop_points_ = false;
    void* render_fn_ = nullptr;
    bool float_mix_ = false;
    std::vector<float> raw_;
};

}  // namespace eng
