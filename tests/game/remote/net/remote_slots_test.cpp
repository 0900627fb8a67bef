// How phones get, keep, lose and take over slots.
#include "remote_test_support.h"

namespace pf::test {
namespace {

using SlotTest = RemoteTest;

// Slots run from 0 to 7 and are given out in order of arrival. The ninth phone gets one message,
// full, and no welcome before its connection is closed.
TEST_F(SlotTest, NinthPhoneIsToldFullAndClosedWhileTheEightNoticeNothing) {
    start();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slot_of(join("id" + std::to_string(i))), i);
    Phone& ninth = join("ninth");
    EXPECT_EQ(ninth.types(), std::vector<std::string>{"full"});
    EXPECT_TRUE(frames_until([&] { return ninth.ws.state() == eng::WsState::closed; }));
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(phones[size_t(i)]->ws.is_open()) << i;
}

TEST_F(SlotTest, NewcomerTakesALeaversFreeSlotWhenNoUnreservedOneIsLeft) {
    start();
    for (int i = 0; i < 8; ++i) join("id" + std::to_string(i));
    // phones is in join order, so index 0 is id0 in slot 0. With the other slots taken, its
    // reservation is the one place left for a newcomer; in ReservedSlotWaitsForItsPhoneToReturn a
    // free slot spares it.
    leave(*phones[0]);
    EXPECT_EQ(slot_of(join("B")), 0);  // A's reservation gives way
    EXPECT_EQ(join("id0").types(), std::vector<std::string>{"full"});
    leave(*phones[3]);
    // A has no reservation any more and the only free slot is 3's reserved one.
    EXPECT_EQ(slot_of(join("id0")), 3);
}

TEST_F(SlotTest, ReservedSlotWaitsForItsPhoneToReturn) {
    start();
    join("first");
    Phone& second = join("second");
    join("third");
    leave(second);
    // Slots 0 and 2 are taken and 1 is kept for second, so fourth goes on to 3.
    EXPECT_EQ(slot_of(join("fourth")), 3);
    EXPECT_EQ(slot_of(join("second")), 1);
}

TEST_F(SlotTest, ReloadWithTheSameIdTakesOverAndReleasesWhatTheOldOneHeld) {
    start();
    Phone& old_tab = join("same", "jan");
    old_tab.press("gas", 1);
    old_tab.press("a", 1);
    ASSERT_TRUE(frames_until([&] { return events.size() == 2; }));
    // Drops the two presses, so that what follows is the release that the takeover causes.
    events.clear();
    Phone& reload = join("same", "jan");
    EXPECT_EQ(slot_of(reload), 0);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].type, eng::InputEvent::Type::JoyButton);
    EXPECT_FALSE(events[0].pressed);
    EXPECT_EQ(events[2].axis, eng::JOY_AXIS_TRIGGER_RIGHT);
    EXPECT_EQ(events[2].axis_value, 0.0f);
    // The replaced tab learns why, so it can stay away instead of taking the slot back.
    EXPECT_TRUE(frames_until([&] { return old_tab.ws.state() == eng::WsState::closed; }));
    EXPECT_EQ(old_tab.ws.close_code(), pf::REMOTE_CLOSE_REPLACED);
    EXPECT_EQ(old_tab.ws.close_reason(), "replaced");
    EXPECT_EQ(remote->controllers().size(), 1u);
}

// Device 100 is slot 0. Its name is stored trimmed and in capitals, so "  Jan  " reads JAN, and it
// belongs to the slot: it stays until the next phone there brings its own, even an empty one.
TEST_F(SlotTest, SlotNamesOutliveThePhoneAndStopAndAnEmptyNameClearsThem) {
    start();
    Phone& p = join("x", "  Jan  ");
    EXPECT_EQ(remote->name_of_device(100), "JAN");
    leave(p);
    remote->stop();
    EXPECT_EQ(remote->name_of_device(100), "JAN");
    ASSERT_TRUE(remote->start());
    join("y", "");
    EXPECT_EQ(remote->name_of_device(100), "");
}

TEST_F(SlotTest, RenamingASlotTellsItsPhone) {
    start();
    Phone& p = join("x", "jan");
    int changes = 0;
    // Connected after the join, so the count covers the two renames alone. Device 105 has no
    // phone, yet its new name is stored and signalled.
    remote->controllers_changed.connect([&] { ++changes; });
    remote->set_name_of_device(100, " piet ");
    remote->set_name_of_device(105, "leeg");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(remote->name_of_device(105), "LEEG");
    EXPECT_TRUE(frames_until([&] { return p.has("name"); }));
    EXPECT_EQ(p.got.back()["name"], "PIET");
    EXPECT_EQ(remote->controllers()[0].name, "PIET");
}

TEST_F(SlotTest, StopDropsEveryoneAndForgetsReservations) {
    start();
    join("a");
    join("b");
    Phone& c = join("c");
    leave(c);
    remote->stop();
    EXPECT_FALSE(remote->running());
    EXPECT_TRUE(remote->controllers().empty());
    ASSERT_TRUE(remote->start());
    // a, b and c held 0, 1 and 2. Had their reservations lasted through stop(), new would have got
    // 3.
    EXPECT_EQ(slot_of(join("new")), 0);
}

}  // namespace
}  // namespace pf::test
