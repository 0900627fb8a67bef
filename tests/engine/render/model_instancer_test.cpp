/*
 * Builds a small model in memory, instantiates it under the root of a fresh scene tree, then finds
 * the created nodes by path. A null renderer is enough, so no window fixture is needed. One test
 * checks what good data carries over; the other damages the same model first.
 */
#include "engine/render/model_instancer.h"

#include <gtest/gtest.h>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

ModelData two_node_model() {
    ModelData m;
    m.meshes.push_back(box_mesh());
    m.meshes[0].surfaces[0].material = 0;
    ModelMaterial mat;
    mat.name = "Paint";
    mat.base_color = Color(1, 0, 0);
    mat.metallic = 0.0f;
    mat.double_sided = true;
    m.materials.push_back(mat);
    // Body uses mesh 0 and lists node 1 as its child; Wheel has -1 for no mesh and names node 0 as
    // its parent.
    ModelNode body{"Body", {}, 0, -1, {1}};
    ModelNode wheel{"Wheel", {}, -1, 0, {}};
    wheel.transform.origin = Vec3(1, 0, 0);
    m.nodes = {body, wheel};
    m.roots = {0};
    return m;
}

TEST(ModelInstancerTest, KeepsNamesHierarchyAndMaterials) {
    SceneTree tree;
    NullRenderer r;
    ModelInstancer inst(r);
    ModelData model = two_node_model();
    Node3D* top = inst.instantiate(*tree.root(), model, "Car");
    auto* body = top->get_node_as<MeshInstance3D>("Body");
    ASSERT_NE(body, nullptr);
    auto* wheel = top->get_node_as<Node3D>("Body/Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->position(), Vec3(1, 0, 0));
    MaterialRef m = body->active_material(0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->albedo, Color(1, 0, 0));
    EXPECT_EQ(m->cull, CullMode::Disabled);
    // A second instance shares the meshes.
    Node3D* again = inst.instantiate(*tree.root(), model, "Car");
    EXPECT_EQ(again->get_node_as<MeshInstance3D>("Body")->mesh(), body->mesh());
}

TEST(ModelInstancerTest, CyclesAndBadIndicesAreIgnored) {
    SceneTree tree;
    NullRenderer r;
    ModelInstancer inst(r);
    ModelData model = two_node_model();
    model.nodes[1].children = {0, 7};  // back to the root, and past the end
    // The model holds one mesh, so 42 is out of range, yet Wheel must still be created for the
    // last check to find it.
    model.nodes[1].mesh = 42;
    Node3D* top = inst.instantiate(*tree.root(), model, "Odd");
    EXPECT_EQ(top->child_count(), 1);
    // Child 0 is Wheel's own ancestor and child 7 lies outside the two-node list, so neither makes
    // a node.
    EXPECT_EQ(top->get_node("Body/Wheel")->child_count(), 0);
}

}  // namespace
}  // namespace eng
