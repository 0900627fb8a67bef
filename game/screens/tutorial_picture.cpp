/*
 * Draws the tutorial's animated pictures from plain shapes. A running clock is the input to the
 * motion, so a picture at a given time looks the same whenever it is drawn. _draw works out one
 * scale from the control's size, paints the ground and hands a Pen to the function for the current
 * picture id. Those functions work in fixed frame coordinates, which the Pen scales as it draws.
 */
#include "game/screens/tutorial_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/font.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr Color GROUND = Color::hex(0x2f6f6a);
constexpr Color WOOD = Color::hex(0xd9893b);
constexpr Color GRAIN = Color::hex(0xc27a33);
constexpr Color DARK = Color::hex(0x1d1f26);
constexpr Color RED = Color::hex(0xe53a2c);
constexpr Color BLUE = Color::hex(0x1e5fd8);
constexpr Color LIME = Color::hex(0x8fe12a);
constexpr Color PINK = Color::hex(0xff9ec4);
constexpr Color GOLD = Color::hex(0xe9b526);
constexpr double PUSH_CYCLE = 2.4;
constexpr double TIP_FROM = 0.45;

// Picture-frame coordinates to the control's, at one scale.
struct Pen {
    ui::Control& c;
    float s;

    // Scales without an offset, so when the control has other proportions than the frame, the
    // picture keeps to the top left and the spare room is at the right or bottom.
    Vec2 at(Vec2 p) const { return p * s; }
    // The points are taken by value because they are scaled in place; the caller's own list stays
    // in frame coordinates.
    void poly(std::vector<Vec2> pts, Color color) const {
        for (Vec2& p : pts) p = at(p);
        c.draw_colored_polygon(pts, color, true);
    }
    void rect(Vec2 a, Vec2 b, Color color) const { poly({a, {b.x, a.y}, b, {a.x, b.y}}, color); }
    void circle(Vec2 centre, float r, Color color) const { c.draw_circle(at(centre), r * s, color); }
    void ring(Vec2 centre, float r, Color color, float width) const {
        c.draw_arc(at(centre), r * s, 0.0f, 2.0f * float(M_PI), 40, color, width * s, true);
    }
    void line(Vec2 a, Vec2 b, Color color, float width) const {
        c.draw_line(at(a), at(b), color, width * s, true);
    }
    // Builds 24 points around the origin, turns them and then moves them to the centre. Turning
    // after the move would swing the whole shape around the frame's corner.
    void ellipse(Vec2 centre, Vec2 radii, float turn, Color color) const {
        std::vector<Vec2> pts;
        const float cs = std::cos(turn), sn = std::sin(turn);
        for (int i = 0; i < 24; ++i) {
            const float a = 2.0f * float(M_PI) * float(i) / 24.0f;
            const Vec2 p(radii.x * std::cos(a), radii.y * std::sin(a));
            pts.push_back(centre + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs));
        }
        poly(pts, color);
    }
    // Text centred on `mid`, through the translation, in the game font with a dark outline.
    void caption(const std::string& text, Vec2 mid, int size, Color color = COLOR_CREAM,
                 bool outline = true) const {
        auto f = UiKit::font_italic();
        if (!f) return;
        // Translated before it is measured, so the centring uses the width of the text really
        // shown. At scale 0.8 a size of 22 becomes 17.6, rounded to 18 pixels; the floor of 8
        // keeps small captions from vanishing in a small control.
        const std::string shown = UiKit::t(text);
        const int px = std::max(8, int(std::round(float(size) * s)));
        const float w = f->string_width(shown, px);
        const Vec2 p = at(mid);
        c.draw_string(*f, Vec2(p.x - 0.5f * w, p.y + 0.35f * f->ascent(px)), shown, px, color,
                      outline ? std::max(1, int(std::round(4.0f * s))) : 0, COLOR_NAVY_DARK);
    }

    void table(Vec2 a, Vec2 b) const {
        rect(a + Vec2(10, 12), b + Vec2(10, 12), Color(0, 0, 0, 0.25f));
        rect(a, b, WOOD);
        for (int i = 0; i < 6; ++i) {
            const float y = a.y + (b.y - a.y) * (float(i) + 0.5f) / 6.0f;
            line(Vec2(a.x + 12, y + 5), Vec2(b.x - 12, y - 5), GRAIN, 3.0f);
        }
    }
    // Seen from above, facing `heading` (0 = right, clockwise on screen).
    void car(Vec2 pos, float heading, float scale, Color color) const {
        const float cs = std::cos(heading), sn = std::sin(heading);
        // Turns and scales points given around the car's middle, nose towards +x, and moves them
        // to pos. With y pointing down, a heading of -pi/2 sends the nose (40, 0) to (0, -40), so
        // the car faces up.
        auto place = [&](std::vector<Vec2> pts) {
            for (Vec2& p : pts) p = pos + scale * Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
            return pts;
        };
        for (float x : {-22.0f, 22.0f})
            for (float y : {-21.0f, 21.0f})
                poly(place({{x - 9, y - 5}, {x + 9, y - 5}, {x + 9, y + 5}, {x - 9, y + 5}}), DARK);
        // Painted over the wheels. They reach 26 from the middle line and the body 20, so a strip
        // of 6 stays visible on each side.
        poly(place({{40, 0}, {26, -20}, {-26, -20}, {-40, 0}, {-26, 20}, {26, 20}}), color);
        poly(place({{24, -13}, {10, -14}, {10, 14}, {24, 13}}), Color(0.1f, 0.12f, 0.16f, 0.9f));
    }
    void bubble(Vec2 centre, float r) const {
        circle(centre, r, Color(COLOR_CYAN.r, COLOR_CYAN.g, COLOR_CYAN.b, 0.28f));
        ring(centre, r, COLOR_CYAN, 3.0f);
    }
};

