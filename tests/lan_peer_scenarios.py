#!/usr/bin/env python3
"""LAN games between two or three tools/lan_peer processes, each a whole device with the real screens:
finding and joining, a match to the victory screen and back to the room (by "NAAR DE KAMER" and by the back
input), teams with TEAM WISSELEN, "MENU" leaving the game, a player killed mid-match, the host killed, and
the host stopping. Every wait is bounded in time.

Inside a network namespace of the test's own (tools/netns_run.sh: PF_NETNS_INSIDE=one) the peers use the
game's own ports and broadcasts; elsewhere (PF_NETNS_INSIDE=loopback) they keep to 127.0.0.1 and a free
port, and nothing is broadcast.
Usage: lan_peer_scenarios.py LAN_PEER SCENARIO   (PF_SCENARIO_TRACE=1 prints every wait)"""
import fcntl
import json
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time

HOST_SPEED = "6"
# The longest wait for a whole match to end. At the host's speed one lasts 45-125 s on a quiet machine and
# several times that on a loaded one with the sanitized build (how long is up to the computer cars).
MATCH_SECONDS = 420


class Peer:
    running = []  # every peer started and not yet ended, read together

    def __init__(self, binary, name, extra=(), speed=None):
        self.name = name
        args = [binary, tempfile.mkdtemp(prefix="pf_lan_peer_"), "--name", name]
        if speed:
            args += ["--speed", speed]
        args += list(extra) + LOOPBACK
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        # A peer whose output nobody reads blocks in its next print, stops answering the network and is
        # dropped by the others. Every wait reads every peer; the smallest pipe makes a wait that forgot one
        # fail at once instead of only in a long match on a slow machine.
        if hasattr(fcntl, "F_SETPIPE_SZ"):
            try:
                fcntl.fcntl(self.p.stdout.fileno(), fcntl.F_SETPIPE_SZ, 4096)
            except OSError:
                pass
        self.pending = b""
        self.seen = []  # every JSON line so far
        self.state = {}  # the latest value of every key
        Peer.running.append(self)

    def send(self, cmd):
        self.p.stdin.write(cmd + "\n")
        self.p.stdin.flush()

    def read(self, timeout):
        """Whatever every running peer has printed, waiting up to timeout for the first of it; only this
        peer's end is an error (another's shows in what is waited for of it later)."""
        if self in Peer.running:
            peers = {p.p.stdout.fileno(): p for p in Peer.running}
            ready, _, _ = select.select(list(peers), [], [], max(0.0, timeout))
            for fd in ready:
                peers[fd].take(os.read(fd, 1 << 16))
        if self not in Peer.running:
            raise AssertionError(self.name + " ended; last lines: " + json.dumps(self.seen[-4:]))

    def take(self, chunk):
        if not chunk:
            if self in Peer.running:
                Peer.running.remove(self)
            return
        self.pending += chunk
        *complete, self.pending = self.pending.split(b"\n")
        for c in complete:
            if c.startswith(b"{"):
                j = json.loads(c)
                self.seen.append(j)
                self.state.update(j)

    def wait(self, what, done, seconds=20.0):
        if os.environ.get("PF_SCENARIO_TRACE"):
            print("%s waits for %s" % (self.name, what), flush=True)
        end = time.monotonic() + seconds
        while True:
            if done(self.state):
                return self.state
            if time.monotonic() >= end:
                raise AssertionError("%s: timed out waiting for %s; last lines: %s" %
                                     (self.name, what, json.dumps(self.seen[-4:])[:1500]))
            self.read(min(0.2, end - time.monotonic()))

    def pump(self):
        self.read(0)

    def lines_with(self, key):
        return [j[key] for j in self.seen if key in j]

    def stop(self):
        if self in Peer.running:
            Peer.running.remove(self)
        if self.p.poll() is not None:
            return
        try:
            self.send("quit")
            self.p.wait(timeout=5)
        except Exception:
            self.p.kill()
            self.p.wait()

    def kill(self):
        if self in Peer.running:
            Peer.running.remove(self)
        self.p.send_signal(signal.SIGKILL)
        self.p.wait()


