// The six cars that come with unlocks: monster truck, school bus, ice-cream van, tractor, fire engine and
// taxi. Each reads at a glance from the match camera high above the table: a shape of its own from above
// (huge wheels, a long roof, a cone, a cab on big rear wheels, a ladder, a roof sign).
#include "game/world/car_models_design.h"

namespace pf {

namespace {

constexpr Shade CHROME{0xc8ccd2, 0.35f, 0.0f, 0.6f};
constexpr Shade SIGNAL_YELLOW{0xffd21f, 0.45f};
constexpr Shade ROOF_LAMP{0xfff1c4, 0.3f, 1.0f};

}  // namespace

void design_monster(BodyBuilder& b) {
    // Chassis and suspension show between the huge wheels.
    b.box_pair({0.06f, 0.08f, 1.3f}, {0.2f, 0.5f, 0}, DARK);            // frame rails
    b.cyl(0.05f, 0.05f, 0.8f, {0, 0.4f, -0.58f}, DARK, {0, 0, 90}, 8);  // front axle
    b.cyl(0.05f, 0.05f, 0.8f, {0, 0.4f, 0.58f}, DARK, {0, 0, 90}, 8);   // rear axle
    for (float z : {-0.42f, 0.42f})
        b.cyl_pair(0.04f, 0.04f, 0.42f, {0.27f, 0.63f, z}, SIGNAL_YELLOW, {0, 0, 0}, 8);  // shocks
    // The pick-up body rides above the tyres.
    b.box({0.92f, 0.26f, 1.5f}, {0, 0.95f, 0}, PAINT);                        // lower body
    b.box_pair({0.16f, 0.06f, 0.74f}, {0.5f, 0.86f, -0.58f}, DARK);           // front flares
    b.box_pair({0.16f, 0.06f, 0.74f}, {0.5f, 0.86f, 0.58f}, DARK);            // rear flares
    b.box_pair({0.1f, 0.02f, 0.34f}, {0.14f, 1.09f, -0.56f}, SIGNAL_YELLOW);  // bonnet stripes
    b.box_pair({0.02f, 0.06f, 1.3f}, {0.465f, 0.95f, 0}, SIGNAL_YELLOW);      // side stripes
    b.box({0.84f, 0.3f, 0.62f}, {0, 1.23f, -0.08f}, PAINT);                   // cab
    b.box({0.86f, 0.22f, 0.05f}, {0, 1.25f, -0.4f}, GLASS, {-18, 0, 0});      // windscreen
    b.box({0.86f, 0.2f, 0.48f}, {0, 1.25f, -0.08f}, GLASS);                   // cab windows
    b.box({0.85f, 0.05f, 0.6f}, {0, 1.405f, -0.08f}, PAINT);                  // cab roof
    b.box({0.6f, 0.05f, 0.08f}, {0, 1.455f, -0.22f}, DARK);                   // light bar
    for (int i = 0; i < 3; ++i) b.box({0.12f, 0.1f, 0.1f}, {-0.2f + 0.2f * i, 1.52f, -0.22f}, ROOF_LAMP);
    b.box({0.84f, 0.04f, 0.5f}, {0, 1.1f, 0.47f}, DARK);             // bed floor
    b.box_pair({0.06f, 0.12f, 0.5f}, {0.43f, 1.14f, 0.47f}, PAINT);  // bed sides
    b.box({0.92f, 0.12f, 0.06f}, {0, 1.14f, 0.72f}, PAINT);          // tailgate
    b.box({0.96f, 0.12f, 0.1f}, {0, 0.88f, -0.78f}, DARK);           // front bumper
    b.box({0.96f, 0.12f, 0.1f}, {0, 0.88f, 0.78f}, DARK);            // rear bumper
    b.lamps(0.98f, 0.76f, 0.3f);
}

void design_schoolbus(BodyBuilder& b) {
    const Shade amber{0xff9a1a, 0.4f, 1.0f};
    const Shade stop_red{0xe53a2c, 0.45f};
    const Shade hatch{0xc9cfd6, 0.5f};
    b.box({1.0f, 0.34f, 1.96f}, {0, 0.5f, 0}, PAINT);        // lower body
    b.box({0.86f, 0.18f, 0.4f}, {0, 0.76f, -0.78f}, PAINT);  // short nose
    b.box({1.0f, 0.5f, 1.56f}, {0, 0.92f, 0.2f}, PAINT);     // passenger box
    b.box({1.02f, 0.06f, 1.58f}, {0, 1.2f, 0.2f}, PAINT);    // roof
    b.box({0.3f, 0.03f, 0.22f}, {0, 1.245f, -0.1f}, hatch);  // roof hatches
    b.box({0.3f, 0.03f, 0.22f}, {0, 1.245f, 0.58f}, hatch);
    b.box_pair({0.02f, 0.04f, 1.96f}, {0.505f, 0.6f, 0}, DARK);  // rub rails
    b.box_pair({0.02f, 0.04f, 1.56f}, {0.505f, 0.82f, 0.2f}, DARK);
    for (int i = 0; i < 4; ++i)
        b.box_pair({0.02f, 0.22f, 0.28f}, {0.5f, 0.99f, -0.4f + 0.36f * i}, GLASS);  // side windows
    b.box({0.9f, 0.3f, 0.04f}, {0, 0.96f, -0.585f}, GLASS);                          // windscreen
    b.box({0.8f, 0.22f, 0.02f}, {0, 0.99f, 0.985f}, GLASS);                          // rear window
    b.cyl(0.1f, 0.1f, 0.02f, {-0.52f, 0.9f, -0.48f}, stop_red, {0, 0, 90}, 8);       // stop sign
    b.box_pair({0.1f, 0.06f, 0.04f}, {0.32f, 1.1f, -0.59f}, amber);                  // warning lamps
    b.box_pair({0.1f, 0.06f, 0.04f}, {0.32f, 1.1f, 0.99f}, TAIL);
    b.box({0.5f, 0.14f, 0.04f}, {0, 0.74f, -0.99f}, DARK);  // grille
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.36f, -1.0f}, DARK);   // front bumper
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.36f, 1.0f}, DARK);    // rear bumper
    b.lamps(0.58f, 0.99f, 0.34f);
}

