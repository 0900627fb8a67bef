// The screen probe on UDP 7781: answered with the current phone count, others ignored, floods limited.
#include "engine/net/udp_socket.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

// A stand-in for the LAN encoding: "pf=rprobe" and "pf=screen;n=2;..." as plain text.
ProbeCodec text_codec() {
    ProbeCodec c;
    c.decode = [](const std::vector<uint8_t>& b) {
        std::string s(b.begin(), b.end());
        eng::Dictionary d;
        // Without a semicolon find() gives npos, and npos - 3 is still long enough to take the
        // rest of the text. Text that does not start with pf= leaves the dictionary empty.
        if (s.rfind("pf=", 0) == 0) d.set("pf", s.substr(3, s.find(';') - 3));
        return d;
    };
    c.encode = [](const eng::Dictionary& d) {
        std::string s = "pf=" + d.get("pf").as_string() + ";name=" + d.get("name").as_string() +
                        ";n=" + std::to_string(d.get("n").as_int()) +
                        ";ws=" + std::to_string(d.get("ws").as_int());
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    return c;
}

class ProbeTest : public RemoteTest {
  protected:
    // Replaces start(), which sets no probe codec; remote is still the base class's, so join() and
    // frame() work as usual.
    void start_with_probe() {
        RemoteHooks h = hooks();
        h.probe_codec = text_codec();
        remote = std::make_unique<Remote>(h);
        ASSERT_TRUE(remote->start());
    }
    std::vector<std::string> answers(eng::UdpSocket& s, int frames = 20) {
        std::vector<std::string> out;
        // Runs all its rounds even after an answer, so surplus answers are seen too. clock_ms
        // stands still meanwhile, which keeps the whole call within one second of the rate limit.
        for (int i = 0; i < frames; ++i) {
            settle(1);
            frame();
            ctx.poll();
            while (auto d = s.receive_from()) out.emplace_back(d->bytes.begin(), d->bytes.end());
        }
        return out;
    }
};

TEST_F(ProbeTest, ProbeIsAnsweredWithTheCurrentCountAndOthersAreIgnored) {
    start_with_probe();
    join("a");
    join("b");
    eng::UdpSocket s(ctx);
    ASSERT_FALSE(s.open());
    for (const char* text : {"pf=rprobe;proto=7", "pf=lanprobe", "xx", ""})
        ASSERT_FALSE(s.send_to(std::string(text), "127.0.0.1", 7781)) << text;
    // Of the four datagrams just the first decodes to rprobe, so one answer comes back; the last
    // one is empty. The 2 is the number of phones joined above.
    EXPECT_EQ(answers(s), std::vector<std::string>{"pf=screen;name=TESTSCHERM;n=2;ws=8081"});
}

TEST_F(ProbeTest, FloodFromOneSenderGetsFourAnswersASecond) {
    start_with_probe();
    eng::UdpSocket s(ctx);
    ASSERT_FALSE(s.open());
    for (int i = 0; i < 50; ++i) s.send_to(std::string("pf=rprobe"), "127.0.0.1", 7781);
    EXPECT_EQ(answers(s, 40).size(), size_t(ScreenProbe::ANSWERS_PER_SECOND));
    clock_ms += 1000;
    s.send_to(std::string("pf=rprobe"), "127.0.0.1", 7781);
    // Exactly one: the probes over the limit were dropped, not kept for the next second.
    EXPECT_EQ(answers(s).size(), 1u);
}

}  // namespace
}  // namespace pf::test
