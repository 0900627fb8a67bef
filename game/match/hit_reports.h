// Both cars of a head-on crash report ramming each other in the same step, yet it is one contact: one
// sound, one star, one burst of debris, one shake. Reports gather here until the scene takes them, one
// contact per pair of cars, the stronger report standing for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pf {

class Car;

class HitReports {
  public:
    struct Report {
        Car* attacker = nullptr;
        Car* target = nullptr;
        double strength = 0.0;
    };
    struct Contact {
        Report strongest;
        std::optional<Report> reverse;  // the other car's report of the same contact, when it made one
    };

    void add(Car* attacker, Car* target, double strength);
    // The contacts since the last take, in the order they came; cars that have left the tree are dropped.
    std::vector<Contact> take();
    bool empty() const { return contacts_.empty(); }

  private:
    struct Pending {
        std::pair<uint64_t, uint64_t> key;
        Contact contact;
        std::weak_ptr<void> life_a, life_b;
    };
    std::vector<Pending> contacts_;
};

}  // namespace pf
