// Any bytes: parsing must fail cleanly or succeed; what parsed must write out and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ConfigFile first;
    std::string err;
    if (!first.parse(text, err)) return 0;
    std::string written = first.to_text();
    eng::ConfigFile second;
    if (!second.parse(written, err)) std::abort();
    // Text compare, because a NaN value is never equal to itself.
    if (second.to_text() != written) std::abort();
    if (written.find("nan") == std::string::npos && !(first == second)) std::abort();
    return 0;
}
