// At most a fixed number of requests in any one second: each room request of a client is broadcast to every
// player, so a client that floods them would flood everyone.
#pragma once

#include <deque>

namespace pf {

class RequestWindow {
  public:
    explicit RequestWindow(int per_second) : per_second_(per_second) {}

    // Whether a request at `now` (seconds) is taken; the rest of that second's requests are not.
    bool admit(double now) {
        while (!times_.empty() && now - times_.front() >= 1.0) times_.pop_front();
        if (int(times_.size()) >= per_second_) return false;
        times_.push_back(now);
        return true;
    }

  private:
    int per_second_;
    std::deque<double> times_;
};

}  // namespace pf
