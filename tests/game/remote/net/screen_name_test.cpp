// The big screen's own name: made from the player's name at the first start, then kept for the run.
#include "../../core/fake_platform.h"
#include "engine/core/os.h"
#include "engine/core/utf8.h"
#include "engine/scene/headless_runner.h"
#include "game/remote/phone_text.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

class ScreenNameTest : public RemoteTest {
  protected:
    // Builds a fresh tree for each player name, since a Remote keeps the name from its first
    // start. The second start, under another player name, has to give the same one.
    std::string first_name(const std::string& player) {
        eng::HeadlessRunner run;
        auto* game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<FakePlatform>())));
        game->record().player_name = player;
        RemoteHooks h = hooks();
        // The fixture's hook would return TESTSCHERM; without it the Remote makes the name itself.
        h.default_screen_name = nullptr;
        auto* r = static_cast<Remote*>(run.tree.add_service(std::make_unique<Remote>(h)));
        EXPECT_TRUE(r->start());
        std::string name = r->screen_name();
        game->record().player_name = "ANDER";
        r->stop();
        EXPECT_TRUE(r->start());
        EXPECT_EQ(r->screen_name(), name) << "made once per run";
        r->stop();
        return name;
    }
};

TEST_F(ScreenNameTest, FromThePlayerOrTheMachine) {
    EXPECT_EQ(first_name("JAN"), "JAN'S SCHERM");
    // 12 letters and the 9 characters of 'S SCHERM make 21, one over the limit of 20, so the M
    // falls off.
    EXPECT_EQ(first_name("ABCDEFGHIJKL"), "ABCDEFGHIJKL'S SCHER");
    std::string model = eng::Os::model_name();
    std::string machine = model.empty() || model == "GenericDevice" ? eng::Os::os_name() : model;
    // SPELER and an empty name both count as no name, and the machine's stands in, worked out here
    // because it differs per device.
    EXPECT_EQ(first_name("SPELER"), utf8_cut(eng::utf8_upper(machine), 20));
    EXPECT_EQ(first_name(""), utf8_cut(eng::utf8_upper(machine), 20));
}

}  // namespace
}  // namespace pf::test
