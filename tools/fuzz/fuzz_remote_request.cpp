// The page server's request reader fed the way a socket feeds it: in pieces, the buffer growing each frame.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/remote/page_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the piece length, the rest is the stream.
    size_t piece = size_t(data[0] % 64) + 1;
    std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string buf;
    for (size_t at = 0; at < stream.size() && buf.size() <= pf::PAGE_REQUEST_MAX_BYTES; at += piece) {
        buf += stream.substr(at, piece);
        if (auto path = pf::page_request_path(buf)) {
            std::string answer = pf::page_answer(*path, "<p>", "{}");
            if (answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
            if (path->find(' ') != std::string::npos) std::abort();
            break;
        }
    }
    return 0;
}
