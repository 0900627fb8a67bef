// Any bytes as one value: reading must fail cleanly or succeed; what was read must write out and read
// back to the same text (and the same value where no NaN makes equality meaningless).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/variant_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Variant first;
    if (!eng::parse_variant(text, first)) return 0;
    const std::string written = first.to_text();
    eng::Variant second;
    std::string err;
    if (!eng::parse_variant(written, second, &err)) std::abort();
    if (second.to_text() != written) std::abort();
    if (written.find("nan") == std::string::npos && first != second) std::abort();
    return 0;
}
