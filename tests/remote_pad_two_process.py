#!/usr/bin/env python3
"""The big screen (tools/remote_serve) and the controller role (tools/remote_pad_run) as two processes in
the test's own network namespace: the screen is found through the loopback probe, the controller connects
as P1 in its colour, its touches move device 100 on the big screen, its panel follows the big screen's
pause, and a rename on the big screen reaches the controller. Every wait is bounded.
Usage: remote_pad_two_process.py REMOTE_SERVE REMOTE_PAD_RUN  (exit 77: no namespace of our own)"""
import fcntl
import json
import os
import select
import subprocess
import sys
import tempfile
import time

RIGHT_SHOULDER = 10


class Proc:
    running = []  # read together: a process whose output nobody reads blocks in its next print

    def __init__(self, args):
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        # The smallest pipe makes a wait that forgot to read the other process fail at once, not only in a
        # long run on a slow machine.
        if hasattr(fcntl, "F_SETPIPE_SZ"):
            try:
                fcntl.fcntl(self.p.stdout.fileno(), fcntl.F_SETPIPE_SZ, 4096)
            except OSError:
                pass
        self.pending = b""
        self.lines = []
        Proc.running.append(self)

    def send(self, cmd):
        self.p.stdin.write(cmd + "\n")
        self.p.stdin.flush()

    def take(self, chunk):
        if not chunk:
            Proc.running.remove(self)
            return
        self.pending += chunk
        *complete, self.pending = self.pending.split(b"\n")
        # Log lines ("[remote] ...") share the output; only the JSON lines are state.
        self.lines = (self.lines + [json.loads(c) for c in complete if c.startswith(b"{")])[-50:]

    def wait(self, what, done, seconds=8.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end and self in Proc.running:
            for line in reversed(self.lines):
                if done(line):
                    return line
            procs = {p.p.stdout.fileno(): p for p in Proc.running}
            ready, _, _ = select.select(list(procs), [], [], max(0.0, end - time.monotonic()))
            # Raw reads: a buffered reader could hold lines that select no longer sees.
            for fd in ready:
                procs[fd].take(os.read(fd, 65536))
        for line in reversed(self.lines):
            if done(line):
                return line
        raise AssertionError("timed out waiting for " + what + "; last lines: " + json.dumps(self.lines[-3:]))

    def stop(self):
        if self in Proc.running:
            Proc.running.remove(self)
        try:
            self.send("quit")
            self.p.wait(timeout=5)
        except Exception:
            self.p.kill()


def main():
    if os.environ.get("PF_NETNS_INSIDE") != "one":
        return 77
    serve_bin, pad_bin = sys.argv[1], sys.argv[2]
    screen = Proc([serve_bin, "TAFEL"])
    pad = None
    try:
        started = screen.wait("the screen's start", lambda j: "url" in j)
        listed = started["screen"] + "   (0)"
        pad = Proc([pad_bin, tempfile.mkdtemp(prefix="pf_pad_run_"), "ANNA"])
        pad.wait("the screen in the list", lambda j: listed in j.get("list", []))
        index = [j for j in pad.lines if listed in j.get("list", [])][-1]["list"].index(listed)
        pad.send("pick %d" % index)
        pad.wait("P1 in its colour", lambda j: j.get("connected") and j.get("slot") == 0 and j.get("label") == "P1"
                 and j.get("colour") == "#e63b2e")
        screen.wait("the controller of kind app", lambda j: any(
            c["kind"] == "app" and c["name"] == "ANNA" for c in j.get("controllers", [])))

        screen.send("drive")
        pad.wait("the driving panel", lambda j: j.get("driving") is True)
        pad.send("down gas 0")
        pad.send("down turbo 1")
        pad.send("down steer 2")
        pad.send("steer 2 1.0")
        screen.wait("gas, turbo and full right on device 100", lambda j: "pads" in j
                    and j["pads"]["100"]["rt"] == 1 and RIGHT_SHOULDER in j["pads"]["100"]["held"]
                    and j["pads"]["100"]["x"] == 1)
        pad.send("up 0")
        screen.wait("gas let go", lambda j: "pads" in j and j["pads"]["100"]["rt"] == 0)

        screen.send("menu")  # the big screen's pause menu
        pad.wait("the menu panel", lambda j: j.get("driving") is False)
        screen.wait("everything let go", lambda j: "pads" in j and j["pads"]["100"]["held"] == []
                    and j["pads"]["100"]["x"] == 0)

        screen.send("name 0 bob")
        pad.wait("the new name", lambda j: j.get("name") == "BOB")
    except AssertionError as e:
        print(e, file=sys.stderr)
        return 1
    finally:
        if pad:
            pad.stop()
        screen.stop()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
