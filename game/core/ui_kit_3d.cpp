// The kit's 3D helpers: off-screen views inside 2D screens, car bodies, the turntable, a table, default
// lighting and a camera aim, each with a plain fallback when the world room's builders are missing.
#include <cmath>

#include "engine/core/math.h"
#include "engine/mesh/primitives.h"
#include "engine/render/lights_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/world_environment.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_texture.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"

namespace pf {

using eng::Color;
using eng::Vec3;
namespace ui = eng::ui;

namespace {

// Fills its parent and shows the off-screen view below it, sized to itself.
class View3D : public ui::Control {
  public:
    View3D() : ui::Control("View3D") {
        mouse_filter = ui::MouseFilter::Ignore;
        set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    }
    // Borrowed: the view is a child of this control. Until viewport_3d() sets it, processing and
    // drawing do nothing.
    eng::SubViewport* view = nullptr;

  protected:
    void _process(double) override {
        if (!view) return;
        // A control can be smaller than one pixel, for example before its first layout; the render
        // target is kept at 1 by 1 or more.
        const int w = std::max(1, int(size().x)), h = std::max(1, int(size().y));
        if (view->view().width != w || view->view().height != h) view->set_size(w, h);
        // shown_ is the texture drawn last. Another id means the view renders into a new texture,
        // which _draw() has to wrap before it can be shown.
        if (view->texture() != shown_) queue_redraw();
    }
    void _draw() override {
        // Id 0 means there is no texture yet; _process() asks for a redraw once one appears.
        if (!view || view->texture() == 0) return;
        shown_ = view->texture();
        if (!texture_ || texture_->id() != shown_ || texture_->width() != view->view().width)
            texture_ = std::make_shared<ui::UiTexture>(
                ui::UiTexture::external(shown_, view->view().width, view->view().height));
        draw_texture_rect(texture_, ui::Rect2(eng::Vec2(0.0f), size()));
    }

  private:
    std::shared_ptr<ui::UiTexture> texture_;
    eng::TextureId shown_ = 0;
};

std::unique_ptr<eng::MeshInstance3D> part(const eng::MeshData& mesh, Color color, const Vec3& at) {
    // Each part gets a material of its own, so recolouring one leaves the others alone.
    auto m = std::make_unique<eng::MeshInstance3D>("", eng::make_mesh(mesh), UiKit::_mat(color));
    m->set_position(at);
    return m;
}

}  // namespace

UiKit::Builders& UiKit::builders() {
    // One set for the whole program, empty at first. It is returned by reference, so assigning to
    // its members installs a builder.
    static Builders installed;
    return installed;
}

eng::SubViewport* UiKit::viewport_3d(ui::Control& parent, bool own_world) {
    (void)own_world;  // every view draws its own world; nobody shares one
    // The parent owns the holder and the holder owns the view, so the returned pointer is valid
    // only as long as they are.
    auto* holder = parent.add<View3D>();
    auto* view = holder->add<eng::SubViewport>("Viewport");
    view->view().msaa = 2;
    // Where the scene draws nothing, the 2D screen behind shows through.
    view->view().transparent_background = true;
    view->set_update_mode(eng::ViewportUpdate::Always);
    holder->view = view;
    return view;
}

std::unique_ptr<eng::Node3D> UiKit::fallback_car(const std::string& car_id) {
    // An id that is not in the catalogue takes the first car's colour.
    Color body = CARS[0].color;
    for (const CarInfo& car : CARS)
        if (car.id == car_id) body = car.color;
    // Moves the body colour 15% towards white and keeps its alpha: a channel of 0.4 becomes 0.49.
    const Color cab = body.lerp(Color(1, 1, 1, body.a), 0.15f);
    auto root = std::make_unique<eng::Node3D>();
    // The body spans heights 0.225 to 0.675, and the cab, 0.35 high around 0.85, starts right on
    // top of it. The wheels, of radius 0.25 at height 0.25, touch the ground at 0.
    root->add_child(part(eng::box_mesh(Vec3(1.0f, 0.45f, 1.7f)), body, Vec3(0, 0.45f, 0)));
    root->add_child(part(eng::box_mesh(Vec3(0.8f, 0.35f, 0.8f)), cab, Vec3(0, 0.85f, 0.1f)));
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.55f, 0.55f}) {
            auto wheel =
                part(eng::cylinder_mesh(0.25f, 0.25f, 0.22f, 16), Color::hex(0x1d1d22), Vec3(x, 0.25f, z));
            // The cylinder stands upright when made; a quarter turn about z lays its axle across
            // the car.
            wheel->set_rotation(Vec3(0, 0, eng::PI_F / 2));
            root->add_child(std::move(wheel));
        }
    return root;
}

