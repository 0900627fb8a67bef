// The mixer: buses, voices and the listener. Plays through OpenAL when a device opens, renders into
// memory in loopback mode (tests), and otherwise runs silent with the same state (null backend), so
// volumes, mutes and voices can be checked without a sound card.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_loader.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/math.h"

namespace eng {

class AlDevice;
class Node3D;
class SceneTree;

using VoiceId = uint64_t;  // 0 is never a voice

struct VoiceParams {
    AudioStreamPtr stream;
    float volume_db = 0.0f;
    float pitch = 1.0f;  // clamped to 0.01..16
    std::string bus = "Master";
    double from = 0.0;  // start offset in seconds
    bool loop = false;  // loop the whole stream even when the stream itself does not loop
    bool paused = false;
    // Positional voices: inverse-distance gain unit_size / distance (1 inside unit_size), silent past
    // max_distance (0 = no limit), panned by the listener-relative direction times panning_strength.
    bool positional = false;
    Vec3 position{0.0f};
    float unit_size = 10.0f;
    float max_distance = 0.0f;
    float panning_strength = 1.0f;
};

// A voice that starts in the middle of its sound, resumes, pauses or is stopped fades in or out over
// FADE_SECONDS on a sounding backend: a level that jumps within one sample is heard as a click.
class AudioServer {
  public:
    enum class Backend { Auto, Null, Loopback };
    static constexpr int MAX_VOICES = 64;  // past this the oldest voice is cut
    static constexpr double FADE_SECONDS = 0.004;
    // A real device mixes in its own periods: a pause or stop waits this long after its fade-out began.
    static constexpr double DEVICE_FADE_SECONDS = 0.03;

    // The default output, opened on the first voice (else silent); open() chooses another backend first.
    AudioServer();
    explicit AudioServer(Backend backend, int mix_rate = 44100);

    // The tree's mixer, updated in its FrameEnd hook with the real frame time.
    static AudioServer& of(SceneTree& tree);
    // Reopens with another backend; voices stop, buses stay.
    void open(Backend backend, int mix_rate = 44100);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Null when no device opened (or asked for); then everything but the sound itself still works.
    Backend backend() const { return backend_; }
    bool auto_open_pending() const { return auto_open_pending_; }
    bool has_device() const { return backend_ != Backend::Null; }
    int mix_rate() const { return mix_rate_; }

    // Buses. "Master" always exists at index 0. Names are unique; an unknown send becomes "Master".
    int bus_count() const { return int(buses_.size()); }
    int get_bus_index(std::string_view name) const;  // -1 when missing
    const AudioBus* bus(std::string_view name) const;
    int add_bus(const std::string& name, const std::string& send = "Master");  // existing: its index
    void remove_bus(std::string_view name);  // not "Master"; its voices and sends move to "Master"
    void set_bus_volume_db(std::string_view name, float db);
    float get_bus_volume_db(std::string_view name) const;
    void set_bus_mute(std::string_view name, bool mute);
    bool is_bus_mute(std::string_view name) const;
    bool set_bus_send(std::string_view name, const std::string& send);  // false when it would loop
    // The gain a voice on this bus gets from the buses: product along the sends, 0 when any is muted.
    float bus_gain(std::string_view name) const;

    // Voices. play() with no stream (missing file) returns 0 and nothing sounds. A stopped voice is gone at
    // once for its caller; what is left of its sound fades out on its own.
    VoiceId play(const VoiceParams& params);
    void stop(VoiceId id);
    bool is_playing(VoiceId id) const;           // false once finished or stopped
    double playback_position(VoiceId id) const;  // seconds into the stream, 0 when not playing
    void set_paused(VoiceId id, bool paused);
    bool is_paused(VoiceId id) const;
    void set_volume_db(VoiceId id, float db);
    void set_pitch(VoiceId id, float pitch);
    void set_position(VoiceId id, Vec3 position);
    void set_bus(VoiceId id, const std::string& bus);
    const VoiceParams* voice(VoiceId id) const;
    int voice_count() const { return int(voices_.size()); }
    int fading_out_count() const { return int(tails_.size()); }  // stopped voices still fading out
    // What the mixer applies (tests and meters): linear gain and pan -1 (left) .. 1 (right).
    float voice_gain(VoiceId id) const;
    float voice_pan(VoiceId id) const;

    // The ears: usually the active camera's global transform (forward is -z).
    void set_listener_transform(const Transform& t);
    // Follows a node's global transform at every update (usually the active camera); null stops following.
    void listen_to(const Node3D* node);
    const Transform& listener_transform() const { return listener_; }

    // Once a frame: applies gains, retires finished voices; the null backend advances its clock by dt,
    // loopback renders dt of sound (see last_rendered).
    void update(double dt);
    const std::vector<int16_t>& last_rendered() const { return rendered_; }  // stereo, interleaved
    // The same frames before clipping (1.0 = full scale): what the mix really adds up to.
    const std::vector<float>& last_rendered_raw() const { return rendered_raw_; }

    AudioLoader& loader() { return loader_; }

  private:
    struct Voice;
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void compute(Voice& v) const;
    void apply(Voice& v);
    void start(Voice& v);
    void release(Voice& v);
    void release_all();
    bool fading(const Voice& v) const;
    void finish_fades(double dt);
    void render_loopback(double dt);
    unsigned buffer_for(const AudioStreamPtr& stream);
    void purge_buffers();

    void ensure_open();

    bool auto_open_pending_ = false;
    const Node3D* listen_node_ = nullptr;
    std::weak_ptr<void> listen_life_;
    SceneTree* tree_ = nullptr;
    int hook_id_ = 0;
    Backend backend_ = Backend::Null;
    int mix_rate_ = 44100;
    std::unique_ptr<AlDevice> device_;
    std::vector<AudioBus> buses_;
    std::vector<std::unique_ptr<Voice>> voices_;  // oldest first
    std::vector<std::unique_ptr<Voice>> tails_;   // stopped, fading out before their source goes
    VoiceId next_id_ = 1;
    Transform listener_;
    std::vector<int16_t> rendered_;
    std::vector<float> rendered_raw_;
    struct Buffer {
        std::weak_ptr<const AudioStream> stream;
        unsigned id = 0;
    };
    std::map<const AudioStream*, Buffer> buffers_;
    AudioLoader loader_;
};

}  // namespace eng
