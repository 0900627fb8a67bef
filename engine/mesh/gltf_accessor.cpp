/*
 * The constructor follows accessor to buffer view to buffer and fills the fields only after its
 * checks have passed, so a refused accessor keeps data_ null and count_ zero. get_raw and get then
 * compute addresses from those fields without testing i or c: callers must ask ok() first and stay
 * below count() and components(). data_ points into the model's own buffer, which must outlive the
 * accessor and stay unchanged.
 */
#include "engine/mesh/gltf_accessor.h"

#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// Zero marks a type that cannot be read here; the constructor turns it into a refusal.
int component_size(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

int component_count(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;  // matrices are not vertex data the game reads
    }
}

// Copies the bytes instead of casting the pointer, since an offset taken from the file need not be
// aligned for T.
template <class T>
T read(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

GltfAccessor::GltfAccessor(const tinygltf::Model& model, int accessor) {
    if (accessor < 0 || accessor >= static_cast<int>(model.accessors.size())) return;
    const auto& acc = model.accessors[accessor];
    if (acc.sparse.isSparse || acc.bufferView < 0 ||
        acc.bufferView >= static_cast<int>(model.bufferViews.size()))
        return;
    const auto& view = model.bufferViews[acc.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return;
    const auto& buffer = model.buffers[view.buffer];
    const int csize = component_size(acc.componentType), ccount = component_count(acc.type);
    if (csize == 0 || ccount == 0) return;
    const size_t elem = static_cast<size_t>(csize) * ccount;
    // A byteStride of zero means packed elements, so the element size itself becomes the step.
    const size_t stride = view.byteStride > 0 ? view.byteStride : elem;
    if (stride < elem || acc.count == 0) return;
    const size_t start = view.byteOffset + acc.byteOffset;
    // The last element must end inside both the view and the buffer.
    if (acc.byteOffset > view.byteLength || view.byteOffset > buffer.data.size() ||
        view.byteLength > buffer.data.size() - view.byteOffset)
        return;
    // The last element needs only its own bytes, not a full stride: three float VEC3 at stride 32
    // span 2 * 32 + 12 = 76 bytes, not 96. The product may wrap, so the next line also tests the
    // count by division.
    const size_t span = (acc.count - 1) * stride + elem;
    if ((acc.count - 1) > (SIZE_MAX - elem) / stride || span > view.byteLength - acc.byteOffset) return;
    data_ = buffer.data.data() + start;
    count_ = acc.count;
    stride_ = stride;
    components_ = ccount;
    component_type_ = acc.componentType;
    component_size_ = csize;
    normalized_ = acc.normalized;
}

// A double holds each of these types exactly, while a float would round integers above 16777216.
double GltfAccessor::get_raw(size_t i, int c) const {
    const unsigned char* p = data_ + i * stride_ + static_cast<size_t>(c) * component_size_;
    switch (component_type_) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return read<int8_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return read<uint8_t>(p);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return read<int16_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return read<uint16_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return read<uint32_t>(p);
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return read<float>(p);
        default:
            return 0.0;
    }
}

float GltfAccessor::get(size_t i, int c) const {
    const double v = get_raw(i, c);
    if (!normalized_ || component_type_ == TINYGLTF_COMPONENT_TYPE_FLOAT) return static_cast<float>(v);
    switch (component_type_) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // -128 / 127 would fall below -1, so -128 and -127 both give -1.
            return static_cast<float>(v < -127.0 ? -1.0 : v / 127.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(v / 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return static_cast<float>(v < -32767.0 ? -1.0 : v / 32767.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return static_cast<float>(v / 65535.0);
        default:
            return static_cast<float>(v / 4294967295.0);
    }
}

}  // namespace eng