void draw_goal(const Pen& pen, double t) {
    pen.table(Vec2(30, 90), Vec2(350, 370));
    const double p = std::fmod(t, PUSH_CYCLE) / PUSH_CYCLE;
    // Uses the same cycle as goal_blue_car, so both cars start over together; a change to one
    // timing must reach the other. The red car goes from 150 to 270, short of the table's edge at
    // 350.
    const float red_x = 150.0f + 120.0f * float(p);
    for (int i = 0; i < 3; ++i) {
        const float y = 218.0f + 12.0f * float(i);
        pen.line(Vec2(red_x - 90 - 10 * float(i % 2), y), Vec2(red_x - 52, y), COLOR_CYAN, 4.0f);
    }
    pen.car(Vec2(red_x, 230), 0.0f, 1.0f, RED);
    const PushedCar blue = goal_blue_car(t);
    pen.car(Vec2(240, 230) + blue.offset, blue.turn, blue.scale, BLUE);
}

void draw_touch(const Pen& pen, double t) {
    pen.rect(Vec2(50, 40), Vec2(570, 400), DARK);
    pen.table(Vec2(72, 60), Vec2(548, 380));
    pen.car(Vec2(310, 180), -float(M_PI) / 2.0f + 0.4f * float(std::sin(2.0 * t)), 1.0f, RED);
    pen.rect(Vec2(100, 305), Vec2(270, 350), Color(COLOR_NAVY.r, COLOR_NAVY.g, COLOR_NAVY.b, 0.85f));
    // Shares sin(2t) with the car's heading above: when the knob is furthest right, at 245, the
    // car's nose is turned furthest to the right as well. With its radius of 19 the knob stays on
    // the track from 100 to 270.
    pen.circle(Vec2(185.0f + 60.0f * float(std::sin(2.0 * t)), 327.5f), 19.0f, COLOR_CREAM);
    pen.caption("STUREN", Vec2(185, 285), 22);
    pen.circle(Vec2(475, 310), 46.0f, COLOR_YELLOW);
    pen.caption("GAS", Vec2(475, 310), 24, COLOR_NAVY, false);
    pen.circle(Vec2(392, 344), 27.0f, COLOR_NAVY);
    pen.caption("ACHTERUIT", Vec2(392, 344), 12);
    pen.circle(Vec2(475, 205), 30.0f, COLOR_NAVY);
    pen.ring(Vec2(475, 205), 30.0f, COLOR_CYAN, 4.0f);
    pen.caption("TURBO", Vec2(475, 205), 15);
}

