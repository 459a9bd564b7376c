#!/usr/bin/env python3
"""Whole-run benchmarks of Formsnare against the engine floor (a minimal
WebKitGTK program doing only the same job) and, for the time to a visible
window, against zenity --forms and yad --form: the capture cycle, the time to a visible
window, to the page painted and to the first keystroke accepted (on X11,
and on a headless weston), the end of a run, and memory. Runs on its own
Xvfb display against pages served from 127.0.0.1. Prints figures; asserts
nothing.

Usage: bench/run_bench.py [--pairs N] [--build DIR] [--no-wayland] [--only-page|--only-schema|--only-served]
"""
import argparse
import collections
import contextlib
import functools
import http.server
import itertools
import json
import math
import os
import queue
import re
import shutil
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
    server.reports = queue.Queue()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        # /report/EVENT?run=ID: a page's report of a moment, timed on arrival.
        if self.path.startswith("/report/"):
            moment = time.monotonic() * 1000
            event, _, query = self.path[len("/report/"):].partition("?run=")
            self.server.reports.put((query.partition("&")[0], event, moment))
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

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
    return (f"{name:<36} min {min(values):8.1f}  median {statistics.median(values):8.1f}  "
            f"max {max(values):8.1f} {unit}")


def print_figures(figures):
    for name, measured in figures.items():
        for key, values in measured.items():
            values = [v for v in values if not math.isnan(v)]
            if values:
                print(describe(f"{name}, {key}", values, "ms"))


def print_ratio(name, ours, theirs):
    ratios = [o / t for o, t in zip(ours, theirs) if t > 0 and not math.isnan(o)]
    if ratios:
        print(f"{'ratio ' + name:<40} median {statistics.median(ratios):.3f}  "
              f"(min {min(ratios):.3f}, max {max(ratios):.3f})")


def time_to_map(map_timer, command):
    out = subprocess.run([map_timer] + command, stdout=subprocess.PIPE, text=True).stdout
    for line in out.splitlines():
        if line.startswith("mapped "):
            return float(line.split()[1])
    return float("nan")


RUNS = itertools.count()


def wait_for_reports(server, run, events, start_ms, timeout=30):
    """The moments (ms after start_ms) at which the page of this run reported
    these events."""
    found, deadline = {}, time.monotonic() + timeout
    while set(events) - set(found) and time.monotonic() < deadline:
        try:
            report_run, event, moment = server.reports.get(timeout=0.1)
        except queue.Empty:
            continue
        if report_run == run and event in events:
            found.setdefault(event, moment - start_ms)
    return {event: found.get(event, float("nan")) for event in events}


def window_drawn(log, start_ms):
    """When the program's window was first drawn, after start_ms (from the
    benchmark build's log on the monotonic clock)."""
    log.seek(0)
    for line in log:
        if line.startswith("window-drawn "):
            return float(line.split()[1]) - start_ms
    return float("nan")


def time_to_answer(map_timer, command, environment=None):
    """From exec to the end of the command, for an answer ("a", Return) typed
    the moment its window maps; and whether the "a" reached its output."""
    out = subprocess.run([map_timer, "--answer"] + command, stdout=subprocess.PIPE, text=True,
                         env=environment).stdout
    ended, landed = float("nan"), False
    for line in out.splitlines():
        if line.startswith("ended "):
            ended = float(line.split()[1])
        elif line.startswith("landed "):
            landed = line.split()[1] == "1"
    return ended, landed


def time_to_page(map_timer, command, base, server, environment=None):
    """Mapped, window drawn, page painted and first keystroke of one run on
    the X display."""
    run = str(next(RUNS))
    with tempfile.TemporaryFile("w+") as log:
        timer = subprocess.Popen([map_timer, "--type"] + command + [f"{base}/ready.html?run={run}"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True,
                                 env=environment)
        start_ms = float(timer.stdout.readline().split()[1])
        figures = wait_for_reports(server, run, ("painted", "input"), start_ms)
        timer.stdin.close()
        mapped = float(timer.stdout.readline().split()[1])
        timer.wait()
        return {"mapped": mapped, "window drawn": window_drawn(log, start_ms), "painted": figures["painted"],
                "keystroke": figures["input"]}


def time_to_paint(command, base, server):
    """Window drawn and page painted of one run, on any display."""
    run = str(next(RUNS))
    with tempfile.TemporaryFile("w+") as log:
        start_ms = time.monotonic() * 1000
        process = subprocess.Popen(command + [f"{base}/ready.html?run={run}"], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        painted = wait_for_reports(server, run, ("painted",), start_ms)["painted"]
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        return {"window drawn": window_drawn(log, start_ms), "painted": painted}


@contextlib.contextmanager
def wayland_session():
    """A headless weston for the runs inside; X is out of reach meanwhile."""
    runtime = tempfile.mkdtemp(prefix="formsnare-bench-xdg-")
    socket = "formsnare-bench"
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={socket}",
                               "--width=1920", "--height=1080"], env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    saved = dict(os.environ)
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(runtime, socket)) and time.monotonic() < deadline:
            time.sleep(0.01)
        os.environ.pop("DISPLAY", None)
        os.environ.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket)
        yield
    finally:
        os.environ.clear()
        os.environ.update(saved)
        weston.terminate()
        weston.wait()
        shutil.rmtree(runtime, ignore_errors=True)


