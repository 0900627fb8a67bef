/*
 * Checks which of a machine's IPv4 addresses are offered to players and in what order. The first
 * tests take the two decisions alone: whether an address is private and whether an interface is
 * virtual. The table then feeds made-up interfaces through FixedNetworkInfo into the ranking and
 * into the list that puts a preferred address first. The last two tests belong together: one
 * builds a network namespace and starts this same program inside it, and the other does the
 * comparison there and reports through its exit status.
 */
#include "game/net/local_addresses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/net/net_proto.h"
#include "game/net/net_proto_state.h"

using eng::FixedNetworkInfo;
using eng::LocalInterface;
using pf::LocalAddresses;
using pf::NetProto;
using Ips = std::vector<std::string>;

namespace {
// Builds an interface that is up, with its addresses in the order given. They all get the same /24
// mask, whatever their range, so no expected ranking here can come from a difference in masks.
LocalInterface itf(std::string name, std::string friendly, const Ips& ips) {
    LocalInterface i;
    i.name = std::move(name);
    i.friendly_name = std::move(friendly);
    i.up = true;
    for (const std::string& ip : ips) i.ipv4.push_back({ip, "255.255.255.0", "", 24});
    return i;
}
}  // namespace

// The rows sit on both sides of each edge: 172.16 to 172.31 is private, 172.15 and 172.32 are not.
// Text with three or five parts, a part that is no number, or an IPv6 form is refused even if it
// begins or ends like a private address.
TEST(LocalAddresses, PrivateRanges) {
    struct Case {
        const char* ip;
        bool is_private;
    };
    const Case cases[] = {
        {"192.168.1.5", true},  {"10.0.0.2", true},         {"172.16.0.1", true}, {"172.31.255.255", true},
        {"172.15.0.1", false},  {"172.32.0.1", false},      {"8.8.8.8", false},   {"127.0.0.1", false},
        {"192.168.1", false},   {"10.0.0.0.1", false},      {"fe80::1", false},   {"172.x.0.1", false},
        {"192.169.0.1", false}, {"::ffff:10.0.0.1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalAddresses::is_private(c.ip), c.is_private) << c.ip;
}

TEST(LocalAddresses, VirtualMarkersInAnyCaseAndInTheFriendlyName) {
    // The count is pinned, so adding or removing a marker means changing this number as well.
    EXPECT_EQ(LocalAddresses::virtual_markers().size(), 20u);
    EXPECT_TRUE(LocalAddresses::is_virtual(itf("eth1", "vEthernet (WSL)", {})));
    EXPECT_TRUE(LocalAddresses::is_virtual(itf("VETHERNET", "", {})));
    EXPECT_TRUE(LocalAddresses::is_virtual(itf("br-1a2b3c", "br-1a2b3c", {})));
    EXPECT_TRUE(LocalAddresses::is_virtual(itf("utun3", "utun3", {})));
    EXPECT_TRUE(LocalAddresses::is_virtual(itf("docker0", "docker0", {})));
    // "Ethernet" is contained in "vEthernet", so the marker has to include the leading v; a
    // shorter one would push ordinary wired interfaces to the back.
    EXPECT_FALSE(LocalAddresses::is_virtual(itf("eth0", "Ethernet", {})));
    EXPECT_FALSE(LocalAddresses::is_virtual(itf("wlan0", "Wi-Fi", {})));
}

struct AddressCase {
    const char* name;
    std::vector<LocalInterface> interfaces;
    // The system's flat address list, used only when the interfaces yield no usable address.
    Ips plain;
    std::string preferred;
    // Expected from local_ips_ranked, which takes no preferred address.
    Ips ranked;
    // Expected from local_ips; it differs from ranked only when preferred is one of the ranked
    // addresses.
    Ips listed;
};

class AddressTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTable, RanksAndPrefers) {
    const AddressCase& c = GetParam();
    const FixedNetworkInfo info(c.interfaces, c.plain);
    EXPECT_EQ(NetProto::local_ips_ranked(info), c.ranked);
    EXPECT_EQ(NetProto::local_ips(info, c.preferred), c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    LocalAddresses, AddressTable,
    ::testing::Values(
        AddressCase{"rank_192_168_before_10_before_172",
                    {itf("eth0", "eth0", {"172.20.0.3", "10.0.0.2"}), itf("wlan0", "wlan0", {"192.168.1.5"})},
                    {},
                    "",
                    {"192.168.1.5", "10.0.0.2", "172.20.0.3"},
                    {"192.168.1.5", "10.0.0.2", "172.20.0.3"}},
        AddressCase{
            "public_and_loopback_left_out",
            {itf("lo", "lo", {"127.0.0.1"}), itf("eth0", "eth0", {"8.8.4.4", "172.15.0.1", "172.32.0.1"})},
            {},
            "",
            {},
            {}},
        AddressCase{"vethernet_any_case_after_every_physical_rank",
                    {itf("{GUID-1}", "VEthernet (Default Switch)", {"192.168.50.1"}),
                     itf("eth0", "Ethernet", {"172.20.0.3"})},
                    {},
                    "",
                    {"172.20.0.3", "192.168.50.1"},
                    {"172.20.0.3", "192.168.50.1"}},
        AddressCase{"address_of_two_interfaces_listed_once_under_the_first",
                    {itf("docker0", "docker0", {"10.0.0.9"}), itf("eth0", "eth0", {"10.0.0.9", "10.0.0.4"})},
                    {},
                    "",
                    {"10.0.0.4", "10.0.0.9"},
                    {"10.0.0.4", "10.0.0.9"}},
        AddressCase{"equal_ranks_keep_the_order_found",
                    {itf("eth0", "eth0", {"10.0.0.7"}), itf("eth1", "eth1", {"10.1.0.1", "192.168.0.2"})},
                    {},
                    "",
                    {"192.168.0.2", "10.0.0.7", "10.1.0.1"},
                    {"192.168.0.2", "10.0.0.7", "10.1.0.1"}},
        AddressCase{"preferred_moves_to_the_front",
                    {itf("eth0", "eth0", {"192.168.1.5", "10.0.0.2"})},
                    {},
                    "10.0.0.2",
                    {"192.168.1.5", "10.0.0.2"},
                    {"10.0.0.2", "192.168.1.5"}},
        AddressCase{"preferred_gone_leaves_the_ranking",
                    {itf("eth0", "eth0", {"192.168.1.5", "10.0.0.2"})},
                    {},
                    "192.168.9.9",
                    {"192.168.1.5", "10.0.0.2"},
                    {"192.168.1.5", "10.0.0.2"}},
        AddressCase{"plain_list_when_no_interface_has_one",
                    {itf("lo", "lo", {"127.0.0.1"})},
                    {"127.0.0.1", "fe80::1", "10.2.0.1", "192.168.7.7", "10.2.0.1"},
                    "",
                    {"192.168.7.7", "10.2.0.1"},
                    {"192.168.7.7", "10.2.0.1"}},
        AddressCase{"plain_list_unused_when_an_interface_has_one",
                    {itf("tun0", "tun0", {"10.8.0.1"})},
                    {"192.168.7.7"},
                    "",
                    {"10.8.0.1"},
                    {"10.8.0.1"}},
        AddressCase{"nothing_at_all", {}, {}, "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalAddresses, TheTreeKeepsThePreferredAddressForTheRun) {
    eng::SceneTree tree;
    // A reference to the tree's own state, so the changes below reach the later calls that are
    // given only the tree.
    pf::NetProtoState& s = pf::NetProtoState::of(tree);
    s.network = std::make_unique<FixedNetworkInfo>(
        std::vector<LocalInterface>{itf("eth0", "eth0", {"192.168.1.5", "10.0.0.2"})}, Ips{});
    EXPECT_EQ(NetProto::local_ips(tree), (Ips{"192.168.1.5", "10.0.0.2"}));
    s.preferred_ip = "10.0.0.2";
    EXPECT_EQ(NetProto::local_ips(tree), (Ips{"10.0.0.2", "192.168.1.5"}));
    // The preference reorders local_ips alone; the ranking stays as it was.
    EXPECT_EQ(NetProto::local_ips_ranked(tree), (Ips{"192.168.1.5", "10.0.0.2"}));
}

// The system's own list, inside a network namespace this test makes with a pair of virtual interfaces, one
// end named like a container bridge. Runs as a child program so the namespace dies with it.
TEST(LocalAddresses, SystemInterfacesInATestNamespace) {
    if (std::system("command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unshare or ip missing";
    // Creating a user and network namespace can be forbidden on a machine, which says nothing
    // about the ranking, so the test skips.
    if (std::system("unshare -Urn true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no network namespaces here";
    // The link is resolved here because inside the shell /proc/self would mean another process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The steps are joined with &&, so a failed setup also gives a nonzero status. The text is
    // wrapped in single quotes below and must contain none itself. Without the variable
    // NamespaceChild would skip, and a skipped run exits with 0 as if it had passed.
    const std::string script =
        "ip link set lo up && ip link add eth7 type veth peer name docker9 && "
        "ip addr add 172.20.0.3/16 dev eth7 && ip addr add 10.0.0.2/8 dev eth7 && "
        "ip addr add 192.168.99.1/24 dev docker9 && ip link set eth7 up && ip link set docker9 up && "
        "PF_NET_NAMESPACE_CHILD=1 " +
        self + " --gtest_filter=LocalAddresses.NamespaceChild >/dev/null 2>&1";
    const int rc = std::system(("unshare -Urn sh -c '" + script + "'").c_str());
    // A nonzero status may mean a wrong ranking or a refused veth pair. Making a bare pair in a
    // fresh namespace tells them apart: if that fails too the test skips, otherwise the status
    // counts as a failure.
    if (rc != 0 &&
        std::system("unshare -Urn sh -c 'ip link add a0 type veth peer name b0' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "virtual interface pairs not allowed here";
    EXPECT_EQ(rc, 0) << "the ranking inside the namespace differed";
}

TEST(LocalAddresses, NamespaceChild) {
    if (!std::getenv("PF_NET_NAMESPACE_CHILD")) GTEST_SKIP() << "runs only inside the namespace test";
    const eng::SystemNetworkInfo system;
    const Ips got = NetProto::local_ips_ranked(system);
    EXPECT_EQ(got, (Ips{"10.0.0.2", "172.20.0.3", "192.168.99.1"}));
}
