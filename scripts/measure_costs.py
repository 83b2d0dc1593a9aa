#!/usr/bin/env python3
"""What the game costs beyond the graphics stack itself, as ratios to the driver floor.

The driver floor (tools/driver-floor in the team's shared folder) opens the same kind of window and
GL context as the game and draws one triangle a frame. This script builds it, then runs it and the
game in turn, in the same run, and prints one table:

  - CPU at 60 fps in a 1280x720 window: main menu, level selection, gun shop, gameplay;
  - gameplay in a 1920x1080 window: frames a second and CPU;
  - cold start to the first main-menu and to the first gameplay frame (offscreen), of a player who
    has played before, to the end of the process as the floor's is;
  - peak memory offscreen, gameplay, 600 frames, with a sound device (and without one);
  - the bot's forty-level run against the game's frames alone (bench_autoplay).

Machines are shared: every figure is measured --rounds times, floor and game interleaved, and shown
as the median with its range; ratios are taken round by round. The game must be built first
(make build; make bench builds bench_autoplay too).

    scripts/measure_costs.py [--rounds 3] [--only cpu,fps,start,memory,autoplay] [--display :N]

Window runs use $DISPLAY, or an Xvfb of their own on --display when it is not set. Sound goes to
OpenAL's wave writer (into /dev/null), so a sound device is open as on a player's machine. Every game
run keeps its saved data in a fresh folder under the system's temporary folder.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
TICKS = os.sysconf("SC_CLK_TCK")

# The gameplay scene starts with the objective box up; a player sends it away first.
DISMISS_OBJECTIVE = "click Panels/Objective/Box/Go"
SCREENS = [
    ("main menu", "MainMenu", None),
    ("level selection", "LevelSelection", None),
    ("gun shop", "CharacterSelection", None),
    ("gameplay", "GamePlay", DISMISS_OBJECTIVE),
]


def fail(text):
    sys.exit("measure_costs: " + text)


def floor_source(given):
    candidates = [Path(given)] if given else []
    candidates.append(REPO.parent / "shared" / "tools" / "driver-floor")
    try:
        common = subprocess.run(["git", "-C", str(REPO), "rev-parse", "--path-format=absolute",
                                 "--git-common-dir"], capture_output=True, text=True, check=True).stdout
        candidates.append(Path(common.strip()).parent.parent / "shared" / "tools" / "driver-floor")
    except (OSError, subprocess.CalledProcessError):
        pass
    for c in candidates:
        if (c / "floor.c").is_file():
            return c
    fail("the driver floor's floor.c is in none of: " + ", ".join(str(c) for c in candidates) +
         " (--floor-src DIR)")


def build_floor(src, out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / "floor"
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "epoxy"], capture_output=True,
                           text=True, check=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", str(out), str(src / "floor.c")] + flags, check=True)
    return out


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime of every thread


def load_average():
    return os.getloadavg()[0]


class Runner:
    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        self.sniper = Path(args.sniper) if args.sniper else Path(args.build) / "app" / "sniper"
        if not os.access(self.sniper, os.X_OK):
            fail(f"{self.sniper} is not built (make build)")
        self.returning = {}
        conf = scratch / "alsoft-wave.conf"
        conf.write_text("[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n")
        silent = scratch / "alsoft-none.conf"
        silent.write_text("[general]\ndrivers = none\n")
        self.sound_env = dict(os.environ, ALSOFT_CONF=str(conf))
        self.silent_env = dict(os.environ, ALSOFT_CONF=str(silent))
        self.runs = 0

    def data_dir(self):
        self.runs += 1
        d = self.scratch / f"data-{self.runs}"
        d.mkdir()
        return str(d)

    def game(self, *flags, data_dir=None):
        assets = ["--assets", self.args.assets] if self.args.assets else []
        return [str(self.sniper), "--data-dir", data_dir or self.data_dir(), *assets, *flags]

    def returning_player(self, scene):
        """A data directory that has seen `scene` once: a player who comes back to the game."""
        if scene not in self.returning:
            d = self.data_dir()
            subprocess.run(self.game("--offscreen", "--scene", scene, "--frames", "60", data_dir=d),
                           env=self.sound_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            self.returning[scene] = d
        return self.returning[scene]

    # --- CPU and frame rate in a window --------------------------------------------------------

    def floor_window(self, floor, width, height, warm, seconds):
        env = dict(os.environ, FLOOR_DRIVER="x11", FLOOR_FPS="60")
        frames = int((warm + seconds + 2) * 60)
        p = subprocess.Popen([str(floor), str(frames), str(width), str(height)], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(warm)
            t0, c0 = time.monotonic(), cpu_ticks(p.pid)
            time.sleep(seconds)
            t1, c1 = time.monotonic(), cpu_ticks(p.pid)
        finally:
            p.kill()
            p.wait()
        return {"cpu": 100.0 * (c1 - c0) / TICKS / (t1 - t0), "fps": [60.0]}

    def game_window(self, scene, setup, width, height, warm, seconds):
        """CPU and frames a second over `seconds`, sampled as the console prints the frame count
        each second once the screen has settled."""
        commands = [f"wait {warm}"] + ([setup] if setup else []) + ["get Clock.frameCount"]
        commands += ["wait 1", "get Clock.frameCount"] * seconds + ["quit"]
        cmd = self.game("--scene", scene, "--window-size", f"{width}x{height}", "-c", "; ".join(commands))
        p = subprocess.Popen(cmd, env=self.sound_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True)
        marks = []
        for line in p.stdout:
            m = re.match(r"Clock\.frameCount = (\d+)", line)
            if m:
                marks.append((time.monotonic(), int(m.group(1)), cpu_ticks(p.pid)))
        p.wait()
        if len(marks) < 2:
            fail(f"{scene} in a {width}x{height} window printed no frame counts (status {p.returncode})")
        fps = [(b[1] - a[1]) / (b[0] - a[0]) for a, b in zip(marks, marks[1:])]
        first, last = marks[0], marks[-1]
        return {"cpu": 100.0 * (last[2] - first[2]) / TICKS / (last[0] - first[0]), "fps": fps}

    # --- Start-up and memory --------------------------------------------------------------------

    def timed(self, cmd, env=None):
        t0 = time.perf_counter()
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        elapsed = time.perf_counter() - t0
        if p.returncode != 0:
            fail(" ".join(cmd) + f" exited with status {p.returncode}")
        return elapsed * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB

    def floor_offscreen(self, floor, frames):
        return self.timed([str(floor), str(frames)])

    def game_offscreen(self, scene, frames, sound=True, returning=False):
        d = self.returning_player(scene) if returning else None
        return self.timed(self.game("--offscreen", "--scene", scene, "--frames", str(frames), data_dir=d),
                          self.sound_env if sound else self.silent_env)


# --- Figures --------------------------------------------------------------------------------

def median_range(values, fmt):
    return f"{fmt.format(statistics.median(values))} ({fmt.format(min(values))} to {fmt.format(max(values))})"


def ratio_text(games, floors):
    ratios = [g / f for g, f in zip(games, floors) if f > 0]
    if not ratios:
        return "-"
    return f"{statistics.median(ratios):.2f}x ({min(ratios):.2f} to {max(ratios):.2f})"


def measure_cpu(run, floor, rounds, rows):
    floors, games = [], {name: [] for name, _, _ in SCREENS}
    for r in range(rounds):
        floors.append(run.floor_window(floor, 1280, 720, 2.5, 5)["cpu"])
        for name, scene, setup in SCREENS:
            games[name].append(run.game_window(scene, setup, 1280, 720, 2.5, 5)["cpu"])
        print(f"  cpu round {r + 1}: floor {floors[-1]:.0f} %, " +
              ", ".join(f"{n} {v[-1]:.0f} %" for n, v in games.items()), file=sys.stderr)
    for name, _, _ in SCREENS:
        rows.append((f"CPU at 60 fps in a 1280x720 window, {name}", median_range(floors, "{:.0f} %"),
                     median_range(games[name], "{:.0f} %"), ratio_text(games[name], floors)))


def measure_fps(run, floor, rounds, rows):
    floor_cpu, game_cpu, fps, lows = [], [], [], []
    for r in range(rounds):
        floor_cpu.append(run.floor_window(floor, 1920, 1080, 2.5, 5)["cpu"])
        g = run.game_window("GamePlay", DISMISS_OBJECTIVE, 1920, 1080, 2.5, 5)
        game_cpu.append(g["cpu"])
        fps.extend(g["fps"])
        lows.append(min(g["fps"]))
        print(f"  1080p round {r + 1}: floor {floor_cpu[-1]:.0f} %, game {game_cpu[-1]:.0f} % at " +
              " ".join(f"{x:.0f}" for x in g["fps"]) + " fps", file=sys.stderr)
    rows.append(("gameplay in a 1920x1080 window, frames a second (each second)", "60",
                 median_range(fps, "{:.1f}"), f"slowest second {min(lows):.1f}"))
    rows.append(("gameplay in a 1920x1080 window, CPU", median_range(floor_cpu, "{:.0f} %"),
                 median_range(game_cpu, "{:.0f} %"), ratio_text(game_cpu, floor_cpu)))


def measure_start(run, floor, rounds, rows):
    runs = max(5, 2 * rounds + 1)
    floors, menus, plays = [], [], []
    for _ in range(runs):
        floors.append(run.floor_offscreen(floor, 1)[0])
        menus.append(run.game_offscreen("MainMenu", 1, returning=True)[0])
        plays.append(run.game_offscreen("GamePlay", 1, returning=True)[0])
    rows.append(("cold start to the first main-menu frame", median_range(floors, "{:.0f} ms"),
                 median_range(menus, "{:.0f} ms"), ratio_text(menus, floors)))
    rows.append(("cold start to the first gameplay frame", median_range(floors, "{:.0f} ms"),
                 median_range(plays, "{:.0f} ms"), ratio_text(plays, floors)))


def measure_memory(run, floor, rounds, rows):
    floors, sound, silent = [], [], []
    for _ in range(rounds):
        floors.append(run.floor_offscreen(floor, 600)[1])
        sound.append(run.game_offscreen("GamePlay", 600, sound=True)[1])
        silent.append(run.game_offscreen("GamePlay", 600, sound=False)[1])
    extra = [g - f for g, f in zip(sound, floors)]
    rows.append(("peak memory offscreen, gameplay, 600 frames, with a sound device",
                 median_range(floors, "{:.0f} MiB"), median_range(sound, "{:.0f} MiB"),
                 "+" + median_range(extra, "{:.0f} MiB")))
    rows.append(("the same with no sound device", median_range(floors, "{:.0f} MiB"),
                 median_range(silent, "{:.0f} MiB"),
                 "+" + median_range([g - f for g, f in zip(silent, floors)], "{:.0f} MiB")))


def measure_autoplay(args, rounds, rows):
    bench = Path(args.build) / "bench" / "bench_autoplay"
    if not os.access(bench, os.X_OK):
        rows.append(("forty-level autoplay over the game's frames alone", "-", "not built (make bench)", "-"))
        return
    out = subprocess.run([str(bench), "--benchmark_filter=BM_AutoplayAllLevels",
                          f"--benchmark_repetitions={rounds}", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    ratios = [b["bot_over_frames"] for b in runs if "bot_over_frames" in b]
    frames = [b["frames_s"] for b in runs if "frames_s" in b]
    walls = [b["real_time"] for b in runs]
    if not ratios:
        rows.append(("forty-level autoplay over the game's frames alone", "-", "no bot_over_frames counter", "-"))
        return
    rows.append(("forty-level autoplay (headless) over the game's frames alone",
                 median_range(frames, "{:.1f} s"), median_range(walls, "{:.1f} s"),
                 f"{statistics.median(ratios):.2f}x ({min(ratios):.2f} to {max(ratios):.2f})"))


def start_display(args):
    if os.environ.get("DISPLAY"):
        return None
    if not shutil.which("Xvfb"):
        fail("no $DISPLAY and no Xvfb to make one")
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1080x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    if xvfb.poll() is not None:
        fail(f"Xvfb {args.display} did not start (a display of that number may be in use)")
    os.environ["DISPLAY"] = args.display
    return xvfb


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3, help="measurements of each figure (default 3)")
    parser.add_argument("--only", default="cpu,fps,start,memory,autoplay",
                        help="comma-separated parts: cpu, fps, start, memory, autoplay")
    parser.add_argument("--build", default=str(REPO / "build"), help="the game's build folder")
    parser.add_argument("--sniper", help="the game to measure (default: the build folder's)")
    parser.add_argument("--assets", help="the game's assets folder (default: its own), to set one content against another")
    parser.add_argument("--floor-src", help="the driver floor's folder (holding floor.c)")
    parser.add_argument("--display", default=":95", help="the Xvfb display made when $DISPLAY is not set")
    args = parser.parse_args()
    parts = set(args.only.split(","))
    unknown = parts - {"cpu", "fps", "start", "memory", "autoplay"}
    if unknown:
        fail("--only: unknown parts " + ", ".join(sorted(unknown)))
    if args.rounds < 1:
        fail("--rounds: at least 1")

    scratch = Path(tempfile.mkdtemp(prefix="sniper-costs-"))
    xvfb = None
    try:
        floor = build_floor(floor_source(args.floor_src), Path(args.build) / "driver-floor")
        run = Runner(args, scratch)
        load_before = load_average()
        rows = []
        if parts & {"cpu", "fps"}:
            xvfb = start_display(args)
        if "cpu" in parts:
            measure_cpu(run, floor, args.rounds, rows)
        if "fps" in parts:
            measure_fps(run, floor, args.rounds, rows)
        if "start" in parts:
            measure_start(run, floor, args.rounds, rows)
        if "memory" in parts:
            measure_memory(run, floor, args.rounds, rows)
        if "autoplay" in parts:
            measure_autoplay(args, args.rounds, rows)
        print(f"{run.sniper}: load average {load_before:.1f} before, {load_average():.1f} after; "
              f"{os.cpu_count()} cores; {args.rounds} rounds; median (range)")
        print()
        print("| what | the floor | the game | ratio |")
        print("|---|---|---|---|")
        for row in rows:
            print("| " + " | ".join(row) + " |")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