def alternate(pairs, a, b):
    """Runs a() and b() alternately, pairs times; gives both lists."""
    first, second = [], []
    for _ in range(pairs):
        first.append(a())
        second.append(b())
    return first, second


def time_command(command, environment=None):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
    return time.perf_counter() - start


def command_line_only(formsnare, module, rounds):
    """--version, --help and the usage line, against the same program with the
    window module mapped at start (as the program was before the module:
    every library of the engine loaded before main runs)."""
    print(f"== 0. command line only, no window ({rounds} rounds, alternating)")
    eager = dict(os.environ, LD_PRELOAD=module)
    for name, arguments in (("--version", ["--version"]), ("--help", ["--help"]), ("usage line", [])):
        ours, eagers = [], []
        for _ in range(rounds):
            ours.append(time_command([formsnare] + arguments))
            eagers.append(time_command([formsnare] + arguments, eager))
        print(describe(f"{name}", ours, "ms", 1000))
        print(describe(f"{name}, module mapped at start", eagers, "ms", 1000))
        print_ratio(f"{name}: program/module mapped at start", ours, eagers)


def exec_to_signals_caught(formsnare, rounds):
    """From exec to the moment the program catches SIGTERM (a signal before
    it takes the default action), against exec to the end of /bin/true."""
    caught, floor = [], []
    for _ in range(rounds):
        start = time.perf_counter()
        program = subprocess.Popen([formsnare, "-"], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while True:
            try:
                with open(f"/proc/{program.pid}/status") as status:
                    mask = re.search(r"^SigCgt:\s*([0-9a-f]+)", status.read(), re.M)
            except OSError:
                mask = None
            if mask and (int(mask.group(1), 16) >> (signal.SIGTERM - 1)) & 1:
                break
        caught.append(time.perf_counter() - start)
        program.terminate()
        program.communicate()
        floor.append(time_command(["/bin/true"]))
    print(describe("exec to SIGTERM caught", caught, "ms", 1000))
    print(describe("exec to /bin/true ended", floor, "ms", 1000))
    print_ratio("SIGTERM caught/true ended", caught, floor)


KEYS_PER_ROUND = 40
FRAME_MS = 1000 / 60


def key_latencies(map_timer, command):
    """For each key typed once the page has the keys: the milliseconds from
    its press to the window's next drawing (from the benchmark build's log).
    Each key pressed after the keys were given is paired with the drawing
    that followed it (the earliest, where two came before one drawing)."""
    timer = subprocess.Popen([map_timer, "--type-slowly"] + command, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # (A page that never takes the keys ends the round all the same.)
    give_up = threading.Timer(60, timer.stdin.close)
    give_up.start()
    given, pressed, latencies = None, None, []
    for line in timer.stderr:
        words = line.split()
        if len(words) != 2:
            continue
        if words[0] == "keys-given":
            given = float(words[1])
        elif given is None:
            continue
        elif words[0] == "key-pressed" and float(words[1]) > given:
            pressed = float(words[1]) if pressed is None else pressed
        elif words[0] == "key-drawn" and pressed is not None:
            latencies.append(float(words[1]) - pressed)
            pressed = None
            if len(latencies) == KEYS_PER_ROUND:
                break
    give_up.cancel()
    timer.stdin.close()
    timer.stderr.read()
    timer.wait()
    return latencies


def large_schema(formsnare, map_timer, pairs):
    """Section 2s: a schema of a thousand properties against one of three, as
    2b answers: exec to the typed 'a' returned, in the same rounds."""
    print(f"== 2s. a schema of 1,000 properties against one of 3 ({pairs} rounds, alternating)")
    print("   exec to the typed 'a' returned, as in 2a: the first field has the keyboard, Return sends the form")
    with tempfile.TemporaryDirectory() as folder:
        forms = {}
        for count in (3, 1000):
            path = os.path.join(folder, f"form-{count}.json")
            properties = {f"p{i}": {"type": "string", "title": f"Property {i}"} for i in range(count)}
            with open(path, "w") as out:
                json.dump({"type": "object", "properties": properties}, out)
            forms[count] = [formsnare, f"--schema={path}"]
        returned = {count: [] for count in forms}
        for _ in range(pairs):
            for count, command in forms.items():
                ended, landed = time_to_answer(map_timer, command)
                returned[count].append(ended if landed else float("nan"))
        for count, values in returned.items():
            landed = [v for v in values if not math.isnan(v)]
            name = f"{count:,} properties, returned"
            print(describe(name, landed, "ms") if landed else f"{name}: no answer landed")
            print(f"{f'{count:,} properties, landed':<40} {len(landed)} of {len(values)}")
        print_ratio("returned 1,000/3 properties", returned[1000], returned[3])

        print(f"== 2k. a key typed into those forms: from the key's press to the window's next drawing "
              f"({pairs} rounds of {KEYS_PER_ROUND} keys)")
        print("   one 'a' every 50 ms into the first field, counted from the moment the page has the keys;")
        print(f"   within a frame: drawn in {FRAME_MS:.1f} ms or less")
        latencies = {count: [] for count in forms}
        for _ in range(pairs):
            for count, command in forms.items():
                latencies[count].extend(key_latencies(map_timer, command))
        for count, values in latencies.items():
            within = sum(1 for v in values if v <= FRAME_MS)
            # (A build without the log, or a page that never took the keys.)
            if not values:
                print(f"{count:,} properties, key to drawn: no key was drawn")
                continue
            print(describe(f"{count:,} properties, key to drawn", values, "ms"))
            print(f"{f'{count:,} properties, within a frame':<40} {within} of {len(values)}")
        # (Of the medians of each form's keys: the keys of one are not the other's.)
        if latencies[1000] and latencies[3]:
            print(f"{'ratio key to drawn 1,000/3 properties':<40} "
                  f"{statistics.median(latencies[1000]) / statistics.median(latencies[3]):.3f} (of the medians)")


@contextlib.contextmanager
def resident_engine(formsnare):
    """formsnare --serve on the benchmark's display, in a runtime folder of
    its own; yields the environment of a run it serves and a function that
    waits until its next spare is ready (its READY=1)."""
    import socket
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        notify.bind(os.path.join(runtime, "notify"))
        notify.settimeout(60)
        served = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        engine = subprocess.Popen([formsnare, "--serve"], env=dict(served, NOTIFY_SOCKET=os.path.join(runtime, "notify")))
        try:
            notify.recv(64)
            yield served, lambda: notify.recv(64)
        finally:
            engine.send_signal(signal.SIGTERM)
            engine.wait()
            notify.close()


def served_runs(formsnare, map_timer, base, server, pairs):
    """Section 2e: runs shown by the resident engine against the program
    starting cold and the native dialogs, in the same rounds; each served
    run finds a spare ready, as a run a few seconds after the last does."""
    print(f"== 2e. served by the resident engine (formsnare --serve; {pairs} rounds, alternating)")
    print("   painted and keystroke as in 2; returned as in 2b (three fields, 'a' and Return typed at map)")
    cold_env = dict(os.environ, XDG_RUNTIME_DIR=tempfile.mkdtemp())
    three_fields = ["--field=first", "--field=second", "--field=third"]
    with resident_engine(formsnare) as (served_env, await_spare):
        pages = {name: collections.defaultdict(list) for name in ("served", "cold", "zenity --forms", "yad --form")}
        answers = {name: [] for name in ("served", "cold", "yad --form")}
        for _ in range(pairs):
            for name, environment in (("served", served_env), ("cold", cold_env)):
                for key, value in time_to_page(map_timer, [formsnare], base, server, environment).items():
                    pages[name][key].append(value)
                if name == "served":
                    await_spare()
            pages["zenity --forms"]["mapped"].append(
                time_to_map(map_timer, ["zenity", "--forms", "--add-entry=First", "--add-entry=Second"]))
            pages["yad --form"]["mapped"].append(
                time_to_map(map_timer, ["yad", "--form", "--field=First", "--field=Second"]))
            for name, command, environment in (("served", [formsnare] + three_fields, served_env),
                                               ("cold", [formsnare] + three_fields, cold_env),
                                               ("yad --form", ["yad", "--form", "--field=first", "--field=second",
                                                               "--field=third"], None)):
                ended, landed = time_to_answer(map_timer, command, environment)
                answers[name].append(ended if landed else float("nan"))
                if name == "served":
                    await_spare()
        print_figures(pages)
        for name, returned in answers.items():
            landed = [v for v in returned if not math.isnan(v)]
            print(describe(f"{name}, returned", landed, "ms") if landed else f"{name}, returned: no answer landed")
            print(f"{name + ', landed':<40} {len(landed)} of {len(returned)}")
        served, cold = pages["served"], pages["cold"]
        print_ratio("painted served/zenity mapped", served["painted"], pages["zenity --forms"]["mapped"])
        print_ratio("painted served/yad mapped", served["painted"], pages["yad --form"]["mapped"])
        print_ratio("painted served/cold", served["painted"], cold["painted"])
        print_ratio("keystroke served/yad mapped", served["keystroke"], pages["yad --form"]["mapped"])
        print_ratio("returned served/yad", answers["served"], answers["yad --form"])
        print_ratio("returned served/cold", answers["served"], answers["cold"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=10)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--no-wayland", dest="wayland", action="store_false",
                        help="leave out the runs on a headless weston")
    parser.add_argument("--only-page", action="store_true",
                        help="only the time to a usable page (section 2)")
    parser.add_argument("--only-schema", action="store_true",
                        help="only the large schema against the small one (section 2s)")
    parser.add_argument("--only-served", action="store_true",
                        help="only the runs served by the resident engine (section 2e)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    formsnare = os.path.join(build, "formsnare")
    floor = os.path.join(build, "bench", "engine_floor")
    map_timer = os.path.join(build, "bench", "map_timer")
    if not args.only_page:
        command_line_only(formsnare, os.path.join(build, "formsnare-desktop.so"), 40)
        exec_to_signals_caught(formsnare, 40)

    xvfb = start_display()
    server = start_server()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        submit_page = base + "/autosubmit.html"
        # One run of each first, so that caches are as warm for both.
        Run([formsnare, submit_page, "-", "-", "-", "-", "4"])
        Run([floor, submit_page])
        if args.only_schema:
            large_schema(formsnare, map_timer, args.pairs)
            return
        if args.only_served:
            served_runs(formsnare, map_timer, base, server, args.pairs)
            return
        if not args.only_page:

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
            print_ratio("formsnare/floor", [r.seconds for r in ours], [r.seconds for r in floors])

        print(f"== 2. time to a visible window and to a usable page, X11 ({args.pairs} rounds, alternating)")
        print("   window drawn: the program's first drawing of its window; painted: the page's report")
        print("   two animation frames after load; keystroke: the page's first input event, while the")
        print("   benchmark types from the moment the window is mapped")
        commands = {"formsnare": [formsnare], "engine floor": [floor],
                    "zenity --forms": ["zenity", "--forms", "--add-entry=First", "--add-entry=Second"],
                    "yad --form": ["yad", "--form", "--field=First", "--field=Second"]}
        figures = {name: collections.defaultdict(list) for name in commands}
        for _ in range(args.pairs):
            for name, command in commands.items():
                if name in ("zenity --forms", "yad --form"):
                    # A native dialog takes keys in its focused entry as soon
                    # as it is mapped: its mapping is its first keystroke.
                    figures[name]["mapped"].append(time_to_map(map_timer, command))
                else:
                    for key, value in time_to_page(map_timer, command, base, server).items():
                        figures[name][key].append(value)
        print_figures(figures)
        program, floor_page = figures["formsnare"], figures["engine floor"]
        zenity_mapped = figures["zenity --forms"]["mapped"]
        print_ratio("painted formsnare/floor", program["painted"], floor_page["painted"])
        print_ratio("painted formsnare/zenity mapped", program["painted"], zenity_mapped)
        print_ratio("mapped formsnare/zenity", program["mapped"], zenity_mapped)
        print_ratio("keystroke formsnare/floor", program["keystroke"], floor_page["keystroke"])
        print_ratio("keystroke formsnare/yad mapped", program["keystroke"], figures["yad --form"]["mapped"])
        print(describe("formsnare keystroke - painted",
                       [k - p for k, p in zip(program["keystroke"], program["painted"])], "ms"))

        print(f"== 2a. an answer typed the moment the window maps: exec to the typed key returned ({args.pairs} rounds)")
        print("   'a' and Return sent as soon as the window is mapped; the run ends by itself; landed: the 'a'")
        print("   reached the output (a key typed before a window can take it is lost)")
        answer_page = "file://" + os.path.join(HERE, "pages", "answer.html")
        answering = {"formsnare": [formsnare, answer_page, "-", "-", "-", "-", "4"],
                     # (zenity --forms takes no Return in its entry: its one-question
                     # dialog does.)
                     "zenity --entry": ["zenity", "--entry", "--text=First"],
                     "yad --form": ["yad", "--form", "--field=First"]}
        answers = {name: collections.defaultdict(list) for name in answering}
        for _ in range(args.pairs):
            for name, command in answering.items():
                ended, landed = time_to_answer(map_timer, command)
                answers[name]["returned"].append(ended if landed else float("nan"))
                answers[name]["landed"].append(1.0 if landed else 0.0)
        for name, measured in answers.items():
            returned = [v for v in measured["returned"] if not math.isnan(v)]
            print(describe(f"{name}, returned", returned, "ms") if returned else f"{name}, returned: no answer landed")
            print(f"{name + ', landed':<40} {int(sum(measured['landed']))} of {len(measured['landed'])}")
        print_ratio("returned formsnare/zenity", answers["formsnare"]["returned"], answers["zenity --entry"]["returned"])
        print_ratio("returned formsnare/yad", answers["formsnare"]["returned"], answers["yad --form"]["returned"])

        print(f"== 2b. three fields: the form from --field, the same form as an HTML file, yad --form "
              f"({args.pairs} rounds)")
        print("   exec to the typed 'a' returned, as in 2a: the first field has the keyboard, Return sends the form")
        three_page = "file://" + os.path.join(HERE, "pages", "three-fields.html")
        three = {"formsnare --field": [formsnare, "--field=first", "--field=second", "--field=third"],
                 "formsnare page": [formsnare, three_page, "-", "-", "-", "-", "4"],
                 "yad --form": ["yad", "--form", "--field=first", "--field=second", "--field=third"]}
        three_answers = {name: collections.defaultdict(list) for name in three}
        for _ in range(args.pairs):
            for name, command in three.items():
                ended, landed = time_to_answer(map_timer, command)
                three_answers[name]["returned"].append(ended if landed else float("nan"))
                three_answers[name]["landed"].append(1.0 if landed else 0.0)
        for name, measured in three_answers.items():
            returned = [v for v in measured["returned"] if not math.isnan(v)]
            print(describe(f"{name}, returned", returned, "ms") if returned else f"{name}, returned: no answer landed")
            print(f"{name + ', landed':<40} {int(sum(measured['landed']))} of {len(measured['landed'])}")
        print_ratio("returned --field/page", three_answers["formsnare --field"]["returned"],
                    three_answers["formsnare page"]["returned"])
        print_ratio("returned --field/yad", three_answers["formsnare --field"]["returned"],
                    three_answers["yad --form"]["returned"])

        large_schema(formsnare, map_timer, args.pairs)
        served_runs(formsnare, map_timer, base, server, args.pairs)

        if args.wayland:
            print(f"== 2w. the same on native Wayland (weston, headless; {args.pairs} pairs, no typing)")
            on_wayland = {name: collections.defaultdict(list) for name in ("formsnare", "engine floor")}
            with wayland_session():
                for _ in range(args.pairs):
                    for name, measured in on_wayland.items():
                        for key, value in time_to_paint(commands[name], base, server).items():
                            measured[key].append(value)
            print_figures(on_wayland)
            print_ratio("painted formsnare/floor", on_wayland["formsnare"]["painted"],
                        on_wayland["engine floor"]["painted"])
            print_ratio("window drawn Wayland/X11", on_wayland["formsnare"]["window drawn"], program["window drawn"])
            print_ratio("painted Wayland/X11", on_wayland["formsnare"]["painted"], program["painted"])

        if not args.only_page:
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
            print_ratio("tree formsnare/floor", [r.tree_peak_kib for r in ours], [r.tree_peak_kib for r in floors])
    finally:
        server.shutdown()
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
