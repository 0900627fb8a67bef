#include "game/net/net_proto.h"

#include <cmath>

#include "engine/core/translation.h"
#include "engine/scene/scene_tree.h"
#include "game/core/catalog.h"
#include "game/net/net_proto_state.h"

namespace pf {

NetProtoState& NetProtoState::of(eng::SceneTree& tree) {
    return tree.ext<NetProtoState>();
}

double NetProto::real_or(const eng::Variant& v, double fallback) {
    if (!v.is_number()) return fallback;
    const double d = v.as_real(fallback);
    return std::isfinite(d) ? d : fallback;
}

std::string NetProto::app_version() {
#ifdef PF_APP_VERSION
    return std::string(PF_APP_VERSION).empty() ? "?" : PF_APP_VERSION;
#else
    return "?";
#endif
}

int NetProto::max_players(std::string_view mode) {
    return mode == "duel" ? 2 : MAX_PLAYERS;
}

int NetProto::table_index(std::string_view table_id) {
    for (size_t i = 0; i < pf::TABLES.size(); ++i)
        if (pf::TABLES[i].id == table_id) return int(i);
    return 0;
}

std::string NetProto::table_name(std::string_view table_id) {
    return std::string(pf::TABLES[size_t(table_index(table_id))].name);
}

std::string NetProto::mode_name(std::string_view mode) {
    for (const auto& [id, name] : MODE_NAMES)
        if (id == mode) return std::string(name);
    return {};
}

std::vector<std::string> NetProto::local_ips_ranked(const eng::NetworkInfo& info) {
    return LocalAddresses::ranked(info);
}

std::vector<std::string> NetProto::local_ips(const eng::NetworkInfo& info, const std::string& preferred) {
    return LocalAddresses::with_preferred(LocalAddresses::ranked(info), preferred);
}

std::vector<std::string> NetProto::local_ips_ranked(eng::SceneTree& tree) {
    return local_ips_ranked(*NetProtoState::of(tree).network);
}

std::vector<std::string> NetProto::local_ips(eng::SceneTree& tree) {
    NetProtoState& s = NetProtoState::of(tree);
    return local_ips(*s.network, s.preferred_ip);
}

std::string NetProto::localize(eng::SceneTree& tree, std::string_view text, std::string_view from) {
    NetProtoState& s = NetProtoState::of(tree);
    eng::Translation& tr = tree.ext<eng::Translation>();
    if (!s.english_checked) {
        // The tables are keyed by the English catalogue even on a Dutch device, which never loads it to
        // show its own texts.
        s.english_checked = true;
        std::string err;
        if (!tr.has_locale("en")) tr.load_locale("en", err);
    }
    return s.localizer.localize(tr, text, from);
}

}  // namespace pf
