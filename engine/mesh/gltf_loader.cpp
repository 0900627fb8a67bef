/*
 * Turns glTF bytes into a ModelData in two stages: tinygltf parses them, calling back into
 * decode_picture and the side-file functions, and convert then copies the parsed model into the
 * engine's types. load_gltf reads the file, derives its folder and hands both to
 * load_gltf_from_memory. Images, textures, materials, meshes and nodes keep their positions from
 * the file, so an index stored in one list stays right for another. Surfaces without indices are
 * the exception and are dropped.
 */
#include "engine/mesh/gltf_loader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>

#include "engine/core/file_io.h"
#include "engine/image/image_io.h"
#include "engine/mesh/gltf_accessor.h"

namespace eng {
namespace {

// A matrix of 16 numbers wins over separate scale, rotation and translation. Without it, an absent
// scale stays 1 and an absent rotation stays the identity.
Transform node_transform(const tinygltf::Node& n) {
    Transform t;
    if (n.matrix.size() == 16) {
        Mat4 m(1.0f);
        // glTF lists a matrix column by column and glm indexes the column first, so entries 12 to
        // 14 land in m[3], the translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[c * 4 + r]);
        t.basis = Mat3(m);
        t.origin = Vec3(m[3]);
        return t;
    }
    Vec3 s(1.0f);
    Quat q(1, 0, 0, 0);
    if (n.scale.size() == 3) s = Vec3(n.scale[0], n.scale[1], n.scale[2]);
    // Quat takes w first, hence the order 3, 0, 1, 2. Normalising keeps a quaternion that is not
    // of unit length from adding scale to the basis.
    if (n.rotation.size() == 4)  // glTF stores x, y, z, w
        q = glm::normalize(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.translation.size() == 3) t.origin = Vec3(n.translation[0], n.translation[1], n.translation[2]);
    Mat3 r = glm::mat3_cast(q);
    // Scaling the columns gives rotation * scale, so the scale acts first, along the node's own
    // axes. Scaling rows would stretch along the parent's axes instead.
    r[0] *= s.x;
    r[1] *= s.y;
    r[2] *= s.z;
    t.basis = r;
    return t;
}

// Three values are a colour without alpha and come out opaque; fewer than three leave the
// fallback.
Color color_of(const std::vector<double>& v, Color fallback) {
    if (v.size() >= 3)
        return Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                     v.size() >= 4 ? static_cast<float>(v[3]) : 1.0f);
    return fallback;
}

// Texture indices are copied as the file gives them; convert resets those past the end of the
// texture list afterwards.
ModelMaterial convert_material(const tinygltf::Material& m) {
    ModelMaterial out;
    out.name = m.name;
    const auto& pbr = m.pbrMetallicRoughness;
    out.base_color = color_of(pbr.baseColorFactor, out.base_color);
    out.metallic = static_cast<float>(pbr.metallicFactor);
    out.roughness = static_cast<float>(pbr.roughnessFactor);
    out.emission = color_of(m.emissiveFactor, out.emission);
    out.emission.a = 1.0f;
    out.base_color_texture = pbr.baseColorTexture.index;
    out.metallic_roughness_texture = pbr.metallicRoughnessTexture.index;
    out.normal_texture = m.normalTexture.index;
    out.emission_texture = m.emissiveTexture.index;
    out.alpha_mode = m.alphaMode == "BLEND"  ? AlphaMode::Blend
                     : m.alphaMode == "MASK" ? AlphaMode::Mask
                                             : AlphaMode::Opaque;
    out.alpha_cutoff = static_cast<float>(m.alphaCutoff);
    out.double_sided = m.doubleSided;
    out.unlit = m.extensions.count("KHR_materials_unlit") > 0;
    if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
        if (it->second.Has("emissiveStrength"))
            out.emission_strength =
                static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
    return out;
}

// Expands one to four channels of 8 or 16 bits to RGBA8. An empty Image comes back when the sizes
// are out of range or the byte count is too small for them.
Image convert_image(const tinygltf::Image& img) {
    const int w = img.width, h = img.height, comp = img.component;
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE || comp < 1 || comp > 4) return {};
    const int bytes_per = img.bits == 16 ? 2 : 1;
    if (img.image.size() < static_cast<size_t>(w) * h * comp * bytes_per) return {};
    Image out(w, h, ImageFormat::RGBA8);
    uint8_t* dst = out.data();
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        uint8_t px[4] = {0, 0, 0, 255};
        // Of a 16-bit sample the second byte is kept, the high one in little-endian order, so
        // 0x80FF becomes 0x80. Channels the picture lacks keep the preset 0, and alpha 255.
        for (int c = 0; c < comp; ++c) px[c] = img.image[(i * comp + c) * bytes_per + (bytes_per - 1)];
        if (comp == 1 || comp == 2) {  // grey (and grey + alpha)
            // Alpha has to be taken from px[1] before the next line overwrites it with grey.
            px[3] = comp == 2 ? px[1] : 255;
            px[1] = px[2] = px[0];
        }
        std::memcpy(dst + i * 4, px, 4);
    }
    return out;
}

