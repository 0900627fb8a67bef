// Any bytes as a translation catalogue: a clean refusal or a table, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/po_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PoMessages messages;
    std::string err;
    eng::parse_po(std::string_view(reinterpret_cast<const char*>(data), size), messages, err);
    return 0;
}
