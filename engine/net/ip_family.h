// Which IP family a socket speaks. LAN play is IPv4; IPv6 is there for loopback checks and later use.
#pragma once

namespace eng {

enum class IpFamily { v4, v6 };

}  // namespace eng
