#include "game/core/player_record.h"

namespace pf {

namespace {
// An unknown id means the first car, as every catalogue look-up does.
const CarInfo& car_info(const std::string& id) {
    for (const CarInfo& c : CARS)
        if (c.id == id) return c;
    return CARS[0];
}
}  // namespace

PlayerRecord::PlayerRecord() {
    for (std::string_view s : DEFAULT_STATS) stats[std::string(s)] = 0;
}

bool PlayerRecord::is_unlocked(const std::string& car_id) const {
    const CarInfo& car = car_info(car_id);
    if (!car.unlock) return true;
    if (car.unlock->stat == "tables_won") return int64_t(tables_won.size()) >= car.unlock->value;
    auto it = stats.find(std::string(car.unlock->stat));
    return (it == stats.end() ? 0 : it->second) >= car.unlock->value;
}

std::vector<CarInfo> PlayerRecord::unlocked_cars() const {
    std::vector<CarInfo> out;
    for (const CarInfo& c : CARS)
        if (is_unlocked(std::string(c.id))) out.push_back(c);
    return out;
}

eng::Dictionary PlayerRecord::car_custom(const std::string& car_id) const {
    return custom.get_dict(car_id);
}

int PlayerRecord::total_stars() const {
    int sum = 0;
    for (const auto& [id, stars] : challenge_stars) sum += stars;
    return sum;
}

void PlayerRecord::add_stat(const std::string& key, int64_t amount) {
    int64_t& count = stats[key];
    // A counter at the largest value stays there instead of wrapping round to negative.
    if (__builtin_add_overflow(count, amount, &count)) count = amount > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace pf
