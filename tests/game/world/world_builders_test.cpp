#include "game/world/world_builders.h"

#include <gtest/gtest.h>

#include "engine/scene/node3d.h"
#include "game/core/ui_kit.h"

namespace pf {
namespace {

// The UI kit's previews show the real bodies and tables once the builders are handed over.
TEST(WorldBuilders, PreviewsUseTheCodeBuiltBodiesAndTables) {
    UiKit::Builders saved = UiKit::builders();
    install_world_builders(nullptr);
    auto car = UiKit::car_model("taxi");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->name(), "CarModel_taxi");
    EXPECT_TRUE(car->find_child("WheelFL"));
    ASSERT_TRUE(UiKit::builders().turntable);
    EXPECT_EQ(UiKit::builders().turntable()->name(), "Turntable");
    ASSERT_TRUE(UiKit::builders().table);
    auto table = UiKit::builders().table("kitchen");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->find_child("SpawnPoints"));
    UiKit::builders() = saved;
}

}  // namespace
}  // namespace pf
