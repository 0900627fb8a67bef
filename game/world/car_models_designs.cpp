// The four cars every player starts with: rally car, pick-up, buggy and van.
#include "game/world/car_models_design.h"

namespace pf {

using V = eng::Vec3;

void design_rally(BodyBuilder& b) {
    b.box({0.92f, 0.3f, 1.7f}, {0, 0.42f, 0}, PAINT);                     // lower body
    b.box({0.9f, 0.12f, 0.5f}, {0, 0.6f, -0.55f}, PAINT, {-6, 0, 0});     // bonnet
    b.box({0.78f, 0.3f, 0.75f}, {0, 0.72f, 0.08f}, PAINT);                // cabin
    b.box({0.8f, 0.24f, 0.05f}, {0, 0.72f, -0.31f}, GLASS, {-25, 0, 0});  // windscreen
    b.box({0.8f, 0.22f, 0.05f}, {0, 0.72f, 0.47f}, GLASS, {25, 0, 0});    // rear window
    b.box({0.8f, 0.2f, 0.55f}, {0, 0.72f, 0.08f}, GLASS);                 // side windows
    b.box({0.79f, 0.05f, 0.72f}, {0, 0.88f, 0.08f}, PAINT);               // roof
    b.box_pair({0.1f, 0.02f, 1.71f}, {0.12f, 0.575f, 0}, WHITE);          // body stripes
    b.box_pair({0.1f, 0.02f, 0.73f}, {0.12f, 0.9f, 0.08f}, WHITE);        // roof stripes
    b.box_pair({0.06f, 0.2f, 0.08f}, {0.32f, 0.67f, 0.76f}, PAINT);       // wing struts
    b.box({0.96f, 0.05f, 0.24f}, {0, 0.78f, 0.78f}, PAINT, {-8, 0, 0});   // rear wing
    b.box({0.94f, 0.12f, 0.08f}, {0, 0.3f, -0.86f}, DARK);                // front bumper
    b.box({0.94f, 0.12f, 0.08f}, {0, 0.3f, 0.86f}, DARK);                 // rear bumper
    b.lamps(0.46f, 0.86f, 0.3f);
}

void design_pickup(BodyBuilder& b) {
    const Shade roof_lamp{0xfff1c4, 0.3f, 1.0f};
    b.box({1.0f, 0.32f, 1.75f}, {0, 0.55f, 0}, PAINT);                    // lower body
    b.box({0.94f, 0.36f, 0.66f}, {0, 0.88f, -0.12f}, PAINT);              // cab
    b.box({0.96f, 0.24f, 0.05f}, {0, 0.9f, -0.46f}, GLASS, {-18, 0, 0});  // windscreen
    b.box({0.96f, 0.22f, 0.5f}, {0, 0.9f, -0.12f}, GLASS);                // cab windows
    b.box({0.95f, 0.06f, 0.62f}, {0, 1.07f, -0.12f}, PAINT);              // cab roof
    b.box({0.9f, 0.04f, 0.62f}, {0, 0.72f, 0.52f}, DARK);                 // bed floor
    b.box_pair({0.08f, 0.16f, 0.66f}, {0.46f, 0.79f, 0.52f}, PAINT);      // bed sides
    b.box({1.0f, 0.16f, 0.08f}, {0, 0.79f, 0.85f}, PAINT);                // tailgate
    b.box_pair({0.06f, 0.3f, 0.06f}, {0.4f, 0.92f, 0.25f}, DARK);         // roll-bar posts
    b.box({0.86f, 0.06f, 0.06f}, {0, 1.07f, 0.25f}, DARK);                // roll-bar top
    b.box({0.8f, 0.05f, 0.1f}, {0, 1.13f, -0.3f}, DARK);                  // light bar
    for (int i = 0; i < 4; ++i) b.box({0.14f, 0.12f, 0.12f}, {-0.27f + 0.18f * i, 1.2f, -0.3f}, roof_lamp);
    b.box({1.02f, 0.14f, 0.1f}, {0, 0.42f, -0.92f}, DARK);   // front bumper
    b.box({0.6f, 0.05f, 0.05f}, {0, 0.62f, -0.95f}, DARK);   // grille bar
    b.box({0.6f, 0.18f, 0.04f}, {0, 0.56f, -0.885f}, DARK);  // grille
    b.lamps(0.6f, 0.88f, 0.36f);
    b.box({1.02f, 0.12f, 0.08f}, {0, 0.42f, 0.9f}, DARK);  // rear bumper
}

void design_buggy(BodyBuilder& b) {
    // The frame is square tube, 0.06 thick.
    const float t = 0.06f;
    b.box({0.7f, 0.1f, 1.5f}, {0, 0.36f, 0}, DARK);                       // floor pan
    b.box({0.4f, 0.3f, 0.3f}, {0, 0.5f, 0.18f}, DARK);                    // seat block
    b.box_pair({t, t, 1.5f}, {0.32f, 0.5f, 0}, PAINT);                    // side rails
    b.box_pair({t, 0.6f, t}, {0.32f, 0.75f, -0.25f}, PAINT, {25, 0, 0});  // front hoop posts
    b.box_pair({t, 0.5f, t}, {0.32f, 0.72f, 0.35f}, PAINT, {-20, 0, 0});  // rear hoop posts
    b.box_pair({t, t, 0.62f}, {0.32f, 1.0f, 0.03f}, PAINT);               // roof rails
    b.box_pair({t, 0.5f, t}, {0.32f, 0.55f, -0.62f}, PAINT, {45, 0, 0});  // nose posts
    for (V c : {V(0, 1.0f, -0.28f), V(0, 1.0f, 0.34f), V(0, 0.5f, -0.75f), V(0, 0.5f, 0.75f)})
        b.box({0.7f, t, t}, c, PAINT);                                            // cross tubes
    b.box({t, t, 0.65f}, {0, 1.0f, 0.03f}, PAINT, {0, 40, 0});                    // roof diagonal
    b.box({0.6f, 0.14f, 0.35f}, {0, 0.48f, -0.6f}, PAINT, {-12, 0, 0});           // nose
    b.box_pair({t, 0.35f, t}, {0.25f, 0.72f, 0.72f}, PAINT);                      // wing struts
    b.box({0.95f, 0.05f, 0.3f}, {0, 0.92f, 0.78f}, PAINT, {-10, 0, 0});           // wing
    b.box_pair({0.05f, 0.16f, 0.32f}, {0.47f, 0.96f, 0.78f}, PAINT);              // wing end plates
    b.cyl_pair(0.08f, 0.08f, 0.06f, {0.18f, 0.52f, -0.8f}, LAMP, {90, 0, 0}, 8);  // head lamps
}

void design_van(BodyBuilder& b) {
    b.box({1.0f, 0.36f, 1.75f}, {0, 0.5f, 0}, PAINT);                     // lower body
    b.box({0.98f, 0.46f, 1.35f}, {0, 0.9f, 0.17f}, PAINT);                // box body
    b.box({1.0f, 0.06f, 1.37f}, {0, 1.15f, 0.17f}, PAINT);                // roof
    b.box({0.86f, 0.3f, 0.05f}, {0, 0.92f, -0.53f}, GLASS, {-12, 0, 0});  // windscreen
    for (int i = 0; i < 3; ++i)
        b.box_pair({0.02f, 0.24f, 0.34f}, {0.495f, 0.95f, -0.28f + 0.4f * i}, GLASS);  // side windows
    b.box({0.7f, 0.24f, 0.02f}, {0, 0.95f, 0.855f}, GLASS);                            // rear window
    b.box_pair({0.05f, 0.05f, 1.1f}, {0.38f, 1.21f, 0.17f}, DARK);                     // roof rails
    b.box({0.5f, 0.18f, 0.04f}, {0, 0.52f, -0.88f}, DARK);                             // grille
    b.box({1.04f, 0.14f, 0.1f}, {0, 0.33f, -0.9f}, DARK);                              // front bumper
    b.box({1.04f, 0.14f, 0.1f}, {0, 0.33f, 0.9f}, DARK);                               // rear bumper
    b.lamps(0.55f, 0.88f, 0.36f);
}

}  // namespace pf