void design_icecream(BodyBuilder& b) {
    const Shade wafer{0xd9a05b, 0.7f};
    const Shade mint{0xa8e6c1, 0.5f};
    const Shade cherry{0xe53a2c, 0.3f};
    b.box({1.0f, 0.34f, 1.75f}, {0, 0.48f, 0}, PAINT);                     // lower body
    b.box({0.96f, 0.14f, 0.36f}, {0, 0.7f, -0.68f}, PAINT, {-8, 0, 0});    // bonnet
    b.box({0.96f, 0.38f, 0.42f}, {0, 0.86f, -0.33f}, PAINT);               // cab
    b.box({0.88f, 0.26f, 0.05f}, {0, 0.88f, -0.56f}, GLASS, {-12, 0, 0});  // windscreen
    b.box({0.98f, 0.2f, 0.3f}, {0, 0.9f, -0.33f}, GLASS);                  // cab windows
    b.box({0.97f, 0.05f, 0.44f}, {0, 1.075f, -0.33f}, PAINT);              // cab roof
    b.box({0.98f, 0.56f, 1.0f}, {0, 0.93f, 0.37f}, WHITE);                 // serving box
    b.box({1.0f, 0.05f, 1.02f}, {0, 1.235f, 0.37f}, PAINT);                // its roof
    b.box_pair({0.02f, 0.06f, 1.0f}, {0.495f, 0.74f, 0.37f}, PAINT);       // band
    b.box({0.02f, 0.26f, 0.56f}, {0.495f, 0.98f, 0.35f}, GLASS);           // serving window
    b.box({0.1f, 0.03f, 0.6f}, {0.54f, 0.83f, 0.35f}, WHITE);              // counter
    for (int i = 0; i < 6; ++i)                                            // striped awning
        b.box({0.16f, 0.03f, 0.1f}, {0.56f, 1.15f, 0.1f + 0.1f * i}, i % 2 ? WHITE : PAINT, {0, 0, -20});
    b.box({0.6f, 0.2f, 0.02f}, {0, 1.0f, 0.875f}, GLASS);  // rear window
    // The cone on the roof, tip down, with a scoop and a cherry.
    b.cyl(0.18f, 0.03f, 0.34f, {0, 1.43f, 0.37f}, wafer, {}, 12);
    b.cyl(0.21f, 0.2f, 0.08f, {0, 1.64f, 0.37f}, mint, {}, 12);
    b.cyl(0.15f, 0.21f, 0.08f, {0, 1.72f, 0.37f}, mint, {}, 12);
    b.cyl(0.06f, 0.15f, 0.06f, {0, 1.79f, 0.37f}, mint, {}, 12);
    b.cyl(0.045f, 0.045f, 0.06f, {0, 1.84f, 0.37f}, cherry, {}, 8);
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.34f, -0.9f}, DARK);  // front bumper
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.34f, 0.9f}, DARK);   // rear bumper
    b.lamps(0.55f, 0.88f, 0.36f);
}

