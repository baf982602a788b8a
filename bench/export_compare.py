#!/usr/bin/python3
"""Exports the same PNG frames to an animated GIF with the program's own reduction and
writer (bench/tools/gif-export) and with Pillow, ImageMagick and ffmpeg, and prints the
seconds each took and their ratios to ours.

    bench/export_compare.py GIF_EXPORT [FRAMES_DIR]

GIF_EXPORT is the built gif-export program (make bench: build/bench/bench/gif-export).
Without FRAMES_DIR, 100 photograph-like 640x480 frames are made in a temporary folder.
Every tool reduces each frame to at most 236 colours of its own palette and reads the
PNG files itself; each GIF is checked with gifsicle to hold every frame. Needs python3-pil,
imagemagick, ffmpeg and gifsicle (scripts/install-deps --bench).

The rows "command" and "command-1" are Save as GIF as the program runs it (gif-save beside
GIF_EXPORT): an animation of one image object a frame, made of the same frames and opened
from its .qlr file, rendered by the frame view, reduced and written by the program on every
processor, and on one thread. Their seconds are those of Save as GIF alone (the PNG files
were read when the animation was made); both files must be the same bytes. For both, the
processor time a frame is printed for the program's own thread (rendering, events, writing)
and for the other threads (reduction and encoding). Then Pillow and the command run in turns,
ROUNDS pairs, and the median of the pairs' ratios is printed: the machine's speed can change
between one run and the next, and a pair's two runs see nearly the same machine.
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageDraw, ImageFilter

WIDTH, HEIGHT, FRAMES = 640, 480, 100
# Pairs of Pillow and the command run in turns for the ratio between them.
ROUNDS = 5
# ImageMagick's own program (a "convert" earlier on the PATH may be another tool's).
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def make_frames(folder):
    """Smooth gradients, soft moving blobs and grain, like a short video clip."""
    red = Image.linear_gradient("L").resize((WIDTH, HEIGHT))
    green = Image.radial_gradient("L").resize((WIDTH, HEIGHT))
    blue = red.rotate(90, expand=False).resize((WIDTH, HEIGHT))
    base = Image.merge("RGB", (red, green, blue))
    paths = []
    for i in range(FRAMES):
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


def timed(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def pillow(paths, out):
    frames = []
    for path in paths:
        with Image.open(path) as image:
            frames.append(image.convert("RGB").quantize(
                236, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE))
    frames[0].save(out, save_all=True, append_images=frames[1:], duration=100, loop=0)


def frame_count(path):
    info = subprocess.run(["gifsicle", "--info", path], check=True, capture_output=True,
                          text=True).stdout
    return int(info.split(" images")[0].split()[-1])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        if len(sys.argv) > 2:
            paths = sorted(glob.glob(os.path.join(sys.argv[2], "*.png")))
        else:
            paths = make_frames(work)
        pattern = os.path.join(os.path.dirname(paths[0]), "frame%03d.png")
        threads = str(os.cpu_count() or 1)
        outputs = {name: os.path.join(work, name + ".gif") for name in
                   ("ours", "ours-threads", "pillow", "imagemagick", "ffmpeg")}
        runs = {
            "ours": lambda: subprocess.run([tool, outputs["ours"], *paths], check=True,
                                           stdout=subprocess.DEVNULL),
            "ours-threads": lambda: subprocess.run(
                [tool, "--threads", threads, outputs["ours-threads"], *paths], check=True,
                stdout=subprocess.DEVNULL),
            "pillow": lambda: pillow(paths, outputs["pillow"]),
            "imagemagick": lambda: subprocess.run(
                [CONVERT, "-delay", "10", "-loop", "0", *paths, "-colors", "236",
                 outputs["imagemagick"]], check=True),
            "ffmpeg": lambda: subprocess.run(
                ["ffmpeg", "-v", "error", "-y", "-framerate", "10", "-i", pattern, "-vf",
                 "split[a][b];[a]palettegen=max_colors=236:stats_mode=single[p];"
                 "[b][p]paletteuse=new=1:dither=none", outputs["ffmpeg"]], check=True),
        }
        seconds = {name: timed(run) for name, run in runs.items()}
        # Save as GIF through the program: the animation is made once, then opened and
        # exported; the program times the export itself.
        save = os.path.join(os.path.dirname(tool), "gif-save")
        document = os.path.join(work, "frames.qlr")
        subprocess.run([save, document, os.path.join(work, "made.gif"), *paths], check=True,
                       stdout=subprocess.DEVNULL)
        processor = {}

        def save_as_gif(name, threads_arg):
            outputs[name] = os.path.join(work, name + ".gif")
            lines = subprocess.run(
                [save, "--threads", threads_arg, document, outputs[name]], check=True,
                capture_output=True, text=True).stdout.splitlines()
            processor[name] = lines[-2]
            return float(lines[-1])

        for name, threads_arg in (("command", threads), ("command-1", "1")):
            seconds[name] = save_as_gif(name, threads_arg)
        # Pillow and the command in turns: the two of a pair run at nearly the same time, so
        # a change in the machine's speed between runs touches both.
        pairs = [(timed(runs["pillow"]), save_as_gif("command", threads)) for _ in range(ROUNDS)]
        same = open(outputs["ours"], "rb").read() == open(outputs["ours-threads"], "rb").read()
        same_command = (open(outputs["command"], "rb").read() ==
                        open(outputs["command-1"], "rb").read())
        print(f"{len(paths)} frames of {WIDTH}x{HEIGHT}")
        print(f"{'tool':<14}{'seconds':>10}{'ms/frame':>10}{'x ours':>10}{'x ours-threads':>16}"
              f"{'frames':>8}{'bytes':>12}")
        for name, value in seconds.items():
            print(f"{name:<14}{value:>10.3f}{1000 * value / len(paths):>10.1f}"
                  f"{value / seconds['ours']:>10.2f}{value / seconds['ours-threads']:>16.2f}"
                  f"{frame_count(outputs[name]):>8}{os.path.getsize(outputs[name]):>12}")
        for name, line in processor.items():
            own, others = (float(part.split()[-1]) for part in line.split(":")[1].split(","))
            print(f"{name}: processor ms/frame on the program's thread {1000 * own / len(paths):.1f}, "
                  f"on the other threads {1000 * others / len(paths):.1f}")
        print(f"pillow / command: {seconds['pillow'] / seconds['command']:.2f}")
        ratios = sorted(pillow_seconds / command_seconds for pillow_seconds, command_seconds in pairs)
        print(f"pillow / command in {ROUNDS} pairs run in turns:",
              " ".join(f"{p:.3f}/{c:.3f}" for p, c in pairs))
        print(f"pillow / command, median of the pairs: {ratios[len(ratios) // 2]:.2f} "
              f"(from {ratios[0]:.2f} to {ratios[-1]:.2f})")
        print("threaded file equals one thread's:", "yes" if same else "NO")
        print("command's file equals one thread's:", "yes" if same_command else "NO")
        if not same or not same_command:
            sys.exit(1)


if __name__ == "__main__":
    main()
