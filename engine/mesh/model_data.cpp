/*
 * Answers questions about a model by following the indices between its lists, checking each
 * against its list first. find_node goes down through children, while global_transform climbs
 * through parents and bounds calls it for each node with a mesh.
 */
#include "engine/mesh/model_data.h"

namespace eng {

int ModelData::find_node(std::string_view name) const {
    // Pushed in reverse, so the stack hands out roots and children in their stored order.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    std::vector<bool> seen(nodes.size(), false);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (i < 0 || i >= static_cast<int>(nodes.size()) || seen[i]) continue;
        seen[i] = true;
        if (nodes[i].name == name) return i;
        for (auto it = nodes[i].children.rbegin(); it != nodes[i].children.rend(); ++it) stack.push_back(*it);
    }
    return -1;
}

Transform ModelData::global_transform(int node) const {
    Transform t;
    // The depth bound guards against a parent cycle in a damaged file.
    for (size_t depth = 0; node >= 0 && node < static_cast<int>(nodes.size()) && depth <= nodes.size();
         ++depth) {
        // The parent goes on the left: for root, arm, hand, t grows from hand to arm * hand to
        // root * arm * hand.
        t = nodes[node].transform * t;
        node = nodes[node].parent;
    }
    return t;
}

Bounds3 ModelData::bounds() const {
    Bounds3 b;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int m = nodes[i].mesh;
        if (m < 0 || m >= static_cast<int>(meshes.size())) continue;
        b.merge(meshes[m].bounds().transformed(global_transform(static_cast<int>(i))));
    }
    return b;
}

const ModelMaterial* ModelData::material_for(const SurfaceData& s) const {
    if (s.material < 0 || s.material >= static_cast<int>(materials.size())) return nullptr;
    return &materials[s.material];
}

}  // namespace eng