std::unique_ptr<eng::Node3D> UiKit::car_model(const std::string& car_id) {
    // A builder may be absent or return null; both cases end at the plain shapes.
    if (builders().car)
        if (auto built = builders().car(car_id, nullptr)) return built;
    return fallback_car(car_id);
}

std::unique_ptr<eng::Node3D> UiKit::car_model_custom(const std::string& car_id, const PlayerRecord& record) {
    if (builders().car) {
        // This dictionary lives only until the call returns, so a builder must copy what it wants
        // to keep.
        const eng::Dictionary custom = record.car_custom(car_id);
        if (auto built = builders().car(car_id, &custom)) return built;
    }
    // Not straight to the plain shapes: car_model() first asks the builder once more, without a
    // customisation.
    return car_model(car_id);
}

std::unique_ptr<eng::Node3D> UiKit::car_model_race(const std::string& car_id, const Game& game) {
    if (builders().car) {
        // Same path as car_model_custom(), but the look comes from the running game instead of a
        // player's record.
        const eng::Dictionary custom = game.race_custom(car_id);
        if (auto built = builders().car(car_id, &custom)) return built;
    }
    return car_model(car_id);
}

std::unique_ptr<eng::Node3D> UiKit::turntable() {
    if (builders().turntable)
        if (auto built = builders().turntable()) return built;
    auto root = std::make_unique<eng::Node3D>("Turntable");
    // Being 0.2 high and centred at -0.1, the disc has its top at height 0, where the wheels of
    // the fallback car stand.
    root->add_child(part(eng::cylinder_mesh(1.3f, 1.35f, 0.2f, 32), Color::hex(0xc98a4b), Vec3(0, -0.1f, 0)));
    return root;
}

std::unique_ptr<eng::Node3D> UiKit::table(const std::string& table_id) {
    if (builders().table)
        if (auto built = builders().table(table_id)) return built;
    auto root = std::make_unique<eng::Node3D>("Table");
    // The top of the table is at height 0 too; the plane below it is a floor 8 units down.
    root->add_child(part(eng::box_mesh(Vec3(22, 0.5f, 13)), Color::hex(0xd98c45), Vec3(0, -0.25f, 0)));
    root->add_child(part(eng::plane_mesh(eng::Vec2(80, 80)), Color::hex(0x2f8f83), Vec3(0, -8, 0)));
    return root;
}

bool UiKit::has_environment(const eng::Node& node) {
    // The node itself is tested first, since the search below covers only its children.
    if (dynamic_cast<const eng::WorldEnvironment*>(&node)) return true;
    return node.find_child_of_type<eng::WorldEnvironment>() != nullptr;
}

void UiKit::ensure_lighting(eng::Node& root) {
    // A scene with its own environment is left entirely alone and gets no sun either. This also
    // makes a second call harmless, as it finds the environment added by the first.
    if (has_environment(root)) return;
    auto* env = root.add<eng::WorldEnvironment>("Environment");
    eng::Environment& e = env->environment();
    e.background = eng::Background::Color;
    e.background_color = Color::hex(0xe9b77a);
    e.ambient_from_sky = false;
    e.ambient_color = Color::hex(0xffe8c8);
    e.ambient_energy = 0.55f;
    e.tonemap = eng::ToneMapper::AgX;
    auto* sun = root.add<eng::DirectionalLight3D>("Sun");
    sun->set_color(Color::hex(0xfff0d6));
    sun->set_energy(1.25f);
    sun->set_shadows(true);
    const float d = eng::DEG_F;
    // Rotations are in radians, hence the factor on the degree values.
    sun->set_rotation(Vec3(-55.0f * d, -35.0f * d, 0.0f));
}

eng::Transform UiKit::look(const Vec3& from, const Vec3& to) {
    // The view looks along its negative z axis, so z points from the target back to the eye. From
    // (0, 0, 5) to the origin, back is (0, 0, 1), right (1, 0, 0) and up (0, 1, 0): no rotation.
    // The two points must differ and must not lie on one vertical line, because the cross product
    // with the up vector would then be zero.
    const Vec3 back = eng::safe_normalize(from - to);
    const Vec3 right = eng::safe_normalize(glm::cross(Vec3(0, 1, 0), back));
    const Vec3 up = glm::cross(back, right);
    eng::Transform t;
    t.basis = eng::Mat3(right, up, back);
    t.origin = from;
    return t;
}

eng::MaterialRef UiKit::_mat(Color color) {
    auto m = std::make_shared<eng::Material>();
    m->albedo = color;
    m->roughness = 0.6f;
    return m;
}

}  // namespace pf