void draw_pad(const Pen& pen, double t) {
    const Color body = Color::hex(0xd6dbe2), shade = Color::hex(0x9aa3ad);
    pen.rect(Vec2(150, 132), Vec2(250, 160), shade);
    pen.rect(Vec2(370, 132), Vec2(470, 160), shade);
    pen.caption("L2 ACHTERUIT", Vec2(200, 110), 20);
    pen.caption("R2 GAS  R1 TURBO", Vec2(420, 110), 20);
    pen.circle(Vec2(175, 305), 62.0f, body);
    pen.circle(Vec2(445, 305), 62.0f, body);
    pen.rect(Vec2(150, 155), Vec2(470, 300), body);
    pen.circle(Vec2(215, 220), 32.0f, shade);
    pen.circle(Vec2(215.0f + 12.0f * float(std::sin(2.0 * t)), 220), 21.0f, DARK);
    pen.circle(Vec2(370, 275), 27.0f, shade);
    pen.circle(Vec2(370, 275), 18.0f, DARK);
    const Vec2 face(425, 215);
    pen.circle(face + Vec2(0, 26), 12.0f, Color::hex(0x7aa7ff));
    pen.circle(face + Vec2(26, 0), 12.0f, Color::hex(0xff6b6b));
    pen.circle(face + Vec2(-26, 0), 12.0f, Color::hex(0xff9ec4));
    pen.circle(face + Vec2(0, -26), 12.0f, Color::hex(0x5ee0b5));
    pen.caption("STUREN", Vec2(215, 278), 20, COLOR_NAVY, false);
    pen.caption("KRUISJE = VERDER", Vec2(310, 405), 24);
}

void draw_power(const Pen& pen, double t) {
    pen.table(Vec2(40, 80), Vec2(580, 400));
    const Color inner[4] = {COLOR_YELLOW, RED, Color::hex(0xbfefff), Color::hex(0xffb000)};
    for (int k = 0; k < 4; ++k) {
        // Adding k to the angle makes each bubble bob a little later than the one before it.
        const Vec2 at(130.0f + 120.0f * float(k), 180.0f + 10.0f * float(std::sin(3.0 * t + k)));
        pen.bubble(at, 36.0f);
        pen.circle(at, 14.0f, inner[k]);
    }
    // Runs from 160 to 460 in 2.5 seconds and jumps back: at t = 3, 360 leaves 60, so the car is
    // at 220.
    pen.car(Vec2(160.0f + float(std::fmod(120.0 * t, 300.0)), 320), 0.0f, 1.0f, LIME);
}

void draw_hazard(const Pen& pen, double t, float bob) {
    pen.table(Vec2(40, 60), Vec2(580, 400));
    for (int k = 0; k < 4; ++k) {
        // The four streaks start 130 apart, a quarter of the 520 path, which keeps them evenly
        // spread as they wrap every 3.25 seconds. At t = 1 streak 3 has 550, wraps to 30 and
        // begins at x = 70.
        const float x = 40.0f + float(std::fmod(160.0 * t + 130.0 * k, 520.0));
        const float y = 100.0f + 40.0f * float(k);
        // Cut off at the table's right edge: a streak starting at 550 is 30 long instead of 70.
        pen.line(Vec2(x, y), Vec2(std::min(x + 70.0f, 580.0f), y), Color(1, 1, 1, 0.7f), 4.0f);
    }
    pen.circle(Vec2(90, 355), 30.0f, Color(0.02f, 0.02f, 0.03f, 1.0f));
    pen.car(Vec2(320, 300 + bob), 0.2f, 1.0f, PINK);
    // The different speeds for x and y turn the flight into a weaving loop rather than a circle.
    const Vec2 wasp = Vec2(450, 170) + 30.0f * Vec2(float(std::cos(4.0 * t)), float(std::sin(5.0 * t)));
    pen.ellipse(wasp + Vec2(-4, -14), Vec2(14, 8), -0.5f, Color(0.92f, 0.96f, 1.0f, 0.75f));
    pen.ellipse(wasp, Vec2(20, 11), 0.0f, COLOR_YELLOW);
    pen.rect(wasp + Vec2(-3, -10), wasp + Vec2(5, 10), DARK);
}

