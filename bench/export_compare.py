#!/usr/bin/python3
"""Exports the same PNG frames to an animated GIF with the program and with Pillow,
ImageMagick and ffmpeg, and prints each one's processor time and wall time a frame and the
ratios between them.

    bench/export_compare.py GIF_EXPORT [FRAMES_DIR]

GIF_EXPORT is the built gif-export program (make bench: build/bench/bench/gif-export); gif-save
is taken from the same folder. Without FRAMES_DIR two sets of 640x480 frames are made in a
temporary folder: 100 photograph-like frames (gradients, moving blobs and grain) and a
300-frame screen recording (a desktop with windows, text being typed, a scrolling list and
a moving pointer). Every tool reduces each frame to at most 236 colours of its own palette
without dithering and reads the PNG files itself; each GIF is checked with gifsicle to hold
every frame. Needs python3-pil, imagemagick, ffmpeg and gifsicle (scripts/install-deps
--bench).

The tools:
- "codec" and "codec-threads": gif-export, the program's picture reader, colour reduction and
  GIF writer on one thread and on every processor;
- "pillow": Pillow in this process (FASTOCTREE, no dither, PNG decoding and GIF writing
  included);
- "imagemagick" and "ffmpeg" (per-frame palettegen, no dither), photograph-like frames only;
- "save-as-gif" and "save-as-gif-1": Save as GIF as the program runs it (gif-save): an
  animation of one image object a frame, made of the same frames and opened from its .qlr
  file, rendered by the frame view, reduced and written on every processor and on one thread.
  Their times are those of Save as GIF alone (the PNG files were read when the animation was
  made).

Every tool runs once untimed first, so that none pays for loading its program, libraries and
the frames into memory in the times compared. Processor time is user and system time: for
the program's tools as they measure it around the export, for Pillow that of this process
around its run, for the others that of their process. Then the tools run in turns, ROUNDS
rounds, and the median of each round's ratios is printed: the machine's speed can change
between one run and the next, and the runs of a round see nearly the same machine.
- per processor: the program on one thread (codec, save-as-gif-1) over Pillow, both in
  processor time (below 1 is less processor time than Pillow's);
- wall clock: Pillow over the program on every processor (codec-threads, save-as-gif), in
  seconds (above 1 is faster than Pillow).
The files of one thread and of every processor must be the same bytes.
"""
import glob
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageDraw, ImageFilter

WIDTH, HEIGHT = 640, 480
PHOTO_FRAMES, RECORDING_FRAMES = 100, 300
ROUNDS = 5
# The environment of the programs run: without Qt's notes on the offscreen platform (set in
# main, with a runtime folder inside the temporary one).
QUIET = None
# ImageMagick's own program (a "convert" earlier on the PATH may be another tool's).
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def make_photo_frames(folder):
    """Smooth gradients, soft moving blobs and grain, like a short video clip."""
    red = Image.linear_gradient("L").resize((WIDTH, HEIGHT))
    green = Image.radial_gradient("L").resize((WIDTH, HEIGHT))
    blue = red.rotate(90, expand=False).resize((WIDTH, HEIGHT))
    base = Image.merge("RGB", (red, green, blue))
    paths = []
    for i in range(PHOTO_FRAMES):
        frame = base.copy()
        draw = ImageDraw.Draw(frame)
        x = 40 + (i * 5) % (WIDTH - 200)
        draw.ellipse((x, 120, x + 160, 280), fill=(230, 180 - i, 60 + i))
        draw.ellipse((WIDTH - x - 120, 260, WIDTH - x, 420), fill=(40, 90 + i, 200))
        frame = frame.filter(ImageFilter.GaussianBlur(6))
        grain = Image.effect_noise((WIDTH, HEIGHT), 10).convert("RGB")
        frame = ImageChops.add(frame, grain, scale=1.0, offset=-128)
        path = os.path.join(folder, f"frame{i:03d}.png")
        frame.save(path)
        paths.append(path)
    return paths


