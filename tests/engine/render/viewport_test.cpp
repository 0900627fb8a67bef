/*
 * Draws a tree that holds a SubViewport and reads back both the main picture and the view's
 * texture. The fixture puts a green box and a camera inside the view and nothing visible in the
 * main world, so green pixels tell which world was drawn where. The view's texture is filled while
 * the main world is rendered, so each test calls draw_main before it looks at the texture.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "gl_fixture.h"

namespace eng::test {
namespace {

MaterialRef unshaded(Color c) {
    auto m = std::make_shared<Material>();
    m->shading = ShadingMode::Unshaded;
    m->albedo = c;
    return m;
}

// A SubViewport's children draw into its own world; its texture holds them and the main view does not.
class ViewportTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // Without a renderer the scene is not built and view stays null.
        if (!renderer) return;
        view = tree.root()->add<SubViewport>("Preview");
        view->set_size(32, 32);
        auto* cam = view->add<Camera3D>("Cam");
        cam->set_position(Vec3(0, 0, 3));
        cam->make_current();
        view->add<MeshInstance3D>("Box", make_box_mesh(Vec3(1.0f)), unshaded(Color(0, 1, 0)));
    }
    // Only the main world is passed in; the viewports registered in it have to be drawn along with
    // it.
    std::vector<uint8_t> draw_main() {
        renderer->begin_frame({W, H});
        renderer->render_world(tree.ext<RenderWorld>());
        renderer->end_frame();
        return renderer->read_pixels();
    }
    // Steps through four bytes per pixel and counts those with strong green and little red. White
    // does not count, as its red is too high.
    static int count_green(const std::vector<uint8_t>& px) {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i + 1] > 200 && px[i] < 50) ++n;
        return n;
    }
    SceneTree tree;
    SubViewport* view = nullptr;
};

TEST_F(ViewportTest, TextureHoldsTheViewsOwnWorld) {
    auto main = draw_main();
    ASSERT_NE(view->texture(), 0u);
    auto tex = renderer->read_texture(view->texture());
    ASSERT_EQ(tex.size(), 32u * 32u * 4u);
    EXPECT_GT(count_green(tex), 50);
    EXPECT_EQ(count_green(main), 0) << "the view's box leaked into the main world";
    EXPECT_EQ(tree.ext<RenderWorld>().meshes.items.size(), 0u);
}

TEST_F(ViewportTest, TransparentBackgroundStaysClear) {
    draw_main();
    auto tex = renderer->read_texture(view->texture());
    ASSERT_FALSE(tex.empty());
    EXPECT_EQ(tex[3], 0) << "corner alpha";
    // Row 16, column 16 of the 32 x 32 picture starts at byte 2112, so its alpha is byte 2115.
    size_t centre = (16 * 32 + 16) * 4;
    EXPECT_EQ(tex[centre + 3], 255);
}

TEST_F(ViewportTest, OnceViewDrawsOnlyOnce) {
    view->set_update_mode(ViewportUpdate::Once);
    draw_main();
    EXPECT_TRUE(view->view().rendered);
    // Move the box away: a Once view keeps its first picture.
    view->find_child("Box")->get_node_as<MeshInstance3D>(".")->set_position(Vec3(100, 0, 0));
    draw_main();
    EXPECT_GT(count_green(renderer->read_texture(view->texture())), 50);
    // Asks for one more picture. The box is now far out of the camera's sight, so a fresh drawing
    // has no green left.
    view->request_update();
    draw_main();
    EXPECT_EQ(count_green(renderer->read_texture(view->texture())), 0);
}

TEST_F(ViewportTest, TextureUsableByCanvas) {
    draw_main();
    CanvasBatch b;
    b.texture = view->texture();
    Color w(1, 1, 1, 1);
    // Two triangles cover the whole target with the whole texture. The vertices are white, so
    // green can only come from the texture.
    b.vertices = {{{0, 0}, {0, 0}, w}, {{W, 0}, {1, 0}, w}, {{W, H}, {1, 1}, w}, {{0, H}, {0, 1}, w}};
    b.indices = {0, 1, 2, 0, 2, 3};
    renderer->begin_frame({W, H});
    renderer->draw_canvas({b});
    renderer->end_frame();
    EXPECT_GT(count_green(renderer->read_pixels()), 200);
}

TEST_F(ViewportTest, LeavingTheTreeUnregisters) {
    draw_main();
    // Holding the returned node keeps it alive, so the list is emptied by leaving the tree alone.
    auto gone = tree.root()->remove_child(view);
    EXPECT_TRUE(tree.ext<RenderWorld>().viewports.items.empty());
    draw_main();  // must not touch the removed view
}

}  // namespace
}  // namespace eng::test
