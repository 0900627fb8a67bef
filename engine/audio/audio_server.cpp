/*
 * Mixes voices through a tree of buses onto OpenAL, or keeps time silently when there is no
 * device. Playing creates a voice, the setters change its parameters, and compute turns bus,
 * distance and direction into gain and pan, which apply sends to the source. The per-frame update
 * moves the listener, reapplies all voices, advances fades, drops finished voices and then frees
 * unused buffers, in that order. A voice stopped while audible moves from voices_ to tails_, where
 * it fades out before its source is deleted.
 */
#include "engine/audio/audio_server.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/al_device.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace eng {

// One started sound. Voices are held by pointer, so a Voice stays at its address when it moves
// from voices_ to tails_ or its neighbours are erased.
struct AudioServer::Voice {
    VoiceId id = 0;
    VoiceParams p;
    double position = 0.0;  // seconds; the null backend's clock
    bool playing = false;
    // 0 when there is no OpenAL source: on the null backend, or when making the buffer or source
    // failed. Such a voice runs on its own clock in update.
    unsigned source = 0;
    float gain = 0.0f;
    float pan = 0.0f;
    // The share of the gain the source gets: 0 while it waits to fade in or has faded out.
    float fade = 1.0f;
    bool fade_in = false;  // started or resumed at nothing, raised once it has been mixed
    bool pausing = false;  // asked to pause: the source plays on until it has faded out
    // A real device: updates seen and seconds left before a fade counts as done.
    int fade_updates = 0;
    double fade_wait = 0.0;
    // The source is being mixed (playing, or still fading out towards a pause).
    bool sounding() const { return source && playing && (!p.paused || pausing); }
};

namespace {
constexpr const char* MASTER = "Master";

// Keeps pitch above zero, as OpenAL requires and as the null clock needs to move on: 0 becomes
// 0.01, and NaN becomes 1.
float sane_pitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f;
}

ALenum al_format(const AudioStream& s) {
    return s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}
}  // namespace

// Opens no device yet; the first play does that through ensure_open, so a program that plays
// nothing touches no sound hardware.
AudioServer::AudioServer() {
    buses_.push_back({MASTER, 0.0f, false, ""});
    auto_open_pending_ = true;
}

AudioServer::AudioServer(Backend backend, int mix_rate) {
    buses_.push_back({MASTER, 0.0f, false, ""});
    open(backend, mix_rate);
}

// The server lives in the tree's extension storage. The tree_ check makes the frame hook register
// once, however often this is called.
AudioServer& AudioServer::of(SceneTree& tree) {
    AudioServer& a = tree.ext<AudioServer>();
    if (!a.tree_) {
        a.tree_ = &tree;
        a.hook_id_ = tree.add_hook(SceneTree::Hook::FrameEnd, [&a](double dt) { a.update(dt); });
    }
    return a;
}

// Every voice and every sound buffer goes back to the device that made them.
void AudioServer::release_all() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& v : voices_) release(*v);
    voices_.clear();
    for (auto& v : tails_) release(*v);
    tails_.clear();
    if (device_) {
        device_->make_current();
        for (auto& [key, buf] : buffers_) alDeleteBuffers(1, &buf.id);
    }
    buffers_.clear();
}

void AudioServer::ensure_open() {
    if (auto_open_pending_) open(Backend::Auto, mix_rate_);
}

void AudioServer::open(Backend backend, int mix_rate) {
    // Cleared first, so an explicit open, even of the null backend, is not overridden by the
    // automatic one at the next play.
    auto_open_pending_ = false;
    // Must run while the old device still exists, since its sources and buffers are deleted
    // through it. Voices playing at that moment are dropped, not carried over to the new device.
    release_all();
    device_.reset();
    // Null until a device has really opened, so the early returns below leave a consistent silent
    // server.
    backend_ = Backend::Null;
    mix_rate_ = mix_rate;
    if (backend == Backend::Null) return;
    auto dev = std::make_unique<AlDevice>(
        backend == Backend::Loopback ? AlDevice::Kind::Loopback : AlDevice::Kind::Output, mix_rate);
    if (!dev->is_open()) return;  // no sound card: run silent
    device_ = std::move(dev);
    mix_rate_ = device_->mix_rate();
    backend_ = backend == Backend::Loopback ? Backend::Loopback : Backend::Auto;
}