def make_recording_frames(folder):
    """A desktop as a screen recorder sees it: a wallpaper gradient, an editor window whose
    text is typed line by line, a list that scrolls, a dialog that opens, and the pointer."""
    wallpaper = Image.linear_gradient("L").resize((WIDTH, HEIGHT))
    desktop = Image.merge("RGB", (wallpaper.point(lambda v: 30 + v // 4),
                                  wallpaper.point(lambda v: 70 + v // 3),
                                  wallpaper.point(lambda v: 120 + v // 3)))
    words = ("the quick brown fox jumps over a lazy dog while frames are saved as gif "
             "and every colour is reduced").split()
    paths = []
    for i in range(RECORDING_FRAMES):
        frame = desktop.copy()
        draw = ImageDraw.Draw(frame)
        # The editor window: title bar, menu, text typed a word a frame.
        draw.rectangle((20, 20, 400, 380), fill=(250, 250, 250), outline=(90, 90, 90))
        draw.rectangle((21, 21, 399, 44), fill=(40, 90, 170))
        draw.text((30, 27), "notes.txt - Editor", fill=(255, 255, 255))
        draw.rectangle((21, 45, 399, 62), fill=(235, 235, 235))
        draw.text((28, 48), "File  Edit  View  Help", fill=(20, 20, 20))
        typed = words * (1 + i // len(words))
        shown = " ".join(typed[:i + 1])
        for line in range(min(18, len(shown) // 48 + 1)):
            draw.text((28, 70 + 16 * line), shown[line * 48:(line + 1) * 48], fill=(10, 10, 10))
        # The list window, scrolling a row every other frame, its selection in colour.
        draw.rectangle((420, 60, 620, 440), fill=(245, 245, 240), outline=(90, 90, 90))
        first = i // 2
        for row in range(22):
            top = 66 + 17 * row
            if (first + row) % 7 == 3:
                draw.rectangle((422, top - 1, 618, top + 14), fill=(60, 120, 210))
            draw.text((428, top), f"item {first + row:04d}  {words[(first + row) % len(words)]}",
                      fill=(0, 0, 0))
        # A dialog with a progress bar for a third of the recording.
        if 100 <= i < 200:
            draw.rectangle((150, 180, 470, 300), fill=(240, 240, 240), outline=(60, 60, 60))
            draw.text((165, 195), f"Saving frame {i - 99} of 100 ...", fill=(0, 0, 0))
            draw.rectangle((165, 240, 455, 260), outline=(60, 60, 60))
            draw.rectangle((166, 241, 166 + int(288 * (i - 99) / 100), 259), fill=(40, 160, 70))
        # The pointer.
        px, py = 60 + (i * 7) % 520, 100 + (i * 3) % 300
        draw.polygon([(px, py), (px, py + 18), (px + 5, py + 13), (px + 12, py + 13)],
                     fill=(255, 255, 255), outline=(0, 0, 0))
        path = os.path.join(folder, f"frame{i:03d}.png")
        frame.save(path)
        paths.append(path)
    return paths


def run_child(arguments):
    """Runs a program; returns its wall seconds, processor seconds and standard output."""
    start = time.perf_counter()
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, text=True, env=QUIET)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{arguments[0]} failed ({process.returncode})")
    return wall, usage.ru_utime + usage.ru_stime, output


def processor_seconds():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def pillow(paths, out):
    start, processor = time.perf_counter(), processor_seconds()
    frames = []
    for path in paths:
        with Image.open(path) as image:
            frames.append(image.convert("RGB").quantize(
                236, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE))
    frames[0].save(out, save_all=True, append_images=frames[1:], duration=100, loop=0)
    return time.perf_counter() - start, processor_seconds() - processor


def program_times(output):
    """The wall and processor seconds a program of bench/tools printed: a line "processor
    seconds: ..." whose last number on each side of a comma is summed, then the seconds."""
    lines = output.splitlines()
    parts = lines[-2].split(":", 1)[1].split(",")
    return float(lines[-1]), sum(float(part.split()[-1]) for part in parts)


def frame_count(path):
    info = subprocess.run(["gifsicle", "--info", path], check=True, capture_output=True,
                          text=True).stdout
    return int(info.split(" images")[0].split()[-1])


class Comparison:
    def __init__(self, work, name, paths, bin_dir, peers):
        self.name = name
        self.paths = paths
        self.frames = len(paths)
        threads = str(os.cpu_count() or 1)
        gif_export = os.path.join(bin_dir, "gif-export")
        gif_save = os.path.join(bin_dir, "gif-save")
        self.out = {}
        document = os.path.join(work, name + ".qlr")

        def path(tool):
            return self.out.setdefault(tool, os.path.join(work, f"{name}-{tool}.gif"))

        def program(arguments):
            return lambda: program_times(run_child(arguments)[2])

        def child(arguments):
            return lambda: run_child(arguments)[:2]

        pattern = os.path.join(os.path.dirname(paths[0]), "frame%03d.png")
        self.tools = {
            "codec": program([gif_export, path("codec"), *paths]),
            "codec-threads": program([gif_export, "--threads", threads, path("codec-threads"),
                                      *paths]),
            "pillow": lambda: pillow(paths, path("pillow")),
            "save-as-gif": program([gif_save, "--threads", threads, document,
                                    path("save-as-gif")]),
            "save-as-gif-1": program([gif_save, "--threads", "1", document,
                                      path("save-as-gif-1")]),
        }
        if peers:
            self.tools["imagemagick"] = child([CONVERT, "-delay", "10", "-loop", "0", *paths,
                                               "-colors", "236", path("imagemagick")])
            self.tools["ffmpeg"] = child(
                ["ffmpeg", "-v", "error", "-y", "-framerate", "10", "-i", pattern, "-vf",
                 "split[a][b];[a]palettegen=max_colors=236:stats_mode=single[p];"
                 "[b][p]paletteuse=new=1:dither=none", path("ffmpeg")])
        # The animation Save as GIF exports, made of the frames.
        run_child([gif_save, document, os.path.join(work, name + "-made.gif"), *paths])

    def run(self):
        for tool in self.tools.values():
            tool()  # untimed: the tool's program, libraries and files are loaded
        self.single = {name: tool() for name, tool in self.tools.items()}
        # Rounds of the program's tools and Pillow in turns (the other peers are slow and
        # compared once).
        turns = ("pillow", "codec", "codec-threads", "save-as-gif", "save-as-gif-1")
        self.rounds = [{name: self.tools[name]() for name in turns} for _ in range(ROUNDS)]

    def report(self):
        n = self.frames
        print(f"\n{self.name}: {n} frames of {WIDTH}x{HEIGHT}, every tool warmed by one untimed run")
        print(f"{'tool':<15}{'wall ms/frame':>14}{'processor ms/frame':>20}{'frames':>8}"
              f"{'bytes':>12}")
        for name, (wall, processor) in self.single.items():
            print(f"{name:<15}{1000 * wall / n:>14.1f}{1000 * processor / n:>20.1f}"
                  f"{frame_count(self.out[name]):>8}{os.path.getsize(self.out[name]):>12}")

        def median(ratio, label):
            values = sorted(ratio(r) for r in self.rounds)
            print(f"  {label:<52}{statistics.median(values):>6.2f}  "
                  f"(rounds {' '.join(f'{v:.2f}' for v in values)})")

        print(f"{ROUNDS} rounds in turns, medians of the rounds' ratios:")
        print(" per processor (ours on one thread / Pillow, processor time; at most 1 is asked):")
        median(lambda r: r["codec"][1] / r["pillow"][1], "codec on one thread / pillow")
        median(lambda r: r["save-as-gif-1"][1] / r["pillow"][1], "save-as-gif on one thread / pillow")
        print(" wall clock (Pillow / ours on every processor, seconds; above 1 is faster):")
        median(lambda r: r["pillow"][0] / r["codec-threads"][0], "pillow / codec-threads")
        median(lambda r: r["pillow"][0] / r["save-as-gif"][0], "pillow / save-as-gif")
        print(" processor ms/frame in the rounds (medians):",
              ", ".join(f"{name} {1000 * statistics.median(r[name][1] for r in self.rounds) / n:.1f}"
                        for name in self.rounds[0]))
        same = [self.same("codec", "codec-threads"), self.same("save-as-gif-1", "save-as-gif")]
        print(" codec's file of every processor equals one thread's:", "yes" if same[0] else "NO")
        print(" Save as GIF's file of every processor equals one thread's:",
              "yes" if same[1] else "NO")
        return all(same)

    def same(self, a, b):
        with open(self.out[a], "rb") as first, open(self.out[b], "rb") as second:
            return first.read() == second.read()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bin_dir = os.path.dirname(os.path.abspath(sys.argv[1]))
    global QUIET
    with tempfile.TemporaryDirectory() as work:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        QUIET = dict(os.environ, QT_LOGGING_RULES="default.warning=false", XDG_RUNTIME_DIR=runtime)
        if len(sys.argv) > 2:
            sets = [("frames", sorted(glob.glob(os.path.join(sys.argv[2], "*.png"))), True)]
        else:
            photo, recording = os.path.join(work, "photo"), os.path.join(work, "recording")
            os.mkdir(photo)
            os.mkdir(recording)
            sets = [("photograph-like", make_photo_frames(photo), True),
                    ("screen recording", make_recording_frames(recording), False)]
        same = True
        for name, paths, peers in sets:
            comparison = Comparison(work, name.replace(" ", "-"), paths, bin_dir, peers)
            comparison.run()
            same = comparison.report() and same
        if not same:
            sys.exit(1)


if __name__ == "__main__":
    main()