void draw_modes(const Pen& pen, double t, float bob) {
    struct Card {
        const char* caption;
        Color color;
    };
    const Card cards[4] = {
        {"SNEL SPEL", RED}, {"2 TEGEN 2", BLUE}, {"TOERNOOI", GOLD}, {"UITDAGINGEN", LIME}};
    // The turn passes to the next card each second: at t = 5.3 it is 5 % 4 = 1, the second card.
    const int bobbing = int(std::floor(t)) % 4;
    for (int k = 0; k < 4; ++k) {
        // k % 2 picks the column and the whole-number k / 2 the row, so card 3 starts at (320,
        // 230).
        const Vec2 a(40.0f + 280.0f * float(k % 2), 30.0f + 200.0f * float(k / 2));
        const Vec2 b = a + Vec2(260, 180);
        pen.rect(a, b, Color(COLOR_NAVY_DARK.r, COLOR_NAVY_DARK.g, COLOR_NAVY_DARK.b, 0.9f));
        pen.rect(a, Vec2(b.x, a.y + 12), cards[k].color);
        pen.car(Vec2(a.x + 130, a.y + 82 + (k == bobbing ? bob : 0.0f)), 0.0f, 0.9f, cards[k].color);
        pen.caption(cards[k].caption, Vec2(a.x + 130, b.y - 32), 26);
    }
}

}  // namespace

// Gives the pushed car's state as a pure function of time. p runs through the cycle, and f stays 0
// until p reaches 0.45, then rises to 1 for the fall. At t = 1.74, p is 0.725 and f is 0.5: the
// offset is (101.5 + 30, 30), the turn 0.7 and the scale 0.85. Squaring f makes the drop start
// slowly; negative times count as 0.
PushedCar goal_blue_car(double t) {
    const double p = std::fmod(std::max(0.0, t), PUSH_CYCLE) / PUSH_CYCLE;
    const float f = float(std::clamp((p - TIP_FROM) / (1.0 - TIP_FROM), 0.0, 1.0));
    PushedCar car;
    car.offset = Vec2(140.0f * float(p) + 60.0f * f, 120.0f * f * f);
    car.turn = 1.4f * f;
    car.scale = 1.0f - 0.3f * f;
    return car;
}

TutorialPicture::TutorialPicture() : ui::Control("Picture") {
    mouse_filter = ui::MouseFilter::Ignore;
}

// The clock is not reset, so a new picture begins at whatever point of its motion the time has
// reached.
void TutorialPicture::set_picture(const std::string& id) {
    picture_ = id;
    queue_redraw();
}

void TutorialPicture::_process(double dt) {
    t_ += dt;
    queue_redraw();
}

void TutorialPicture::_draw() {
    // The smaller ratio makes the whole frame fit: 496 x 352 gives 0.8 for a 620 x 440 frame.
    const float s = std::min(size().x / PICTURE_FRAME.x, size().y / PICTURE_FRAME.y);
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(s > 0.0f)) return;
    const Pen pen{*this, s};
    pen.rect(Vec2(0.0f), PICTURE_FRAME, GROUND);
    const float bob = 6.0f * float(std::sin(3.0 * t_));
    // An id that matches none of these leaves just the ground colour.
    if (picture_ == "goal")
        draw_goal(pen, t_);
    else if (picture_ == "touch")
        draw_touch(pen, t_);
    else if (picture_ == "pad")
        draw_pad(pen, t_);
    else if (picture_ == "power")
        draw_power(pen, t_);
    else if (picture_ == "hazard")
        draw_hazard(pen, t_, bob);
    else if (picture_ == "modes")
        draw_modes(pen, t_, bob);
}

}  // namespace pf