// Builds one surface. A result without indices means nothing to draw or a refused primitive, and
// convert drops it. An optional attribute whose count or component number does not fit is left
// out, which keeps the SurfaceData rule that each attribute is empty or as long as positions.
SurfaceData convert_primitive(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                              std::string name) {
    SurfaceData s;
    s.name = std::move(name);
    const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        mode != TINYGLTF_MODE_TRIANGLE_FAN)
        return s;  // points and lines are not drawn by the game's meshes
    // An absent attribute gives -1, which GltfAccessor refuses, so the ok() tests below cover
    // absence too.
    auto attr = [&](const char* key) {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    GltfAccessor pos(model, attr("POSITION"));
    if (!pos.ok() || pos.components() != 3) return s;
    const size_t n = pos.count();
    s.positions.resize(n);
    for (size_t i = 0; i < n; ++i) s.positions[i] = Vec3(pos.get(i, 0), pos.get(i, 1), pos.get(i, 2));

    if (GltfAccessor a(model, attr("NORMAL")); a.ok() && a.count() == n && a.components() == 3) {
        s.normals.resize(n);
        for (size_t i = 0; i < n; ++i)
            s.normals[i] = safe_normalize(Vec3(a.get(i, 0), a.get(i, 1), a.get(i, 2)));
    }
    if (GltfAccessor a(model, attr("TEXCOORD_0")); a.ok() && a.count() == n && a.components() == 2) {
        s.uvs.resize(n);
        for (size_t i = 0; i < n; ++i) s.uvs[i] = Vec2(a.get(i, 0), a.get(i, 1));
    }
    if (GltfAccessor a(model, attr("COLOR_0")); a.ok() && a.count() == n && a.components() >= 3) {
        s.colors.resize(n);
        for (size_t i = 0; i < n; ++i)
            s.colors[i] =
                Color(a.get(i, 0), a.get(i, 1), a.get(i, 2), a.components() == 4 ? a.get(i, 3) : 1.0f);
    }
    if (GltfAccessor a(model, attr("TANGENT")); a.ok() && a.count() == n && a.components() == 4) {
        s.tangents.resize(n);
        for (size_t i = 0; i < n; ++i)
            s.tangents[i] = Vec4(a.get(i, 0), a.get(i, 1), a.get(i, 2), a.get(i, 3));
    }

    // raw holds the vertex order as stored; strips and fans are unrolled from it, so the surface
    // ends up as a plain triangle list.
    std::vector<uint32_t> raw;
    if (prim.indices >= 0) {
        GltfAccessor idx(model, prim.indices);
        if (!idx.ok() || idx.components() != 1) return SurfaceData{};
        raw.resize(idx.count());
        for (size_t i = 0; i < raw.size(); ++i) {
            const double v = idx.get_raw(i);
            // Written as a negation so that a NaN from a float accessor is refused as well.
            if (!(v >= 0.0) || v >= static_cast<double>(n))
                return SurfaceData{};  // index outside the vertices
            raw[i] = static_cast<uint32_t>(v);
        }
    } else {
        raw.resize(n);
        // Without an index accessor the vertices are used in their stored order.
        for (size_t i = 0; i < n; ++i) raw[i] = static_cast<uint32_t>(i);
    }
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // Cuts a trailing incomplete triangle: 8 indices become 6.
        raw.resize(raw.size() - raw.size() % 3);
        s.indices = std::move(raw);
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Each entry from the third on forms a triangle with the two before it. The winding
        // alternates along a strip, so odd steps swap the first two: entries 0 1 2 3 give 0 1 2
        // and 2 1 3, which face the same way.
        for (size_t i = 2; i < raw.size(); ++i) {
            if (i % 2 == 0)
                s.indices.insert(s.indices.end(), {raw[i - 2], raw[i - 1], raw[i]});
            else
                s.indices.insert(s.indices.end(), {raw[i - 1], raw[i - 2], raw[i]});
        }
    } else {
        // Every triangle shares the first entry: 0 1 2 3 gives 0 1 2 and 0 2 3.
        for (size_t i = 2; i < raw.size(); ++i)
            s.indices.insert(s.indices.end(), {raw[0], raw[i - 1], raw[i]});
    }
    // Has to follow the index step, because compute_normals walks s.indices. It also fills in for
    // a NORMAL accessor that did not fit.
    if (s.normals.empty()) compute_normals(s);
    if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
        s.material = prim.material;
        s.material_name = model.materials[prim.material].name;
    }
    return s;
}