void AudioServer::listen_to(const Node3D* node) {
    listen_node_ = node;
    // The weak pointer tells update whether the node still exists, so the raw pointer is not
    // followed after the node is gone.
    listen_life_ = node ? node->lifetime() : std::weak_ptr<void>{};
}

AudioServer::~AudioServer() {
    // The hook captured a reference to this object, so it has to go before the object does.
    if (tree_ && hook_id_) tree_->remove_hook(hook_id_);
    release_all();
}

// ---- buses

int AudioServer::get_bus_index(std::string_view name) const {
    for (size_t i = 0; i < buses_.size(); ++i) {
        if (buses_[i].name == name) return int(i);
    }
    return -1;
}

// Points into buses_, so it holds only until a bus is added or removed.
const AudioBus* AudioServer::bus(std::string_view name) const {
    int i = get_bus_index(name);
    return i < 0 ? nullptr : &buses_[size_t(i)];
}

// Adding an existing name returns its index and leaves its send alone; an empty name gives -1. The
// send is looked up before the bus exists, so a new bus that names itself sends to "Master".
int AudioServer::add_bus(const std::string& name, const std::string& send) {
    int i = get_bus_index(name);
    if (i >= 0 || name.empty()) return i;
    buses_.push_back({name, 0.0f, false, get_bus_index(send) >= 0 ? send : MASTER});
    return int(buses_.size()) - 1;
}

void AudioServer::remove_bus(std::string_view name) {
    int i = get_bus_index(name);
    // Covers both an unknown name (-1) and "Master" at index 0, which has to stay as the end of
    // each chain.
    if (i <= 0) return;
    // A copy, because the erase destroys the bus's own string and the loops below still compare
    // against the name.
    std::string gone = buses_[size_t(i)].name;
    buses_.erase(buses_.begin() + i);
    // Buses that sent here go straight to "Master", not to where the removed bus was sending.
    for (AudioBus& b : buses_) {
        if (b.send == gone) b.send = MASTER;
    }
    for (auto& v : voices_) {
        if (v->p.bus == gone) v->p.bus = MASTER;
    }
}

void AudioServer::set_bus_volume_db(std::string_view name, float db) {
    int i = get_bus_index(name);
    // Sets the number alone; playing voices pick the new level up in the next update, which
    // reapplies them all.
    if (i >= 0) buses_[size_t(i)].volume_db = std::isfinite(db) ? std::clamp(db, -80.0f, 24.0f) : 0.0f;
}

float AudioServer::get_bus_volume_db(std::string_view name) const {
    const AudioBus* b = bus(name);
    return b ? b->volume_db : 0.0f;
}

void AudioServer::set_bus_mute(std::string_view name, bool mute) {
    int i = get_bus_index(name);
    if (i >= 0) buses_[size_t(i)].mute = mute;
}

bool AudioServer::is_bus_mute(std::string_view name) const {
    const AudioBus* b = bus(name);
    return b && b->mute;
}

bool AudioServer::set_bus_send(std::string_view name, const std::string& send) {
    int i = get_bus_index(name);
    // "Master" can't be given a send, and the target has to exist already.
    if (i <= 0 || get_bus_index(send) < 0) return false;
    // Refuse a send that leads back to this bus: the chain must end at "Master".
    for (const AudioBus* b = bus(send); b; b = b->send.empty() ? nullptr : bus(b->send)) {
        if (b->name == name) return false;
    }
    buses_[size_t(i)].send = send;
    return true;
}

// Multiplies the gains along the send chain: a bus at -20 dB sending to another at -20 dB gives
// 0.1 * 0.1 = 0.01. One muted bus on the way silences the whole chain. An unknown name counts as
// "Master".
float AudioServer::bus_gain(std::string_view name) const {
    const AudioBus* b = bus(name);
    if (!b) b = &buses_[0];
    float gain = 1.0f;
    // The hop count bounds the walk, so it ends even if the sends were to form a loop.
    for (size_t hops = 0; b && hops <= buses_.size(); ++hops) {
        if (b->mute) return 0.0f;
        gain *= db_to_linear(b->volume_db);
        b = b->send.empty() ? nullptr : bus(b->send);
    }
    return gain;
}

