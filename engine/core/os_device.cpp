// What the machine calls itself: model, system and host name.
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/os.h"

namespace eng {

std::string Os::model_name() {
    // Desktop boards fill this with placeholders such as "To Be Filled By O.E.M."; callers decide.
    std::ifstream in("/sys/class/dmi/id/product_name");
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line.size() > 64 ? line.substr(0, 64) : line;
}

std::string Os::os_name() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return u.sysname;
}

std::string Os::host_name() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

}  // namespace eng