// The order of the steps matters: images come before textures, textures before materials and
// meshes before nodes, because each step checks its references against the list just built.
std::shared_ptr<ModelData> convert(const tinygltf::Model& model, std::string* error) {
    auto out = std::make_shared<ModelData>();
    for (const auto& img : model.images) out->images.push_back(convert_image(img));
    for (const auto& tex : model.textures) {
        ModelTexture t;
        t.image = tex.source >= 0 && tex.source < static_cast<int>(out->images.size()) ? tex.source : -1;
        if (tex.sampler >= 0 && tex.sampler < static_cast<int>(model.samplers.size())) {
            const auto& smp = model.samplers[tex.sampler];
            t.nearest = smp.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
            // ModelTexture has one flag for both directions, so wrapS decides for both, and
            // mirrored repeat counts as repeat.
            t.repeat = smp.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
        out->textures.push_back(t);
    }
    const int tex_count = static_cast<int>(out->textures.size());
    for (const auto& m : model.materials) {
        ModelMaterial mm = convert_material(m);
        for (int* t : {&mm.base_color_texture, &mm.metallic_roughness_texture, &mm.normal_texture,
                       &mm.emission_texture})
            if (*t >= tex_count) *t = -1;
        out->materials.push_back(std::move(mm));
    }
    for (const auto& mesh : model.meshes) {
        MeshData md;
        md.name = mesh.name;
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            // The number is the primitive's place in the file, so a name does not shift when an
            // earlier one is dropped: if Body_0 goes, Body_1 keeps its name.
            SurfaceData s = convert_primitive(model, mesh.primitives[p], mesh.name + "_" + std::to_string(p));
            if (!s.indices.empty()) md.surfaces.push_back(std::move(s));
        }
        // Added even when it has no surfaces, since nodes refer to meshes by position.
        out->meshes.push_back(std::move(md));
    }
    const int node_count = static_cast<int>(model.nodes.size());
    out->nodes.resize(node_count);
    for (int i = 0; i < node_count; ++i) {
        const auto& n = model.nodes[i];
        ModelNode& o = out->nodes[i];
        o.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
        o.transform = node_transform(n);
        o.mesh = n.mesh >= 0 && n.mesh < static_cast<int>(out->meshes.size()) ? n.mesh : -1;
    }
    // Links only where the child is valid and not yet claimed: a damaged file cannot make a cycle.
    for (int i = 0; i < node_count; ++i)
        for (int c : model.nodes[i].children)
            if (c >= 0 && c < node_count && c != i && out->nodes[c].parent < 0 &&
                std::find(out->roots.begin(), out->roots.end(), c) == out->roots.end()) {
                // Climbs from the would-be parent; the links made so far hold no cycle, so the
                // climb ends. If 0 is already the parent of 1 and 1 lists 0 as a child, the climb
                // from 1 meets 0 and the link is skipped.
                bool ancestor = false;
                for (int a = i; a >= 0; a = out->nodes[a].parent)
                    if (a == c) ancestor = true;
                if (ancestor) continue;
                // Both directions are set together: global_transform climbs parent, while
                // find_node descends children.
                out->nodes[c].parent = i;
                out->nodes[i].children.push_back(c);
            }
    // A negative defaultScene means the file names none, so the first scene is taken.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        // A listed node that already has a parent is not made a root, as it is reached through
        // that parent.
        for (int r : model.scenes[scene].nodes)
            if (r >= 0 && r < node_count && out->nodes[r].parent < 0 &&
                std::find(out->roots.begin(), out->roots.end(), r) == out->roots.end())
                out->roots.push_back(r);
    } else {
        // With no such scene, every node without a parent becomes a root.
        for (int i = 0; i < node_count; ++i)
            if (out->nodes[i].parent < 0) out->roots.push_back(i);
    }
    if (out->roots.empty()) {
        if (error) *error = "model holds no scene";
        return nullptr;
    }
    return out;
}

// Pictures go through our own decoder: a broken or oversized picture leaves its texture empty (the
// material shows its plain colour) instead of failing the whole model.
bool decode_picture(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    // Returning true tells tinygltf to carry on. The image is left without pixels, and
    // convert_image answers that with an empty Image.
    if (size <= 0) return true;
    const Image decoded = load_image_from_memory(std::span<const uint8_t>(bytes, static_cast<size_t>(size)));
    if (decoded.empty()) return true;
    image->width = decoded.width();
    image->height = decoded.height();
    // These fields must agree with the bytes copied below, because convert_image relies on them to
    // find each channel.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(decoded.data(), decoded.data() + decoded.byte_size());
    return true;
}