// ---- voices

AudioServer::Voice* AudioServer::find(VoiceId id) {
    for (auto& v : voices_) {
        if (v->id == id) return v.get();
    }
    return nullptr;
}

const AudioServer::Voice* AudioServer::find(VoiceId id) const {
    return const_cast<AudioServer*>(this)->find(id);
}

// Returns 0 when nothing was started, so 0 is not a voice id. An unknown bus falls back to
// "Master".
VoiceId AudioServer::play(const VoiceParams& params) {
    if (!params.stream || params.stream->empty()) return 0;
    ensure_open();
    // voices_ is in starting order, so the front is the oldest. It is cut off at once, without
    // passing through tails_.
    if (int(voices_.size()) >= MAX_VOICES) {
        release(*voices_.front());
        voices_.erase(voices_.begin());
    }
    auto v = std::make_unique<Voice>();
    v->id = next_id_++;
    v->p = params;
    v->p.pitch = sane_pitch(params.pitch);
    if (get_bus_index(v->p.bus) < 0) v->p.bus = MASTER;
    const double len = v->p.stream->length_seconds();
    // For a two-second sound, a start at 3.0 is clamped to 2.0. That counts as past the end unless
    // the stream or the voice loops.
    v->position = std::isfinite(params.from) ? std::clamp(params.from, 0.0, len) : 0.0;
    if (v->position >= len && !v->p.stream->loop && !v->p.loop)
        return 0;  // started past the end: nothing to hear
    v->playing = true;
    start(*v);
    VoiceId id = v->id;
    voices_.push_back(std::move(v));
    return id;
}

void AudioServer::start(Voice& v) {
    // Done before the device check, so gain and pan can be read on the null backend too.
    compute(v);
    if (!device_) return;
    device_->make_current();
    unsigned buf = buffer_for(v.p.stream);
    // The voice stays in the list without a source and runs out silently on its own clock, so it
    // still ends on time.
    if (!buf) return;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        v.source = 0;
        return;
    }
    alSourcei(v.source, AL_BUFFER, ALint(buf));
    alSourcei(v.source, AL_LOOPING, (v.p.stream->loop || v.p.loop) ? AL_TRUE : AL_FALSE);
    // Positions are relative to the listener, which matches apply: it sends a direction already
    // worked out in the listener's space.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // A source's default maximum gain is 1, which would hold back boosted sounds; 16 is the same
    // ceiling compute uses.
    alSourcef(v.source, AL_MAX_GAIN, 16.0f);
    alSourcef(v.source, AL_SEC_OFFSET, float(v.position));
    // Loopback fades every start in; a device only a start in the middle of the sound, since a sound that
    // begins at its own start has its own attack and would lose its punch over a device's mixing period.
    v.fade_in = backend_ == Backend::Loopback || v.position > 0.0;
    v.fade = v.fade_in ? 0.0f : 1.0f;
    // Gain, pitch and direction must be set before the source starts, or its first block would be
    // mixed with the defaults.
    apply(v);
    if (!v.p.paused) alSourcePlay(v.source);
}

// Stops the voice at once, without a fade. Clearing the source makes a second call harmless.
void AudioServer::release(Voice& v) {
    v.playing = false;
    if (v.source && device_) {
        device_->make_current();
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    v.source = 0;
}

void AudioServer::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v->id == id; });
    if (it == voices_.end()) return;
    Voice& v = **it;
    // Only a voice that is being heard needs a fade. One that is paused, still waiting to fade in
    // or already faded to nothing is released directly.
    if (device_ && v.sounding() && v.fade > 0.0f) {
        v.pausing = false;
        v.fade_updates = 0;
        v.fade_wait = DEVICE_FADE_SECONDS;
        // On a device the gain drops here and the mixer ramps it. On loopback render_loopback
        // lowers it, so that the ramp falls in its own short block.
        if (backend_ != Backend::Loopback) {
            v.fade = 0.0f;
            apply(v);
        }
        // The id stops answering from here on, though the sound is still fading. The erase below
        // removes just the emptied pointer; the Voice itself lives on in tails_.
        tails_.push_back(std::move(*it));
    } else {
        release(v);
    }
    voices_.erase(it);
}

