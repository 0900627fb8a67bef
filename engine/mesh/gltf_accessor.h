// Bounds-checked reading of one glTF accessor (any component type, strided or packed, normalised or not).
// A view that would read past its buffer is refused as a whole (ok() false) instead of read.
#pragma once

#include <tiny_gltf.h>

#include <cstddef>

namespace eng {

class GltfAccessor {
  public:
    GltfAccessor(const tinygltf::Model& model, int accessor);

    bool ok() const { return data_ != nullptr; }
    size_t count() const { return count_; }
    int components() const { return components_; }
    // Component c of element i as float; normalised integers come out in 0..1 (or -1..1).
    float get(size_t i, int c) const;
    // The stored value as it is (index buffers).
    double get_raw(size_t i, int c = 0) const;

  private:
    const unsigned char* data_ = nullptr;
    size_t count_ = 0;
    size_t stride_ = 0;
    int components_ = 0;
    int component_type_ = 0;
    int component_size_ = 0;
    bool normalized_ = false;
};

}  // namespace eng
