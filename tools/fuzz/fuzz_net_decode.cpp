// Any bytes as a LAN message: an error value or a dictionary, never a crash, a hang or a huge allocation; a
// dictionary read must write out and read back to the same bytes and (NaN aside) the same value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/net/message_codec.h"

namespace {
bool has_nan(const eng::Variant& v) {
    using T = eng::Variant::Type;
    switch (v.type()) {
        case T::Real:
            return std::isnan(v.as_real());
        case T::Vec3: {
            const eng::Vec3 p = v.as_vec3();
            return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
        }
        case T::Color: {
            const eng::Color c = v.as_color();
            return std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b) || std::isnan(c.a);
        }
        case T::PackedFloat32Array:
            for (float f : v.as_packed())
                if (std::isnan(f)) return true;
            return false;
        case T::Array:
            for (const eng::Variant& e : v.as_array())
                if (has_nan(e)) return true;
            return false;
        case T::Dictionary:
            for (const auto& [k, e] : v.as_dict())
                if (has_nan(e)) return true;
            return false;
        default:
            return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pf::DecodeResult r = pf::MessageCodec::read(std::span<const uint8_t>(data, size));
    if (r.error != pf::DecodeError::None) {
        if (!r.message.empty()) std::abort();
        return 0;
    }
    if (r.message.empty()) return 0;
    const pf::Bytes bytes = pf::MessageCodec::encode(r.message);
    const pf::DecodeResult again = pf::MessageCodec::read(bytes);
    if (again.error != pf::DecodeError::None) std::abort();
    if (pf::MessageCodec::encode(again.message) != bytes) std::abort();
    if (!has_nan(eng::Variant(r.message)) && !(again.message == r.message)) std::abort();
    return 0;
}