bool AudioServer::is_playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->playing;
}

double AudioServer::playback_position(VoiceId id) const {
    const Voice* v = find(id);
    if (!v || !v->playing) return 0.0;
    // A source is asked for its real offset, since the position field stays at the starting point
    // while OpenAL does the playing.
    if (v->source && device_) {
        device_->make_current();
        ALfloat sec = 0.0f;
        alGetSourcef(v->source, AL_SEC_OFFSET, &sec);
        return sec;
    }
    return v->position;
}

void AudioServer::set_paused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->p.paused == paused) return;
    // The flag changes at once, even though the source may play on while it fades, so is_paused
    // already answers with the new state.
    v->p.paused = paused;
    if (!v->source || !device_ || !v->playing) return;
    device_->make_current();
    v->fade_updates = 0;
    if (paused) {
        // fade_in stays set here, and resuming sets it again, so the voice still starts from
        // nothing later.
        if (v->fade <= 0.0f) {
            alSourcePause(v->source);  // not heard yet: nothing to fade
            return;
        }
        v->pausing = true;
        v->fade_wait = DEVICE_FADE_SECONDS;
        if (backend_ != Backend::Loopback) {
            v->fade = 0.0f;
            apply(*v);
        }
    } else if (v->pausing) {
        v->pausing = false;  // still sounding: back up to its level
        v->fade = 1.0f;
        apply(*v);
    } else {
        // The source really was paused, so it resumes at nothing and is raised by the same steps
        // as a new voice.
        v->fade = 0.0f;
        v->fade_in = true;
        apply(*v);
        alSourcePlay(v->source);
    }
}

bool AudioServer::is_paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->p.paused;
}

void AudioServer::set_volume_db(VoiceId id, float db) {
    if (Voice* v = find(id)) {
        v->p.volume_db = db;
        apply(*v);
    }
}

void AudioServer::set_pitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) {
        v->p.pitch = sane_pitch(pitch);
        apply(*v);
    }
}

void AudioServer::set_position(VoiceId id, Vec3 position) {
    if (Voice* v = find(id)) {
        v->p.position = position;
        apply(*v);
    }
}

void AudioServer::set_bus(VoiceId id, const std::string& bus_name) {
    if (Voice* v = find(id)) {
        v->p.bus = get_bus_index(bus_name) >= 0 ? bus_name : MASTER;
        apply(*v);
    }
}

// The pointer is good while the voice exists; an update or a stop can end that.
const VoiceParams* AudioServer::voice(VoiceId id) const {
    const Voice* v = find(id);
    return v ? &v->p : nullptr;
}

// The level from buses, volume and distance, without the fade share, so a voice that is fading in
// already reads its full level.
float AudioServer::voice_gain(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->gain : 0.0f;
}

float AudioServer::voice_pan(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->pan : 0.0f;
}

void AudioServer::set_listener_transform(const Transform& t) {
    listener_ = t;
    // Voices without a position don't depend on the listener and are skipped.
    for (auto& v : voices_) {
        if (v->p.positional) apply(*v);
    }
}

// Example: a voice at (30, 0, -40) in the listener's space, with unit_size 10 and panning_strength
// 1, is 50 away. Its gain is multiplied by 10 / 50 = 0.2 and its pan is 30 / 50 = 0.6, to the
// right.
void AudioServer::compute(Voice& v) const {
    float gain = bus_gain(v.p.bus) * db_to_linear(v.p.volume_db);
    float pan = 0.0f;
    if (v.p.positional) {
        Vec3 local = listener_.affine_inverse().xform(v.p.position);
        float dist = glm::length(local);
        if (!std::isfinite(dist)) {
            gain = 0.0f;
        } else {
            // Keeps a zero or negative unit_size from wiping out or inverting the gain.
            float unit = std::max(v.p.unit_size, 1e-3f);
            if (dist > unit) gain *= unit / dist;
            if (v.p.max_distance > 0.0f && dist > v.p.max_distance) gain = 0.0f;
            // At the listener's own spot there is no direction to divide out, so the pan stays
            // centred.
            if (dist > 1e-4f)
                pan = std::clamp(local.x / dist, -1.0f, 1.0f) * std::clamp(v.p.panning_strength, 0.0f, 1.0f);
        }
    }
    v.gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 16.0f) : 0.0f;
    v.pan = pan;
}