def names(state):
    return [p["name"] for p in state.get("room", [])]


def on(screen):
    return lambda s: s.get("screen") == screen


def room_view(s):
    return s.get("screen") == "online" and s.get("view") == "room"


def everyone(peers, what, done, seconds=20.0):
    for p in peers:
        p.wait(what, done, seconds)


def settle(peers, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for p in peers:
            p.pump()
        time.sleep(0.05)


def join(host, clients):
    host.send("host")
    host.wait("the room as host", lambda s: room_view(s) and names(s) == [host.name])
    for i, c in enumerate(clients):
        c.send("join")
        c.wait("the room as client", lambda s: room_view(s) and c.name in names(s), 25)
    want = [host.name] + [c.name for c in clients]
    everyone([host] + clients, "every player in the room", lambda s: names(s) == want)


def car_of(state, pid):
    for c in state.get("cars", []):
        if c["pid"] == pid:
            return c
    return None


def client_pid(host, client):
    for p in host.state["room"]:
        if p["name"] == client.name:
            return p["pid"]
    raise AssertionError("no pid for " + client.name)


def the_client_drives(host, client):
    """The client's input moves its car on the host."""
    pid = client_pid(host, client)
    host.wait("the client's car on the table", lambda s: car_of(s, pid) is not None, 20)
    client.send("drive 0.3 1")
    start = car_of(host.state, pid)
    host.wait("the client's car moving", lambda s: car_of(s, pid) and abs(car_of(s, pid)["x"] - start["x"]) +
              abs(car_of(s, pid)["z"] - start["z"]) > 2.0, 20)
    client.send("drive 0 0")


def back_to_the_room(peers, commands=None):
    """Both on the victory screen with its LAN buttons, then each to the room: "NAAR DE KAMER" or, where
    commands says so, the back input (which also leads there, the game going on)."""
    for p in peers:
        p.wait("the victory screen's LAN buttons",
               lambda s: s.get("screen") == "victory" and len(s.get("buttons", [])) == 2 and
               s["buttons"][1] in ("NAAR DE KAMER", "BACK TO THE ROOM"), MATCH_SECONDS)
    for i, p in enumerate(peers):
        p.send((commands or {}).get(i, "press NAAR DE KAMER"))
    want = [peers[0].name] + [p.name for p in peers[1:]]
    everyone(peers, "the room again", lambda s: room_view(s) and names(s) == want and s.get("room_status") == "wait")


def scenario_round_trip(binary):
    host = Peer(binary, "KEES", speed=HOST_SPEED)
    client = Peer(binary, "ANOUK")
    try:
        join(host, [client])
        client.wait("no team button outside teams", lambda s: "TEAM WISSELEN" not in s.get("buttons", []))
        host.send("start ffa pool")
        host.wait("the match", on("arena"))
        client.wait("the client's match view", on("net_arena"))
        the_client_drives(host, client)
        back_to_the_room([host, client], {1: "cancel"})

        host.send("options teams pool")
        client.wait("the team button", lambda s: room_view(s) and "TEAM WISSELEN" in s.get("buttons", []))
        pid = client_pid(host, client)
        before = [p["team"] for p in client.state["room"] if p["pid"] == pid][0]
        client.send("swap")
        for p in (host, client):
            p.wait("the client on the other team",
                   lambda s: [q["team"] for q in s["room"] if q["pid"] == pid] == [1 - before])
        host.send("start teams pool")
        host.wait("the team match", on("arena"))
        back_to_the_room([host, client])

        # Once more, and the client's "MENU": it leaves the game before the main menu shows.
        host.send("start ffa kitchen")
        for p in (host, client):
            p.wait("the victory screen", lambda s: s.get("screen") == "victory" and len(s.get("buttons", [])) == 2,
                   MATCH_SECONDS)
        client.send("press MENU")
        client.wait("the main menu, out of the game", lambda s: s.get("screen") == "main_menu" and not s.get("online"))
        host.send("press NAAR DE KAMER")
        host.wait("the room without the client", lambda s: room_view(s) and names(s) == ["KEES"])
    finally:
        host.stop()
        client.stop()


def scenario_player_killed(binary):
    host = Peer(binary, "KEES", speed=HOST_SPEED)
    english = Peer(binary, "ANOUK", ["--lang", "en"])
    doomed = Peer(binary, "BRAM")
    try:
        join(host, [english, doomed])
        pid = client_pid(host, doomed)
        host.send("start ffa pool")
        host.wait("the match", on("arena"))
        english.wait("the client's match view", on("net_arena"))
        host.wait("BRAM's car", lambda s: car_of(s, pid) is not None)
        doomed.kill()
        host.wait("the computer driving BRAM's car", lambda s: car_of(s, pid) and car_of(s, pid)["ai"], 20)
        host.wait("the match's end", on("victory"), MATCH_SECONDS)
        english.wait("the match's end", on("victory"), 30)
        for p, text in ((host, "BRAM IS WEG: DE COMPUTER RIJDT"), (english, "BRAM LEFT: THE COMPUTER DRIVES")):
            toasts = [t for t in p.lines_with("toast") if "BRAM" in t]
            assert toasts == [text], "%s: toasts %r" % (p.name, toasts)
        for p in (host, english):
            p.send("press NAAR DE KAMER")
        everyone([host, english], "the room without BRAM",
                 lambda s: room_view(s) and names(s) == ["KEES", "ANOUK"])
    finally:
        for p in (host, english, doomed):
            p.stop()


def scenario_host_killed(binary):
    host = Peer(binary, "KEES")
    client = Peer(binary, "ANOUK")
    try:
        join(host, [client])
        host.send("start ffa kitchen")
        host.wait("the match", on("arena"))
        settle([host, client], 1.0)
        host.kill()
        client.wait("the lost connection on the online screen",
                    lambda s: s.get("screen") == "online" and s.get("view") == "browse" and
                    s.get("status") == "VERBINDING MET DE HOST VERLOREN" and not s.get("online"), 20)
    finally:
        host.stop()
        client.stop()


def scenario_host_stops(binary):
    host = Peer(binary, "KEES")
    client = Peer(binary, "ANOUK")
    try:
        join(host, [client])
        host.send("start ffa kitchen")
        host.wait("the match", on("arena"))
        settle([host, client], 1.0)
        host.send("stop")
        host.wait("the host back on the online screen", lambda s: s.get("screen") == "online" and not s.get("online"))
        client.wait("the host's goodbye on the online screen",
                    lambda s: s.get("screen") == "online" and s.get("view") == "browse" and
                    s.get("status") == "DE HOST IS GESTOPT" and not s.get("online"), 10)
    finally:
        host.stop()
        client.stop()


SCENARIOS = {
    "round_trip": scenario_round_trip,
    "player_killed": scenario_player_killed,
    "host_killed": scenario_host_killed,
    "host_stops": scenario_host_stops,
}

LOOPBACK = []


def free_port_block():
    """A game port whose next two (announcements, probes) are free as well, all on 127.0.0.1."""
    for _ in range(50):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.bind(("127.0.0.1", 0))
            base = s.getsockname()[1]
        if base > 65000:
            continue
        try:
            socks = []
            for off in range(3):
                t = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                socks.append(t)
                t.bind(("127.0.0.1", base + off))
            return base
        except OSError:
            continue
        finally:
            for t in socks:
                t.close()
    raise AssertionError("no free ports")


def main():
    binary, scenario = sys.argv[1], sys.argv[2]
    inside = os.environ.get("PF_NETNS_INSIDE", "loopback")
    if inside != "one":
        LOOPBACK.extend(["--loopback", str(free_port_block())])
    SCENARIOS[scenario](binary)
    print("ok", scenario, "(%s)" % ("own namespace" if inside == "one" else "loopback only"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
