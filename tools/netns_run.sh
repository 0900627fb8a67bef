#!/usr/bin/env bash
# Runs a command inside network namespaces of its own, so network tests never reach a real network.
# Usage: tools/netns_run.sh [--two] command [args...]
#
# One device (default): a new namespace whose loopback is up and carries 255.255.255.255, so a broadcast
# comes back from 127.0.0.1; besides it a veth pair lan0/lan1 (10.77.0.1/24, 10.77.0.2/24) whose both ends
# stay inside, for interface lists with more than loopback.
# --two: two namespaces joined by a veth pair, lan0 10.77.0.1/24 and lan1 10.77.0.2/24, each with its
# default route on its veth; the command runs in the first, and PF_NETNS_PEER names the second
# (run something there with: ip netns exec "$PF_NETNS_PEER" ...).
#
# The command sees PF_NETNS_INSIDE=one or two, and PF_NETNS_OUTER, the namespace the script was started
# in, so a test can check it left it. Where namespaces cannot be made (a container without the rights,
# no unshare or iproute2), or when PF_NETNS_LOOPBACK_ONLY=1 asks for it, the command runs where it is with
# PF_NETNS_INSIDE=loopback: the tests then keep to 127.0.0.1 and ::1 and skip what needs the namespace.
set -euo pipefail

# --setup-one / --setup-two (the namespace is made, the command follows) and --probe-one / --probe-two
# (only the setup, in a throw-away namespace) are this script calling itself.
case "${1:-}" in
  --setup-* | --probe-*)
    step=${1%%-one}
    step=${step%%-two}
    mode=${1##*-}
    shift
    own=$(readlink /proc/self/ns/net)
    if [ "$own" = "${PF_NETNS_OUTER:-}" ]; then
      echo "$0: still in the outer network namespace, refusing to touch its interfaces" >&2
      exit 2
    fi
    if [ "$mode" = one ]; then
      ip link set lo up
      ip route add broadcast 255.255.255.255 dev lo src 127.0.0.1
      ip link add lan0 type veth peer name lan1
      ip addr add 10.77.0.1/24 dev lan0
      ip addr add 10.77.0.2/24 dev lan1
      ip link set lan0 up
      ip link set lan1 up
      if [ "$step" = --probe ]; then exit 0; fi
      exec "$@"
    fi
    mount -t tmpfs tmpfs /run
    ip netns add pf_a
    ip netns add pf_b
    ip link add lan0 netns pf_a type veth peer name lan1 netns pf_b
    ip -n pf_a addr add 10.77.0.1/24 dev lan0
    ip -n pf_b addr add 10.77.0.2/24 dev lan1
    for ns in pf_a pf_b; do ip -n "$ns" link set lo up; done
    ip -n pf_a link set lan0 up
    ip -n pf_b link set lan1 up
    ip -n pf_a route add default dev lan0
    ip -n pf_b route add default dev lan1
    ip netns exec pf_a true
    if [ "$step" = --probe ]; then exit 0; fi
    export PF_NETNS_PEER=pf_b
    exec ip netns exec pf_a "$@"
    ;;
esac

mode=one
if [ "${1:-}" = "--two" ]; then
  mode=two
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--two] command [args...]" >&2
  exit 2
fi
flags=-Urn
if [ "$mode" = two ]; then flags=-Urmn; fi

PF_NETNS_OUTER=$(readlink /proc/self/ns/net)
export PF_NETNS_OUTER
# The whole setup runs once in a throw-away namespace first: a step failing inside the real one could no
# longer fall back.
if [ "${PF_NETNS_LOOPBACK_ONLY:-0}" != 1 ] && command -v unshare >/dev/null && command -v ip >/dev/null &&
  unshare "$flags" "$0" "--probe-$mode" >/dev/null 2>&1; then
  export PF_NETNS_INSIDE=$mode
  exec unshare "$flags" "$0" "--setup-$mode" "$@"
fi
export PF_NETNS_INSIDE=loopback
exec "$@"
