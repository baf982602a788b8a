#!/usr/bin/python3
"""Times Pillow's fast octree quantisation to 236 colours of each picture file given.

Prints one line per file: the file name and the median seconds of one quantize call.
"""
import statistics
import sys
import time

from PIL import Image


def median_seconds(image, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        image.quantize(236, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    repeats = 30
    for path in sys.argv[1:]:
        image = Image.open(path).convert("RGB")
        image.load()
        print(f"{path}\t{median_seconds(image, repeats):.9f}")


if __name__ == "__main__":
    main()
