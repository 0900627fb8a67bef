#include "game/core/player_entry.h"

#include "game/core/catalog.h"

namespace pf {

eng::Dictionary PlayerEntry::to_dict() const {
    eng::Dictionary d{{"index", index}, {"device", device}, {"car", car}};
    if (team) d.set("team", *team);
    d.set("paint", paint);
    d.set("name", name);
    return d;
}

PlayerEntry PlayerEntry::from_dict(const eng::Dictionary& d) {
    PlayerEntry p;
    p.index = int(d.get_int("index", 0));
    p.device = int(d.get_int("device", DEVICE_ANY));
    // A peer's car id is checked against the car list before anything is built or looked up from it; an
    // unknown one drives the first car, as every catalogue look-up of an unknown id does.
    p.car = d.get_string("car");
    if (!is_car_id(p.car)) p.car = std::string(CARS[0].id);
    if (d.get("team").is_number()) p.team = int(d.get_int("team"));
    p.paint = int(d.get_int("paint", -1));
    p.name = d.get_string("name");
    return p;
}

}  // namespace pf
