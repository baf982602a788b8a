#!/usr/bin/python3
"""Times Pillow's fast octree quantisation to 236 colours of each picture file given.

Each picture is quantised once untimed first. Prints one line per file: the file name, the
median processor seconds and the median wall seconds of one quantize call.
"""
import statistics
import sys
import time

from PIL import Image


def medians(image, repeats):
    processor, wall = [], []
    for _ in range(repeats + 1):
        start, start_processor = time.perf_counter(), time.process_time()
        image.quantize(236, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        processor.append(time.process_time() - start_processor)
        wall.append(time.perf_counter() - start)
    # The first call warms the code and the picture and is not counted.
    return statistics.median(processor[1:]), statistics.median(wall[1:])


def main():
    repeats = 30
    for path in sys.argv[1:]:
        image = Image.open(path).convert("RGB")
        image.load()
        processor, wall = medians(image, repeats)
        print(f"{path}\t{processor:.9f}\t{wall:.9f}")


if __name__ == "__main__":
    main()