// Side files of a .gltf text are read only from inside its own folder: a model names its buffers and
// pictures, and a downloaded one must not make the game read "/etc/passwd", "../../save.cfg" or a file
// from the working folder. No folder given means no side files at all; nothing is ever written.
struct SideFiles {
    std::filesystem::path root;  // canonical; empty = none allowed

    bool allows(const std::string& file) const {
        if (root.empty() || file.empty()) return false;
        std::error_code ec;
        // Links and ".." are resolved first, then whole path parts are compared instead of text.
        // With root /m/car, /m/car/a.bin gives a.bin and passes, while /m/car2/a.bin gives
        // ../car2/a.bin and is refused, although its text starts the same.
        const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
        if (ec) return false;
        const std::filesystem::path rel = p.lexically_relative(root);
        return !rel.empty() && !rel.is_absolute() && *rel.begin() != "..";
    }
};

constexpr size_t MAX_SIDE_FILE_BYTES = 256u * 1024u * 1024u;

// A refused file simply looks absent to tinygltf. read_side_file tests again, so it does not
// depend on this call having come first.
bool side_file_exists(const std::string& file, void* user) {
    std::error_code ec;
    return static_cast<const SideFiles*>(user)->allows(file) && std::filesystem::is_regular_file(file, ec);
}

// The name is passed on without expansion, so the path that is tested is also the path that is
// opened.
std::string side_file_path(const std::string& file, void*) {
    return file;
}

bool read_side_file(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!static_cast<const SideFiles*>(user)->allows(file)) {
        if (err) *err = "outside the model's folder";
        return false;
    }
    FileRead r = read_file(file, MAX_SIDE_FILE_BYTES);
    if (!r.ok()) {
        if (err) *err = r.status == FileRead::Status::TooLarge ? "file too large" : "cannot be read";
        return false;
    }
    out->assign(r.data.begin(), r.data.end());
    return true;
}

bool refuse_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
}

// The size test comes first so that memcmp does not read past a shorter input.
bool is_binary(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

}  // namespace

std::shared_ptr<ModelData> load_gltf_from_memory(std::span<const uint8_t> bytes, const std::string& base_dir,
                                                 std::string* error) {
    // tinygltf takes the length as an unsigned int; a larger size would be cut short by the cast
    // below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<unsigned int>::max()) {
        if (error) *error = "empty or oversized model data";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(decode_picture, nullptr);
    // The callbacks receive its address, so it has to live until parsing has ended.
    SideFiles side;
    if (!base_dir.empty()) {
        std::error_code ec;
        // Resolved the same way as the files in allows, otherwise a relative folder would not
        // match them. On failure the root is empty, which refuses every side file.
        side.root = std::filesystem::weakly_canonical(base_dir, ec);
        if (ec) side.root.clear();
    }
    loader.SetFsCallbacks(
        tinygltf::FsCallbacks{side_file_exists, side_file_path, read_side_file, refuse_write, &side});
    tinygltf::Model model;
    std::string err, warn;
    const auto len = static_cast<unsigned int>(bytes.size());
    bool ok = false;
    // The reader throws on some damaged files (a .glb whose buffer claims no bytes, for one); a model
    // that cannot be read must not end the game.
    try {
        ok = is_binary(bytes)
                 ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), len, base_dir)
                 : loader.LoadASCIIFromString(&model, &err, &warn,
                                              reinterpret_cast<const char*>(bytes.data()), len, base_dir);
    } catch (const std::exception& e) {
        if (error) *error = std::string("unreadable model: ") + e.what();
        return nullptr;
    }
    if (!ok) {
        if (error) *error = err.empty() ? "unreadable model" : err;
        return nullptr;
    }
    return convert(model, error);
}

std::shared_ptr<ModelData> load_gltf(const std::string& path, std::string* error) {
    // Bounded like the side files, so a runaway file cannot eat the memory.
    FileRead r = read_file(path, MAX_SIDE_FILE_BYTES);
    if (!r.ok()) {
        if (error) *error = (r.status == FileRead::Status::TooLarge ? "too large: " : "cannot open ") + path;
        return nullptr;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(r.data.data()), r.data.size());
    // "models/car.gltf" gives "models", "/car.gltf" gives "/" and "car.gltf" gives ".". The last
    // must not be empty, as an empty folder would forbid side files.
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    auto model = load_gltf_from_memory(bytes, dir, error);
    // Set here because the memory loader does not know the path.
    if (model) model->source = path;
    return model;
}

}  // namespace eng