void design_tractor(BodyBuilder& b) {
    b.box({0.36f, 0.16f, 1.3f}, {0, 0.32f, -0.1f}, DARK);                 // chassis
    b.cyl(0.04f, 0.04f, 0.64f, {0, 0.22f, -0.56f}, DARK, {0, 0, 90}, 8);  // front axle
    b.cyl(0.08f, 0.08f, 0.7f, {0, 0.42f, 0.36f}, DARK, {0, 0, 90}, 10);   // rear axle
    b.box({0.44f, 0.3f, 0.74f}, {0, 0.6f, -0.38f}, PAINT);                // engine hood
    b.box({0.38f, 0.04f, 0.72f}, {0, 0.77f, -0.38f}, PAINT);              // hood top
    b.box({0.36f, 0.24f, 0.03f}, {0, 0.6f, -0.765f}, DARK);               // grille
    b.box_pair({0.1f, 0.08f, 0.04f}, {0.16f, 0.68f, -0.77f}, LAMP);       // head lamps
    b.cyl(0.035f, 0.035f, 0.42f, {0.14f, 0.96f, -0.55f}, DARK, {}, 8);    // exhaust
    b.cyl(0.045f, 0.045f, 0.04f, {0.14f, 1.19f, -0.55f}, DARK, {}, 8);
    b.box({0.64f, 0.08f, 0.56f}, {0, 0.6f, 0.36f}, DARK);  // cab floor
    // Mudguards over the big rear wheels: a flat top and a slope at either end.
    b.box_pair({0.3f, 0.05f, 0.6f}, {0.48f, 0.9f, 0.36f}, PAINT);
    b.box_pair({0.3f, 0.05f, 0.26f}, {0.48f, 0.79f, -0.03f}, PAINT, {-45, 0, 0});
    b.box_pair({0.3f, 0.05f, 0.26f}, {0.48f, 0.79f, 0.75f}, PAINT, {45, 0, 0});
    b.box({0.36f, 0.06f, 0.3f}, {0, 0.7f, 0.46f}, DARK);                  // seat
    b.box({0.36f, 0.3f, 0.06f}, {0, 0.86f, 0.6f}, DARK);                  // seat back
    b.cyl(0.12f, 0.12f, 0.03f, {0, 0.95f, 0.2f}, DARK, {-30, 0, 0}, 12);  // steering wheel
    b.box_pair({0.04f, 0.62f, 0.04f}, {0.3f, 0.95f, 0.1f}, DARK);         // cab posts
    b.box_pair({0.04f, 0.62f, 0.04f}, {0.3f, 0.95f, 0.62f}, DARK);
    b.box({0.72f, 0.05f, 0.66f}, {0, 1.285f, 0.36f}, WHITE);        // cab roof
    b.box_pair({0.06f, 0.08f, 0.03f}, {0.3f, 0.78f, 0.65f}, TAIL);  // tail lamps
    b.box({0.16f, 0.08f, 0.16f}, {0, 0.38f, 0.62f}, DARK);          // hitch
}