void AudioServer::apply(Voice& v) {
    compute(v);
    if (!v.source || !device_) return;
    device_->make_current();
    // The fade share is applied here and not in compute, so changing the volume during a fade
    // doesn't disturb the fade.
    alSourcef(v.source, AL_GAIN, v.gain * v.fade);
    alSourcef(v.source, AL_PITCH, v.p.pitch);
    // A listener-relative direction on the unit circle gives OpenAL the pan and nothing else.
    alSource3f(v.source, AL_POSITION, v.pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - v.pan * v.pan)));
}

void AudioServer::update(double dt) {
    // A negative or non-finite step counts as no time, so clocks don't run backwards or turn into
    // NaN.
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    // When the node is gone, the listener stays where it last was, or where set_listener_transform
    // puts it.
    if (listen_node_ && !listen_life_.expired()) {
        listener_ = listen_node_->global_transform();
    } else {
        listen_node_ = nullptr;
    }
    if (device_) device_->make_current();
    // Runs before mixing, so changed bus levels, mutes and sends, which aren't sent to the sources
    // when set, reach this update's sound.
    for (auto& v : voices_) apply(*v);
    for (auto& v : tails_) apply(*v);
    if (backend_ == Backend::Loopback && device_)
        render_loopback(dt);
    else if (device_)
        finish_fades(dt);
    for (auto& v : voices_) {
        if (!v->playing) continue;
        const double len = v->p.stream->length_seconds();
        // With a source, OpenAL decides when the sound has ended. A paused source reports paused,
        // not stopped, so it is kept.
        if (v->source && device_) {
            ALint state = AL_STOPPED;
            alGetSourcei(v->source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) v->playing = false;
            continue;
        }
        if (v->p.paused) continue;
        // Sound time, not real time: at pitch 2 the position moves two seconds per second.
        v->position += dt * v->p.pitch;
        const AudioStream& s = *v->p.stream;
        if (s.loop || v->p.loop) {
            // The stream's own loop points when it has them, else its whole length.
            const bool points = s.loop && s.loop_end > s.loop_begin && s.loop_end <= s.frame_count();
            const double b = points ? double(s.loop_begin) / s.sample_rate : 0.0;
            const double e = points ? double(s.loop_end) / s.sample_rate : len;
            // The overshoot is kept. With a loop from 1.0 to 3.0, a position of 3.5 becomes 1.0 +
            // fmod(2.5, 2.0) = 1.5. The lower limit keeps fmod from dividing by zero.
            if (v->position >= e) v->position = b + std::fmod(v->position - b, std::max(e - b, 1e-6));
        } else if (v->position >= len) {
            v->playing = false;
        }
    }
    // Finished voices are forgotten; their ids answer "not playing" from now on.
    std::erase_if(voices_, [this](auto& v) {
        if (v->playing) return false;
        release(*v);
        return true;
    });
    // Comes after the erase, since a finished voice holds its stream until then and the buffer
    // would not yet count as unused.
    purge_buffers();
}

// A voice waiting to fade in counts only while it sounds; one that is paused keeps waiting and
// forces no separate fade block.
bool AudioServer::fading(const Voice& v) const {
    return v.pausing || (v.fade_in && v.sounding());
}

