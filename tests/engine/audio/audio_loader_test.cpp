/*
 * Checks how sound files become streams, and what the synthesiser renders. The Loader fixture
 * gives a test its own temporary folder and writes sine files there through libsndfile. The tests
 * read them back either through an AudioLoader object, which caches by path, or through the static
 * decode_file, which needs no loader. The Synth tests touch no files and compare envelope levels,
 * lengths and peaks with worked numbers.
 */
#include "engine/audio/audio_loader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/synth.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class Loader : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests in one process share the name, so TearDown has to empty it between them.
        dir = fs::temp_directory_path() / ("pf_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes a 440 Hz sine; false when this libsndfile cannot write the format.
    bool write(const fs::path& path, int format, int channels, int rate, double seconds) {
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!f) return false;
        // Samples are interleaved and the frame count is cut to a whole number: 22050 Hz for 0.25
        // s is 5512 frames, so two channels take 11024 floats.
        std::vector<float> buf(size_t(rate * seconds) * size_t(channels));
        // The integer division turns a sample index into a frame index, so the channels of one
        // frame get the same value.
        for (size_t i = 0; i < buf.size(); ++i) buf[i] = 0.5f * std::sin(float(i / channels) * 0.0627f);
        // sf_writef_float counts frames, not single samples, hence the division.
        sf_writef_float(f, buf.data(), sf_count_t(buf.size() / size_t(channels)));
        sf_close(f);
        return true;
    }
    fs::path dir;
};

TEST_F(Loader, ReadsWavAndCachesByPath) {
    fs::path p = dir / "beep.wav";
    ASSERT_TRUE(write(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 0.25));
    AudioLoader l;
    AudioStreamPtr s = l.load(p.string());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->sample_rate, 22050);
    EXPECT_NEAR(s->length_seconds(), 0.25, 1e-3);
    // This compares pointers: the second load must return the very same stream object, not an
    // equal copy.
    EXPECT_EQ(l.load(p.string()), s) << "one decode per path";
    AudioStreamPtr looped = l.load_looped(p.string());
    ASSERT_NE(looped, nullptr);
    EXPECT_TRUE(looped->loop);
    EXPECT_EQ(looped->loop_end, looped->frame_count());
    EXPECT_FALSE(s->loop) << "the plain stream is not changed";
}

TEST_F(Loader, ReadsMp3) {
    fs::path p = dir / "beep.mp3";
    if (!write(p, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, 0.5)) GTEST_SKIP() << "no MP3 encoder";
    AudioStreamPtr s = AudioLoader::decode_file(p.string());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels, 1);
    // The tolerance is wide because MP3 stores whole blocks of samples and encoders add padding,
    // so the decoded length is seldom exact.
    EXPECT_NEAR(s->length_seconds(), 0.5, 0.1);
}

TEST_F(Loader, MissingEmptyOrGarbageFilesGiveNoStream) {
    AudioLoader l;
    EXPECT_EQ(l.load((dir / "nope.wav").string()), nullptr);
    // A failed load is remembered as well, so a path can be cached and still give null.
    EXPECT_TRUE(l.is_cached((dir / "nope.wav").string()));
    std::ofstream(dir / "empty.wav").close();
    EXPECT_EQ(l.load((dir / "empty.wav").string()), nullptr);
    // The text starts with the WAV magic under an MP3 name, so neither the extension nor the first
    // four bytes make it a sound.
    std::ofstream(dir / "junk.mp3") << "RIFF this is not a sound at all";
    EXPECT_EQ(l.load((dir / "junk.mp3").string()), nullptr);
    EXPECT_EQ(l.load(dir.string()), nullptr) << "a folder is not a sound";
}

TEST_F(Loader, KeepsTwoChannelsOfManyAndReadsPastOneChunk) {
    fs::path p = dir / "four.wav";
    ASSERT_TRUE(write(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 22050, 0.5));
    AudioStreamPtr s = AudioLoader::decode_file(p.string());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->frame_count(), 11025);
    EXPECT_EQ(s->samples.size(), 2u * 11025u);
    // Both kept channels hold the same sine, frame for frame.
    EXPECT_EQ(s->samples[2 * 5000], s->samples[2 * 5000 + 1]);
    // Without this check two silent channels would pass the comparison above.
    EXPECT_NE(s->samples[2 * 5000], 0);
}

TEST_F(Loader, CutShortFileGivesWhatItHolds) {
    fs::path p = dir / "cut.wav";
    ASSERT_TRUE(write(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1.0));
    fs::resize_file(p, fs::file_size(p) / 2);  // the header still claims the whole second
    AudioStreamPtr s = AudioLoader::decode_file(p.string());
    ASSERT_NE(s, nullptr);
    // Half of about 44100 bytes of 16-bit mono is about 11000 frames, or 0.5 s at 22050 Hz.
    EXPECT_GT(s->length_seconds(), 0.4);
    EXPECT_LT(s->length_seconds(), 0.6);
}

TEST_F(Loader, AbsurdSampleRateIsRefused) {
    fs::path p = dir / "fast.wav";
    ASSERT_TRUE(write(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.1));
    // Patch the rate in the header (bytes 24..31: rate, then bytes per second) to 2 GHz.
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    // A 16-bit mono frame has two bytes; 4000000000 bytes per second still fits in 32 unsigned
    // bits.
    const uint32_t rate = 2000000000u, bytes = rate * 2u;
    f.seekp(24);
    f.write(reinterpret_cast<const char*>(&rate), 4);
    f.write(reinterpret_cast<const char*>(&bytes), 4);
    // Closing flushes the patch to disk before the decoder opens the file.
    f.close();
    EXPECT_EQ(AudioLoader::decode_file(p.string()), nullptr);
}

TEST(Synth, EnvelopeAndLength) {
    SynthSpec s;
    s.duration = 0.5;
    s.attack = 0.1;
    s.decay = 0.1;
    s.sustain = 0.5;
    s.release = 0.1;
    struct Point {
        double t, level;
    };
    // Attack climbs to 1 by 0.1 s, decay falls to 0.5 by 0.2 s, and release takes the last 0.1 s,
    // from 0.4 s on. At 0.45 s half of the release is done, which leaves 0.25.
    for (Point p :
         {Point{0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0}, {0.15, 0.75}, {0.3, 0.5}, {0.45, 0.25}, {0.5, 0.0}}) {
        EXPECT_NEAR(Synth::envelope(s, p.t), p.level, 1e-9) << p.t;
    }
    AudioStreamPtr a = Synth::render(s);
    EXPECT_EQ(a->frame_count(), 22050);
    s.wave = SynthSpec::Wave::Noise;
    EXPECT_EQ(Synth::render(s)->samples, Synth::render(s)->samples) << "noise repeats for a seed";
    s.duration = 1e9;
    EXPECT_LE(Synth::render(s)->length_seconds(), 10.0) << "absurd lengths are capped";
    s.duration = -1;
    // A negative length still gives a stream object, one without samples, so it can be
    // dereferenced here.
    EXPECT_TRUE(Synth::render(s)->empty());
}

TEST(Synth, PeakFollowsVolume) {
    SynthSpec s;
    s.wave = SynthSpec::Wave::Square;
    s.volume = 0.5;
    // With no ramps and full sustain the square wave stays at its top level, so the peak depends
    // on the volume alone: half of 32768 is 16384.
    s.attack = s.decay = s.release = 0.0;
    s.sustain = 1.0;
    AudioStreamPtr a = Synth::render(s);
    int peak = 0;
    for (int16_t v : a->samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_NEAR(peak, 16384, 2);
}

}  // namespace
}  // namespace eng
