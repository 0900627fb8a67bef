// What stands on each table, in the order the items are added under "Obstacles".
#include <map>

#include "game/world/hazards/slip_patch.h"
#include "game/world/hazards/wasp.h"
#include "game/world/props.h"
#include "game/world/props_furnish.h"
#include "game/world/props_furnish_looks.h"

namespace pf {

namespace {

using eng::Vec3;
using Look = void (*)(eng::Node&);

eng::Shape cyl(float r, float h) {
    return Props::_cyl_shape(r, h);
}
eng::Shape box(const Vec3& size) {
    return Props::_box_shape(size);
}
// The offset is in the body's own frame and the shape gets no turn of its own. One body then
// carries several shapes, and a contact with any of them is a contact with the same item.
void extra_shape(eng::StaticBody3D* body, const eng::Shape& shape, const Vec3& offset) {
    body->add_shape(shape, eng::Transform{eng::Mat3(1.0f), offset});
}

// An obstacle with a look of its own when the model is missing.
eng::StaticBody3D* styled_body(eng::Node& parent, const std::string& name, const std::string& model,
                               const Vec3& position, const eng::Shape& shape, const Vec3& offset,
                               float turn_deg, Look look) {
    // The collision shape is made first and does not depend on the model, so a missing model
    // changes only what is drawn. `turn_deg` is in degrees about y.
    auto* body = Props::_static_body(parent, name, position, shape, offset, Vec3(0.0f, turn_deg, 0.0f));
    if (!Props::_add_glb(*body, model)) look(*body);
    return body;
}

void kitchen(eng::Node3D& o) {
    // The shape's offset is half its height here and for most items below: a cylinder 2.0 high
    // raised by 1.0 has its foot at y = 0, the level of the top.
    styled_body(o, "Mug", "mug", {-6.5f, 0, -0.5f}, cyl(1.05f, 2.0f), {0, 1.0f, 0}, 0, furnish_look::mug);
    styled_body(o, "FruitBowl", "fruit_bowl", {3.6f, 0, -4.3f}, cyl(1.5f, 1.0f), {0, 0.5f, 0}, 0,
                furnish_look::fruit_bowl);
    styled_body(o, "Book", "book", {-1.2f, 0, 4.6f}, box({3.0f, 0.7f, 2.2f}), {0, 0.35f, 0}, 18.0f,
                furnish_look::book);
}

void desk(eng::Node3D& o) {
    styled_body(o, "PencilCup", "pencil_cup", {-9.2f, 0, -4.9f}, cyl(1.0f, 1.8f), {0, 0.9f, 0}, 0,
                furnish_look::pencil_cup);
    auto* notebook = styled_body(o, "Notebook", "notebook", {-3.4f, 0, 4.3f}, box({2.6f, 0.6f, 3.0f}),
                                 {0, 0.3f, 0}, 0, furnish_look::notebook);
    // From the notebook's +x edge down to the top.
    const RampSpec ruler{4.2f, 0.62f, 0.12f, 1.4f, -3.4f + 1.3f, 4.3f, 0.03f};
    // The notebook's centre is x = -3.4 and its half width 1.3, so the board's high end is at
    // -2.1. Its centre line there stands at 0.62 - 0.03 = 0.59, just under the cover's 0.6. Moving
    // or resizing the notebook means changing the spec too.
    add_ramp(o, "RulerRamp", "ruler", ruler, furnish_look::ruler);
    // Only the notebook's position is taken off, not a rotation, so this fits because the notebook
    // is placed with a turn of 0. On a turned body the wedge would turn away from the board.
    notebook->add_shape(ramp_underside(ruler, notebook->position()));
    styled_body(o, "Eraser", "eraser", {5.2f, 0, 5.2f}, box({2.0f, 0.6f, 1.0f}), {0, 0.3f, 0}, -15.0f,
                furnish_look::eraser);
    // A plain node without a body: cars drive over the sheet without touching anything.
    auto* paper = o.add<eng::Node3D>("Paper");
    paper->set_position({5.5f, 0, -3.2f});
    // set_rotation takes radians, unlike the degrees that styled_body takes.
    paper->set_rotation({0, 12.0f * eng::PI_F / 180.0f, 0});
    if (!Props::_add_glb(*paper, "paper")) furnish_look::paper(*paper);
}

void picnic(eng::Node3D& o) {
    auto* lemonade =
        Props::_glb_body(o, "Lemonade", "lemonade", {-6.4f, 0, -0.3f}, cyl(1.0f, 2.5f), {0, 1.25f, 0});
    // Both small cylinders stand clear of the main one. The first is about 1.99 from its axis, and
    // taking off the radii 1.0 and 0.5 leaves a gap of about 0.49.
    extra_shape(lemonade, cyl(0.5f, 0.9f), {1.9f, 0.45f, 0.6f});
    extra_shape(lemonade, cyl(0.5f, 0.9f), {1.6f, 0.45f, -1.0f});
    Props::_glb_body(o, "BreadBasket", "bread_basket", {4.2f, 0, -4.4f}, cyl(1.7f, 1.0f), {0, 0.5f, 0});
    // Only a model draws the frisbee; without one it is an empty marker.
    auto* frisbee = o.add<eng::Node3D>("Frisbee");
    frisbee->set_position({-0.8f, 0, 4.7f});
    Props::_add_glb(*frisbee, "frisbee");
    Props::_hazard(o, "wind_gusts", "WindGusts");
    Props::_hazard(o, "acorn_drop", "Acorns");
    Props::_hazard(o, "wasp", "Wasp1", {-9.5f, 2.2f, -5.5f});
    // The cast is unchecked, so the kind "wasp" has to keep making a Wasp. The extra delay keeps
    // the second wasp from starting in step with the first.
    static_cast<Wasp*>(Props::_hazard(o, "wasp", "Wasp2", {9.5f, 2.4f, 5.0f}))->start_delay_extra = 5.0;
}

void workbench(eng::Node3D& o) {
    auto* hammer = styled_body(o, "Hammer", "hammer", {-2.6f, 0, -4.8f}, box({4.6f, 0.55f, 0.7f}),
                               {-0.2f, 0.27f, 0}, 8.0f, furnish_look::hammer);
    // The head: a box across the handle near its +x end, from x = 1.175 to 1.925, overlapping the
    // handle's box so that the two leave no gap.
    extra_shape(hammer, box({0.75f, 0.65f, 1.95f}), {1.55f, 0.32f, -0.2f});
    Props::_glb_body(o, "ScrewTin", "screw_tin", {-9.0f, 0, -4.7f}, cyl(1.0f, 1.05f), {0, 0.52f, 0});
    Props::_glb_body(o, "Screwdriver", "screwdriver", {3.0f, 0, 5.3f}, box({4.2f, 0.6f, 0.65f}),
                     {0.5f, 0.3f, 0}, -12.0f);
    auto* can =
        Props::_glb_body(o, "PaintCan", "paint_can", {-4.4f, 0, 4.8f}, cyl(0.92f, 1.16f), {0, 0.58f, 0});
    // Over the paint can's lid down to the top.
    const RampSpec plank{4.8f, 1.22f, 0.16f, 1.7f, -4.4f + 0.45f, 4.8f, 0.02f};
    // The high end is at x = -3.95, well inside the can's edge at -4.4 + 0.92 = -3.48, so the
    // board overlaps the lid by 0.47. Its centre line there is at 1.20 and half its thickness is
    // 0.08, which puts the underside near 1.12, slightly into the lid at 1.16. No look is passed,
    // so without the model a plain box is drawn.
    add_ramp(o, "PlankRamp", "plank", plank);
    can->add_shape(ramp_underside(plank, can->position()));
    // The body sits at the origin, so a model carries the base's offset itself.
    styled_body(o, "ViseBase", "vise_base", Vec3(0.0f), box({1.9f, 1.5f, 3.0f}), {11.15f, 0.75f, 0}, 0,
                furnish_look::vise_base);
    Props::_hazard(o, "vise", "Vise");
    Props::_hazard(o, "nut_roller", "Nuts");
}

void birthday(eng::Node3D& o) {
    // A challenge rule knows the cake by this name on the touched body.
    Props::_glb_body(o, "Cake", "cake", Vec3(0.0f), cyl(1.75f, 2.3f), {0, 1.15f, 0});
    // Each gift starts just above the top: half its height plus 0.01.
    Props::_rigid_glb(o, "GiftRed", "gift_red", {-4.4f, 0.56f, -3.9f}, {1.3f, 1.1f, 1.3f}, 1.0f, 0.3f);
    Props::_rigid_glb(o, "GiftBlue", "gift_blue", {3.6f, 0.51f, 4.3f}, {1.5f, 1.0f, 1.2f}, 1.0f, -0.4f);
    Props::_rigid_glb(o, "GiftGreen", "gift_green", {9.4f, 0.66f, -4.6f}, {1.1f, 1.3f, 1.1f}, 0.9f, 0.8f);
    Props::_hazard(o, "cream_patch", "Cream1", {-3.6f, 0, 3.4f});
    Props::_hazard(o, "cream_patch", "Cream2", {4.2f, 0, -3.6f});
    Props::_hazard(o, "balloons", "Balloons");
}

void slip_patch(eng::Node3D& o, const std::string& name, const Vec3& at, const char* kind, double radius) {
    // The hazard maker takes only kind, name and place, so the patch's own settings are filled in
    // on the node it returns. The cast is unchecked and relies on "slip_patch" making a SlipPatch.
    auto* patch = static_cast<SlipPatch*>(Props::_hazard(o, "slip_patch", name, at));
    patch->kind = kind;
    patch->radius = radius;
}

void christmas(eng::Node3D& o) {
    auto* turkey = Props::_glb_body(o, "Turkey", "turkey", Vec3(0.0f), cyl(1.85f, 0.3f), {0, 0.15f, 0});
    // A stepped shape: the wide cylinder is a low rim 0.3 high, and this narrower one rises from
    // it to about 1.55. A single wide cylinder would stop cars in the air above the rim.
    extra_shape(turkey, cyl(1.3f, 1.55f), {0, 0.78f, 0});
    Props::_glb_body(o, "Centerpiece", "xmas_centerpiece", {-8.9f, 0, 0}, cyl(1.45f, 1.4f), {0, 0.7f, 0});
    for (float z : {-1.15f, 1.15f})
        Props::_glb_body(o, "Candle", "candle", {8.9f, 0, z}, cyl(0.45f, 2.6f), {0, 1.3f, 0});
    slip_patch(o, "Snow", {-4.0f, 0, -3.6f}, "snow", 1.7);
    slip_patch(o, "Snow", {4.0f, 0, 3.6f}, "snow", 1.7);
    Props::_hazard(o, "xmas_ornaments", "Ornaments");
    Props::_hazard(o, "cracker", "Cracker");
    add_snowfall(o);
}

void bathroom(eng::Node3D& o) {
    auto* sink = Props::_glb_body(o, "Sink", "vessel_sink", {0, 0, -4.75f}, cyl(1.48f, 1.0f), {0, 0.5f, 0});
    // A column behind the bowl, 2.3 high against the bowl's 1.0. Its front face is at z = -1.425
    // in the body's frame, inside the radius of 1.48, so there is no slit between the two.
    extra_shape(sink, box({0.45f, 2.3f, 0.45f}), {0, 1.15f, -1.65f});
    Props::_glb_body(o, "Towels", "towel_stack", {-8.9f, 0, 0.7f}, box({2.6f, 1.75f, 1.9f}), {0, 0.87f, 0},
                     8.0f);
    Props::_glb_body(o, "SoapPump", "soap_pump", {-9.0f, 0, -4.9f}, cyl(0.6f, 2.2f), {0, 1.1f, 0});
    Props::_glb_body(o, "ToothCup", "tooth_cup", {9.0f, 0, -4.9f}, cyl(0.66f, 1.3f), {0, 0.65f, 0});
    // The one slippery loose object.
    auto* soap =
        Props::_rigid_glb(o, "SoapBar", "soap_bar", {8.8f, 0.21f, 1.0f}, {1.3f, 0.4f, 0.8f}, 0.6f, 0.5f);
    // Set after creation, so these values replace whatever the shared rigid-body helper gave the
    // bar.
    soap->set_friction(0.06f);
    soap->set_bounce(0.05f);
    slip_patch(o, "Soap", {-4.2f, 0, 3.6f}, "soap", 1.6);
    slip_patch(o, "Soap", {4.3f, 0, -3.3f}, "soap", 1.6);
    Props::_hazard(o, "duck", "RubberDuck");
    Props::_hazard(o, "bubbles", "Bubbles");
}

void carousel(eng::Node3D& o) {
    Props::_hazard(o, "carousel", "LazySusan");
    for (float x : {-9.2f, 9.2f})
        Props::_glb_body(o, "Candle", "candle", {x, 0, 0}, cyl(0.45f, 2.6f), {0, 1.3f, 0});
}

}  // namespace

void furnish_table(eng::Node3D& obstacles, const std::string& table_id) {
    // Built on the first call and kept. A new table needs a row here, or it silently gets the
    // kitchen's items.
    static const std::map<std::string, void (*)(eng::Node3D&)> tables = {
        {"kitchen", kitchen},   {"desk", desk},           {"picnic", picnic},     {"workbench", workbench},
        {"birthday", birthday}, {"christmas", christmas}, {"bathroom", bathroom}, {"carousel", carousel},
    };
    // This has to come before the lookup: "pool" has no row, so it would otherwise be furnished as
    // the kitchen.
    if (table_id == "pool") return;
    auto it = tables.find(table_id);
    (it == tables.end() ? kitchen : it->second)(obstacles);
}

}  // namespace pf
