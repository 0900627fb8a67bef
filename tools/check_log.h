// What the check programs under tools/ share: one printed line per check, the count of those that failed,
// and waits bounded in wall time, so a hung peer ends a run with a failure instead of holding it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace pf::tool_checks {

using Clock = std::chrono::steady_clock;

inline int& failed_checks() {
    static int count = 0;
    return count;
}

inline void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failed_checks();
}

// The program's last line and its exit code.
inline int checks_result() {
    std::printf("%s\n", failed_checks() ? "FAILED" : "all checks held");
    return failed_checks() ? 1 : 0;
}

inline double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Runs `frame` until `done` holds or `seconds` have passed; whether it held at the end.
template <class Frame, class Done>
bool run_until(Frame&& frame, Done&& done, double seconds) {
    const auto start = Clock::now();
    while (seconds_since(start) < seconds) {
        if (done()) return true;
        frame();
    }
    return done();
}

}  // namespace pf::tool_checks
