// The controller web page: one self-contained document (markup, style and script, no other files) that
// any phone browser loads from the page server and that speaks the controller protocol as kind "web".
#pragma once

#include <string>

namespace pf {

class RemotePage {
  public:
    // The document with every "%WS_PORT%" replaced by the controller port.
    static std::string html();
    static const char* const PAGE;
};

}  // namespace pf
