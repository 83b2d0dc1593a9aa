#!/usr/bin/env python3
"""The sound's figures, measured on this machine from what OpenAL writes to a wave file:

  - memory: peak memory (max RSS) of 600 offscreen frames of gameplay with a sound device (OpenAL's
    wave writer into /dev/null) and with none, against the driver floor in the same rounds;
  - clipping: a shot over the music, recorded, and the same with the music at full volume: the
    peak and the number of samples at or past full scale;
  - ambience: each scenery set's ambience recorded in one of its levels, with the music's own
    level in play beside it: RMS and peak, in dBFS.

    scripts/sound_figures.py [--only memory,clipping,ambience] [--rounds 3] [--game BUILD/app/sniper]
                             [--before OTHER/sniper] [--floor DIR/floor]

--before adds the same memory and clipping runs of another build (an older one, say) beside the
game's. The floor is built from ../shared/tools/driver-floor when --floor is not given. Runs use a
scratch data directory, never the player's.
"""

import argparse
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCRATCH = Path(tempfile.mkdtemp(prefix="sniper-sound-"))


def conf(name, text):
    path = SCRATCH / name
    path.write_text(text)
    return path


def sound_env(wave_file):
    return dict(os.environ, ALSOFT_CONF=str(conf(
        Path(wave_file).name + ".conf",
        f"[general]\ndrivers = wave\nsample-type = float32\n[wave]\nfile = {wave_file}\n")))


SILENT_ENV = None


def silent_env():
    global SILENT_ENV
    if SILENT_ENV is None:
        SILENT_ENV = dict(os.environ, ALSOFT_CONF=str(conf("none.conf", "[general]\ndrivers = none\n")))
    return SILENT_ENV


def max_rss_mib(cmd, env):
    out = subprocess.run(["/usr/bin/time", "-f", "MAXRSS %M"] + cmd, env=env, capture_output=True, text=True)
    m = re.search(r"MAXRSS (\d+)", out.stderr)
    if not m:
        sys.exit(f"no memory figure from {' '.join(cmd)}:\n{out.stderr[-2000:]}")
    return int(m.group(1)) / 1024


def game_cmd(game, *args):
    return [str(game), "--offscreen", "--data-dir", str(SCRATCH / "data")] + list(args)


