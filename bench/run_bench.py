#!/usr/bin/env python3
"""Whole-run benchmarks of Formsnare against the engine floor (a minimal
WebKitGTK program doing only the same job) and, for the time to a visible
window, against zenity --forms. Runs on its own Xvfb display against a page
served from 127.0.0.1. Prints figures; asserts nothing.

Usage: bench/run_bench.py [--pairs N] [--build DIR]
"""
import argparse
import functools
import http.server
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                            stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        number += os.read(read, 1)
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    os.environ.pop("WAYLAND_DISPLAY", None)
    return xvfb


def start_server():
    handler = functools.partial(QuietHandler, directory=os.path.join(HERE, "pages"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):  # never reached when the capture works
        self.send_response(500)
        self.end_headers()


def session_members(session):
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session and fields[0] != "Z":
            members.append(int(entry))
    return members


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Run:
    """One run of a command in a session of its own: times, output, memory."""

    def __init__(self, command, log=None):
        peaks = {}
        self.start = time.monotonic()
        self.start_epoch_ms = time.time() * 1000
        self.log = open(os.devnull, "w") if not log else log
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self.log,
                                   start_new_session=True)
        done = threading.Event()

        def watch():
            while not done.is_set():
                for member in session_members(process.pid):
                    peaks[member] = max(peaks.get(member, 0), peak_kib(member))
                time.sleep(0.005)

        watcher = threading.Thread(target=watch)
        watcher.start()
        self.output = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        self.end = time.monotonic()
        self.end_epoch_ms = time.time() * 1000
        self.own_peak_kib = usage.ru_maxrss
        while session_members(process.pid) and time.monotonic() - self.end < 5:
            time.sleep(0.002)
        self.helpers_gone = time.monotonic()
        done.set()
        watcher.join()
        self.tree_peak_kib = sum(peaks.values())
        self.seconds = self.end - self.start
        self.status = status


def describe(name, values, unit, scale=1.0):
    values = [v * scale for v in values]
    return (f"{name:<28} min {min(values):8.1f}  median {statistics.median(values):8.1f}  "
            f"max {max(values):8.1f} {unit}")


def alternate(pairs, a, b):
    """Runs a() and b() alternately, pairs times; gives both lists."""
    first, second = [], []
    for _ in range(pairs):
        first.append(a())
        second.append(b())
    return first, second


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=10)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    formsnare = os.path.join(build, "formsnare")
    floor = os.path.join(build, "bench", "engine_floor")
    map_timer = os.path.join(build, "bench", "map_timer")

    xvfb = start_display()
    server = start_server()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        submit_page, wait_page = base + "/autosubmit.html", base + "/wait.html"
        # One run of each first, so that caches are as warm for both.
        Run([formsnare, submit_page, "-", "-", "-", "-", "4"])
        Run([floor, submit_page])

        print(f"== 1. capture cycle: start, load, submit, result, exit ({args.pairs} pairs, alternating)")
        logs = []

        def run_ours():
            log = tempfile.TemporaryFile("w+")
            logs.append(log)
            return Run([formsnare, submit_page, "-", "-", "-", "-", "4"], log)

        ours, floors = alternate(args.pairs, run_ours, lambda: Run([floor, submit_page]))
        for run in ours:
            if b"name=Ada+Lovelace" not in run.output:
                print("   a run of the program gave no capture:", run.output[:200])
        print(describe("formsnare", [r.seconds for r in ours], "ms", 1000))
        print(describe("engine floor", [r.seconds for r in floors], "ms", 1000))
        ratios = [o.seconds / f.seconds for o, f in zip(ours, floors)]
        print(f"{'ratio formsnare/floor':<28} median {statistics.median(ratios):.3f}")

        print(f"== 2. time to a visible window ({args.pairs} rounds, alternating)")
        mapped = {"formsnare": [], "engine floor": [], "zenity --forms": []}
        commands = {"formsnare": [formsnare, wait_page], "engine floor": [floor, wait_page],
                    "zenity --forms": ["zenity", "--forms", "--add-entry=First", "--add-entry=Second"]}
        for _ in range(args.pairs):
            for name, command in commands.items():
                out = subprocess.run([map_timer] + command, stdout=subprocess.PIPE, text=True).stdout
                mapped[name].append(float(out.strip() or "nan"))
        for name, values in mapped.items():
            print(describe(name, values, "ms"))
        for peer in ("engine floor", "zenity --forms"):
            ratios = [o / p for o, p in zip(mapped["formsnare"], mapped[peer])]
            print(f"{'ratio formsnare/' + peer:<28} median {statistics.median(ratios):.3f}")

        print("== 3. from the submit's navigation decision to the end of the process, and to the last helper gone")
        to_end, to_helpers, page_to_end = [], [], []
        for run, log in zip(ours, logs):
            log.seek(0)
            decisions = [float(line.split()[1]) for line in log if line.startswith("decision ")]
            if len(decisions) >= 2:
                to_end.append(run.end_epoch_ms - decisions[1])
            for line in run.output.decode(errors="replace").splitlines():
                if line.startswith("t="):
                    page_to_end.append(run.end_epoch_ms - float(line[2:]))
            to_helpers.append((run.helpers_gone - run.end) * 1000)
        if to_end:
            print(describe("decision to exit", to_end, "ms"))
        else:
            print("decision to exit: no decision logged (build with -DFORMSNARE_BENCH_LOG=ON)")
        print(describe("page's submit to exit", page_to_end, "ms"))
        print(describe("exit to helpers gone", to_helpers, "ms"))

        print("== 4. peak memory (resident, KiB)")
        print(describe("formsnare, own process", [r.own_peak_kib for r in ours], "KiB"))
        print(describe("engine floor, own process", [r.own_peak_kib for r in floors], "KiB"))
        print(describe("formsnare, process tree", [r.tree_peak_kib for r in ours], "KiB"))
        print(describe("engine floor, process tree", [r.tree_peak_kib for r in floors], "KiB"))
        ratios = [o.tree_peak_kib / f.tree_peak_kib for o, f in zip(ours, floors) if f.tree_peak_kib]
        print(f"{'ratio tree formsnare/floor':<28} median {statistics.median(ratios):.3f}")
    finally:
        server.shutdown()
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