void design_firetruck(BodyBuilder& b) {
    const Shade blue_beacon{0x2e6bff, 0.3f, 1.4f};
    const Shade red_beacon{0xff3030, 0.3f, 1.4f};
    b.box({1.0f, 0.34f, 1.9f}, {0, 0.5f, 0}, PAINT);                       // lower body
    b.box_pair({0.02f, 0.05f, 1.9f}, {0.505f, 0.58f, 0}, WHITE);           // side stripes
    b.box({0.98f, 0.42f, 0.58f}, {0, 0.88f, -0.64f}, PAINT);               // cab
    b.box({0.88f, 0.26f, 0.04f}, {0, 0.92f, -0.935f}, GLASS, {-8, 0, 0});  // windscreen
    b.box({1.0f, 0.2f, 0.34f}, {0, 0.94f, -0.68f}, GLASS);                 // cab windows
    b.box({0.99f, 0.05f, 0.6f}, {0, 1.115f, -0.64f}, PAINT);               // cab roof
    b.box({0.7f, 0.06f, 0.12f}, {0, 1.17f, -0.76f}, DARK);                 // light bar
    b.box({0.2f, 0.07f, 0.1f}, {-0.22f, 1.22f, -0.76f}, blue_beacon);
    b.box({0.2f, 0.07f, 0.1f}, {0.22f, 1.22f, -0.76f}, red_beacon);
    b.box({0.98f, 0.36f, 1.26f}, {0, 0.85f, 0.32f}, PAINT);  // equipment body
    for (float z : {-0.02f, 0.32f, 0.66f})
        b.box_pair({0.02f, 0.3f, 0.02f}, {0.495f, 0.85f, z}, CHROME);  // locker seams
    b.box({0.9f, 0.03f, 1.2f}, {0, 1.045f, 0.32f}, CHROME);            // top deck
    // The ladder lies on two posts above the cab roof and a turntable at the rear.
    b.cyl(0.16f, 0.16f, 0.1f, {0, 1.11f, 0.72f}, DARK, {}, 12);
    b.box_pair({0.04f, 0.12f, 0.04f}, {0.18f, 1.12f, -0.2f}, DARK);
    b.box_pair({0.05f, 0.05f, 1.4f}, {0.18f, 1.2f, 0.24f}, CHROME);  // ladder rails
    for (int i = 0; i < 6; ++i) b.box({0.36f, 0.03f, 0.04f}, {0, 1.2f, -0.36f + 0.25f * i}, CHROME);
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.36f, -0.97f}, CHROME);  // front bumper
    b.box({1.04f, 0.12f, 0.1f}, {0, 0.36f, 0.97f}, DARK);     // rear bumper
    b.lamps(0.56f, 0.955f, 0.36f);
}

void design_taxi(BodyBuilder& b) {
    const Shade sign{0xfff6d8, 0.35f, 0.7f};
    b.box({0.94f, 0.3f, 1.76f}, {0, 0.42f, 0}, PAINT);                    // lower body
    b.box({0.9f, 0.1f, 0.48f}, {0, 0.6f, -0.6f}, PAINT, {-5, 0, 0});      // bonnet
    b.box({0.9f, 0.1f, 0.32f}, {0, 0.6f, 0.7f}, PAINT, {4, 0, 0});        // boot lid
    b.box({0.82f, 0.3f, 0.84f}, {0, 0.72f, 0.04f}, PAINT);                // cabin
    b.box({0.84f, 0.24f, 0.05f}, {0, 0.72f, -0.4f}, GLASS, {-25, 0, 0});  // windscreen
    b.box({0.84f, 0.22f, 0.05f}, {0, 0.72f, 0.48f}, GLASS, {25, 0, 0});   // rear window
    b.box({0.84f, 0.2f, 0.64f}, {0, 0.73f, 0.04f}, GLASS);                // side windows
    b.box({0.83f, 0.05f, 0.8f}, {0, 0.885f, 0.04f}, PAINT);               // roof
    // The checker band: two rows of dark squares, offset by one.
    for (int row = 0; row < 2; ++row)
        for (int i = row; i < 21; i += 2)
            b.box_pair({0.02f, 0.08f, 0.08f}, {0.475f, 0.5f - 0.08f * row, -0.8f + 0.08f * i}, DARK);
    b.box({0.36f, 0.03f, 0.16f}, {0, 0.925f, 0.02f}, DARK);  // roof sign base
    b.box({0.32f, 0.12f, 0.14f}, {0, 1.0f, 0.02f}, sign);    // roof sign
    b.box({0.24f, 0.05f, 0.01f}, {0, 1.0f, -0.052f}, DARK);  // its lettering
    b.box({0.24f, 0.05f, 0.01f}, {0, 1.0f, 0.092f}, DARK);
    b.box({0.96f, 0.12f, 0.08f}, {0, 0.3f, -0.88f}, DARK);  // front bumper
    b.box({0.96f, 0.12f, 0.08f}, {0, 0.3f, 0.88f}, DARK);   // rear bumper
    b.lamps(0.46f, 0.88f, 0.3f);
}

}  // namespace pf
