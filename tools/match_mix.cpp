// Renders the sound of a scripted quick match offline through the loopback mixer and says how it adds
// up: the loudest moment of the raw mix (before any clipping), hit sounds against car contacts, how often
// each car starts boosting, and the level around a pause, the resume and a forced new round, in half
// milliseconds, so a cut shows as a drop to nothing from one step to the next.
//   match_mix [seconds of game time] [seed] [--out mix.wav]   (the mix as a 32-bit float WAV)
//   MIX_EVENTS=1 also lists every sound event.
// The script: computer cars only; pause at 12 s for 1.5 s; a new round at 24 s.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/sound_player.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/quick_match.h"

namespace {

constexpr double DT = 1.0 / 60;
constexpr double PAUSE_AT = 12.0, PAUSE_FOR = 1.5, NEW_ROUND_AT = 24.0;

void write_wav(const std::string& path, const std::vector<float>& mix, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(mix.size() * sizeof(float));
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // IEEE float
    u16(2);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2 * 4);
    u16(8);
    u16(32);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(mix.data()), std::streamsize(bytes));
}

double db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// The peak of each half millisecond from `at` seconds on, in dBFS.
void envelope(const char* what, const std::vector<float>& mix, int rate, double at) {
    const size_t half_ms = size_t(rate / 2000) * 2;
    const size_t start = size_t(at * rate) * 2;
    std::printf("  %-10s at %5.2f s:", what, at);
    for (size_t w = start >= 4 * half_ms ? start - 4 * half_ms : 0, n = 0; n < 22 && w < mix.size();
         w += half_ms, ++n) {
        float p = 0.0f;
        for (size_t i = w; i < std::min(mix.size(), w + half_ms); ++i) p = std::max(p, std::fabs(mix[i]));
        std::printf(" %4.0f", std::max(-99.0, db(p)));
    }
    std::printf("  (dBFS, from 2 ms before)\n");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30.0;
    uint64_t seed = 7;
    std::string out;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (positional == 0) {
            seconds = std::atof(argv[i]);
            ++positional;
        } else {
            seed = std::strtoull(argv[i], nullptr, 10);
        }
    }
    if (!(seconds > 0 && seconds < 3600)) {
        std::fprintf(stderr, "usage: match_mix [seconds] [seed] [--out mix.wav]\n");
        return 2;
    }

    eng::SceneTree tree;
    eng::AudioServer& audio = eng::AudioServer::of(tree);
    audio.open(eng::AudioServer::Backend::Loopback);
    if (audio.backend() != eng::AudioServer::Backend::Loopback) {
        std::fprintf(stderr, "no OpenAL loopback device\n");
        return 1;
    }
    pf::ArenaOptions options;
    options.computer_only = true;
    options.seed = seed;
    pf::register_match_screens(tree, options);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("match_mix"))));
    static_cast<pf::SoundPlayer*>(tree.add_service(std::make_unique<pf::SoundPlayer>()))->seed(seed);
    tree.advance(DT);
    game->seed_random(seed);
    pf::start_quick_match(*game);

    long frame = 0;
    std::map<long, int> hit_sounds;                                    // by frame
    std::map<long, std::set<std::pair<uint64_t, uint64_t>>> contacts;  // car pairs reporting a hit, by frame
    std::map<std::string, std::vector<double>> boost_starts;           // by car id
    int sounds = 0;
    const bool list = std::getenv("MIX_EVENTS") != nullptr;
    game->sfx_event.connect(game, [&](std::string name, eng::Vec3 pos, double strength) {
        ++sounds;
        if (list)
            std::printf("  %6.2f s %-12s strength %5.2f at (%.1f %.1f %.1f)\n", frame * DT, name.c_str(),
                        strength, pos.x, pos.y, pos.z);
        if (name == "hit" || name == "hit_heavy" || name == "bump" || name == "crash") ++hit_sounds[frame];
    });

    std::vector<float> mix;
    pf::Arena* arena = nullptr;
    std::map<const pf::Car*, bool> was_boosting;
    std::vector<std::pair<const char*, double>> moments;
    const long frames = long(seconds / DT);
    for (; frame < frames; ++frame) {
        const double t = frame * DT;
        if (std::fabs(t - PAUSE_AT) < DT / 2) {
            tree.paused = true;
            moments.push_back({"pause", t});
        }
        if (std::fabs(t - PAUSE_AT - PAUSE_FOR) < DT / 2) {
            tree.paused = false;
            moments.push_back({"resume", t});
        }
        if (std::fabs(t - NEW_ROUND_AT) < DT / 2 && tree.current_screen()) {
            game->goto_screen(pf::Arena::SCREEN);
            moments.push_back({"new round", t});
        }
        tree.advance(DT);
        const std::vector<float>& raw = audio.last_rendered_raw();
        mix.insert(mix.end(), raw.begin(), raw.end());
        auto* a = dynamic_cast<pf::Arena*>(tree.current_screen());
        if (a != arena) {
            arena = a;
            was_boosting.clear();
            if (a)
                for (pf::Car* c : a->cars)
                    c->hit.connect(a, [&](pf::Car* by, pf::Car* o, double) {
                        uint64_t x = by->tree_serial(), y = o->tree_serial();
                        contacts[frame].insert({std::min(x, y), std::max(x, y)});
                    });
        }
        if (!a) continue;
        for (pf::Car* c : a->cars) {
            if (c->boosting && !was_boosting[c]) boost_starts[c->car_id].push_back(t);
            was_boosting[c] = c->boosting;
        }
    }

    const int rate = audio.mix_rate();
    float peak = 0.0f;
    size_t peak_at = 0;
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > peak) peak = std::fabs(mix[i]), peak_at = i;
    int n_contacts = 0, n_hit_sounds = 0, doubled = 0;
    for (const auto& [f, pairs] : contacts) n_contacts += int(pairs.size());
    for (const auto& [f, n] : hit_sounds) n_hit_sounds += n;
    // A contact's sound comes in the frame of its reports or the next: each sound is matched to one
    // contact there, and a contact that finds more than one has a doubled hit.
    std::map<long, int> unheard = hit_sounds;
    for (const auto& [f, pairs] : contacts) {
        for (size_t k = 0; k < pairs.size(); ++k) {
            int taken = 0;
            for (long g : {f, f + 1})
                if (auto it = unheard.find(g); it != unheard.end() && it->second > 0 && taken == 0) {
                    --it->second;
                    ++taken;
                }
        }
        for (long g : {f, f + 1})
            if (auto it = unheard.find(g); it != unheard.end() && it->second > 0 && g == f) {
                doubled += it->second;
                it->second = 0;
            }
    }
    std::printf("%.0f s of match, seed %llu: %d sound events\n", seconds, (unsigned long long)seed, sounds);
    std::printf("raw mix peak %+.1f dBFS at %.2f s\n", db(peak), double(peak_at / 2) / rate);
    std::printf("hits: %d contacts, %d hit sounds, %d doubled\n", n_contacts, n_hit_sounds, doubled);
    int worst = 0;
    std::string worst_car;
    for (const auto& [id, ts] : boost_starts) {
        int most = 0;
        for (size_t i = 0; i < ts.size(); ++i) {
            size_t j = i;
            while (j < ts.size() && ts[j] - ts[i] < 1.0) ++j;
            most = std::max(most, int(j - i));
        }
        std::printf("boost: %-10s %3zu starts, at most %d in one second\n", id.c_str(), ts.size(), most);
        if (most > worst) worst = most, worst_car = id;
    }
    std::printf("boost starts in one second, worst car: %d (%s)\n", worst, worst_car.c_str());
    std::printf("level around the script's moments (peak per half millisecond):\n");
    for (const auto& [what, at] : moments) envelope(what, mix, rate, at);
    if (!out.empty()) {
        write_wav(out, mix, rate);
        std::printf("wrote %s\n", out.c_str());
    }
    return 0;
}