def read_wave(path):
    """Interleaved samples (full scale 1) and the channel count of a 16-bit or float wave file."""
    data = Path(path).read_bytes()
    at, fmt, channels, bits, samples = 12, 0, 0, 0, []
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = at + 8
        if chunk == b"fmt ":
            fmt, channels, _, _, _, bits = struct.unpack_from("<HHIIHH", data, body)
            if fmt == 0xFFFE:
                fmt = struct.unpack_from("<H", data, body + 24)[0]
        elif chunk == b"data":
            size = min(size, len(data) - body)  # written while playing: the header may not know
            raw = data[body:body + size - size % (bits // 8)]
            if fmt == 3 and bits == 32:
                samples = list(struct.unpack(f"<{len(raw) // 4}f", raw))
            elif fmt == 1 and bits == 16:
                samples = [v / 32768 for v in struct.unpack(f"<{len(raw) // 2}h", raw)]
        at = body + size + (size & 1)
    return samples, channels


def db(x):
    import math
    return 20 * math.log10(x) if x > 0 else float("-inf")


def levels(samples, channels, start_s=0.0, rate=44100):
    s = samples[int(start_s * rate) * channels:]
    if not s:
        return float("-inf"), float("-inf")
    rms = (sum(v * v for v in s) / len(s)) ** 0.5
    return db(rms), db(max(abs(v) for v in s))


def median_range(values, unit):
    return f"{statistics.median(values):.1f} {unit} ({min(values):.1f} to {max(values):.1f})"


def measure_memory(games, floor, rounds):
    print("== peak memory, 600 offscreen frames of gameplay (level 1)")
    print(f"   load: {os.getloadavg()[0]:.1f}")
    floors, runs = [], {name: {"device": [], "none": []} for name in games}
    for _ in range(rounds):
        floors.append(max_rss_mib([str(floor), "600"], silent_env()))
        for name, game in games.items():
            cmd = game_cmd(game, "--scene", "GamePlay", "--frames", "600")
            runs[name]["device"].append(max_rss_mib(cmd, sound_env("/dev/null")))
            runs[name]["none"].append(max_rss_mib(cmd, silent_env()))
    f = statistics.median(floors)
    print(f"   floor: {median_range(floors, 'MiB')}")
    for name, r in runs.items():
        for kind in ("device", "none"):
            ratio = [v / fl for v, fl in zip(r[kind], floors)]
            extra = [v - fl for v, fl in zip(r[kind], floors)]
            print(f"   {name}, {'with a sound device' if kind == 'device' else 'no sound device'}: "
                  f"{median_range(r[kind], 'MiB')}, {statistics.median(ratio):.2f}x the floor "
                  f"({min(ratio):.2f} to {max(ratio):.2f}), floor + {statistics.median(extra):.1f} MiB")
        sound = [d - n for d, n in zip(r["device"], r["none"])]
        print(f"   {name}: the sound device's share {median_range(sound, 'MiB')}")
    return f


def record(game, name, script):
    wave = SCRATCH / f"{name}.wav"
    subprocess.run(game_cmd(game, "--scene", "MainMenu", "-c", script), env=sound_env(wave),
                   capture_output=True, text=True, timeout=300)
    return read_wave(wave)


SHOT = "wait 1.5; load GamePlay; wait 1; call Gun[0].Shoot; wait 3; quit"
LOUD_SHOT = ("wait 1.5; load GamePlay; wait 0.5; set BgMusic:AudioSource.volume 1; wait 0.5; "
             "call Gun[0].Shoot; wait 3; quit")


def measure_clipping(games):
    print("== a shot over the music, from the menu into level 1 (OpenAL's wave output, float)")
    for name, game in games.items():
        for what, script in (("music as in play (0.15)", SHOT), ("music at full volume", LOUD_SHOT)):
            samples, ch = record(game, f"{name}-shot", script)
            clipped = sum(1 for v in samples if abs(v) >= 1.0)
            rms, peak = levels(samples, max(ch, 1))
            print(f"   {name}, {what}: {len(samples) // max(ch, 1) / 44100:.1f} s, peak {peak:.2f} dBFS, "
                  f"{clipped} samples at or past full scale")


AMBIENCES = ((5, "desert outpost"), (15, "logging camp"), (25, "town at dusk"), (35, "snowfield"))


def measure_ambience(game):
    print("== each scenery set's ambience alone in play (the music silenced; 12 s, the first second left out)")
    for level, place in AMBIENCES:
        samples, ch = record(game, f"ambience-{level}",
                             f"set GameConstants.activeLevel {level}; load GamePlay; "
                             "set BgMusic:AudioSource.volume 0; wait 12; quit")
        rms, peak = levels(samples, max(ch, 1), start_s=1.0)
        print(f"   {place} (level {level}): RMS {rms:.1f} dBFS, peak {peak:.1f} dBFS")
    samples, ch = record(game, "music-in-play",
                         'wait 1; load GamePlay; set "Scenery/Set 1/Ambience:AudioSource.volume" 0; wait 12; quit')
    rms, peak = levels(samples, max(ch, 1), start_s=2.0)
    print(f"   the music alone in play, for comparison (level 1, its ambience off): RMS {rms:.1f} dBFS, "
          f"peak {peak:.1f} dBFS")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--only", default="memory,clipping,ambience")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--game", default=str(ROOT / "build" / "app" / "sniper"))
    p.add_argument("--before", help="another build of the game to measure beside it")
    p.add_argument("--floor", help="the driver floor program (built from ../shared/tools/driver-floor if not given)")
    a = p.parse_args()
    parts = set(a.only.split(","))
    games = {"game": a.game}
    if a.before:
        games["before"] = a.before
    if "memory" in parts:
        floor = a.floor
        if not floor:
            src = ROOT.parent.parent / "shared" / "tools" / "driver-floor"
            if not src.is_dir():
                src = ROOT.parent / "shared" / "tools" / "driver-floor"
            dst = SCRATCH / "floor"
            subprocess.run(["cp", "-r", str(src), str(dst)], check=True)
            subprocess.run(["bash", str(dst / "build.sh")], check=True, capture_output=True)
            floor = dst / "floor"
        measure_memory(games, floor, a.rounds)
    if "clipping" in parts:
        measure_clipping(games)
    if "ambience" in parts:
        measure_ambience(a.game)


if __name__ == "__main__":
    main()