// OpenAL ramps a gain change over the next block it mixes, and mixes a voice's first block at its level
// without a ramp. So a fade is one short block rendered on its own: new voices are mixed once at nothing
// (one frame), then every fading voice gets its new level and the fade block ramps them there; only then
// are the faded voices paused or stopped, and the rest of the update is rendered.
void AudioServer::render_loopback(double dt) {
    // At 44100 Hz and a dt of 1/60 this is 735 frames. With a voice fading in they split into 1
    // frame, the fade block, and whatever is left.
    const int total = int(std::lround(dt * mix_rate_));
    const bool any = !tails_.empty() || std::any_of(voices_.begin(), voices_.end(),
                                                    [this](const auto& v) { return fading(*v); });
    // An update with no frames leaves fades pending for a later one, because there is no block to
    // ramp them over.
    if (!any || total <= 0) {
        rendered_ = device_->render(total);
        rendered_raw_ = device_->last_raw();
        return;
    }
    rendered_.clear();
    rendered_raw_.clear();
    int used = 0;
    auto add = [&](int frames) {
        if (frames <= 0) return;
        std::vector<int16_t> part = device_->render(frames);
        rendered_.insert(rendered_.end(), part.begin(), part.end());
        // last_raw holds just the latest block, so it has to be collected after each render and
        // before the next.
        rendered_raw_.insert(rendered_raw_.end(), device_->last_raw().begin(), device_->last_raw().end());
        used += frames;
    };
    if (std::any_of(voices_.begin(), voices_.end(),
                    [](const auto& v) { return v->fade_in && v->sounding(); }))
        add(1);
    for (auto& v : voices_) {
        if (v->fade_in && v->sounding()) {
            v->fade_in = false;
            v->fade = 1.0f;
        }
        // Comes after the fade-in step, so a voice asked to pause ends this block at nothing.
        if (v->pausing) v->fade = 0.0f;
        apply(*v);
    }
    for (auto& v : tails_) {
        v->fade = 0.0f;
        apply(*v);
    }
    add(std::max(1, int(std::lround(FADE_SECONDS * mix_rate_))));
    for (auto& v : voices_) {
        if (!v->pausing) continue;
        v->pausing = false;
        // Waits until the fade block has been rendered; pausing earlier would cut the sound off at
        // its old level.
        alSourcePause(v->source);
    }
    for (auto& v : tails_) release(*v);
    tails_.clear();
    // Adds nothing if the steps above already used up the update's frames.
    add(total - used);
}

// A device mixes on its own clock: a voice fades in from the update after it started, and a fade-out is
// done once DEVICE_FADE_SECONDS of later updates have passed.
void AudioServer::finish_fades(double dt) {
    auto waited = [dt](Voice& v) {
        // The first update after the request takes no time off, as its dt covers time from before
        // the fade began. From the second on, each takes its dt off the wait.
        if (v.fade_updates++ > 0) v.fade_wait -= dt;
        return v.fade_wait <= 0.0;
    };
    for (auto& v : voices_) {
        // The count makes the first update pass by, leaving the device time to mix the voice at
        // nothing before its level is raised.
        if (v->fade_in && v->sounding() && v->fade_updates++ > 0) {
            v->fade_in = false;
            v->fade = 1.0f;
            apply(*v);
        }
        if (v->pausing && waited(*v)) {
            v->pausing = false;
            alSourcePause(v->source);
        }
    }
    std::erase_if(tails_, [&](auto& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // A sound that reached its own end while fading is released right away.
        if (state != AL_STOPPED && !waited(*v)) return false;
        release(*v);
        return true;
    });
}

// One buffer is shared by all voices of a stream. The map is keyed by address, and a new stream
// may get the address of a freed one, so an entry counts only while its weak pointer is alive; a
// stale one is deleted and replaced.
unsigned AudioServer::buffer_for(const AudioStreamPtr& stream) {
    auto it = buffers_.find(stream.get());
    if (it != buffers_.end() && !it->second.stream.expired()) return it->second.id;
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buf, al_format(*stream), stream->samples.data(),
                 ALsizei(stream->samples.size() * sizeof(int16_t)), stream->sample_rate);
    // Loop points go into the buffer when they form a valid range and the extension exists;
    // otherwise looping covers the whole sound.
    if (stream->loop && device_->has_loop_points() && stream->loop_end > stream->loop_begin &&
        stream->loop_end <= stream->frame_count()) {
        ALint pts[2] = {ALint(stream->loop_begin), ALint(stream->loop_end)};
        alBufferiv(buf, AL_LOOP_POINTS_SOFT, pts);
    }
    // OpenAL keeps an error until it is read, so one left by the upload would make the check after
    // alGenSources in start fail.
    alGetError();
    buffers_[stream.get()] = {stream, buf};
    return buf;
}

void AudioServer::purge_buffers() {
    if (!device_) return;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // A live voice holds its stream, so an expired entry has no voice using its buffer and can
        // be deleted.
        if (it->second.stream.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
