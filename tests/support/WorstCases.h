#pragma once
// Small files that cost the most a reader can be asked for: each is a valid (or nearly
// valid) picture whose size on disk says nothing of the work and memory it asks for. The
// limits benchmark runs them at the program's limits, the tests at the limits and below,
// and the fuzz targets start from them.

#include <QByteArray>

namespace worstcase {

// A GIF89a file of `images` images of width x height pixels, each one colour, coded as
// the longest strings the LZW table can hold: a few bytes per thousand pixels.
QByteArray LzwBombGif(int width, int height, int images);

// A GIF89a file whose first image is side x side pixels of one colour, followed by
// `frames` images of 1 x 1 pixel with disposal method 1: each of them is composed onto
// the whole first picture when the file's frames are imported.
QByteArray TinyFrameGif(int side, int frames);

// A GIF89a file of a screen of screenSide x screenSide pixels and `images` one-colour images
// of width x height pixels at its origin with disposal method 1, coded as LzwBombGif's: each
// is decoded whole though only the screen's part of it shows.
QByteArray LargeImagesOnSmallScreenGif(int screenSide, int width, int height, int images);

// A GIF89a file of `images` images of side x side pixels, each one colour coded as
// LzwBombGif's (a code stream that never clears its table), each given back to the
// background (disposal method 2), so that each is a frame of the whole picture.
QByteArray NeverClearingGif(int side, int images);

// A GIF89a file of a width x height screen, a first image of 1 x 1 pixel and `images`
// images that declare the whole screen (interlaced or not) but whose code streams hold
// nothing but a clear and an end code: a few bytes each.
QByteArray EmptyImagesGif(int width, int height, int images, bool interlaced);

// A GIF89a file whose first image is side x side pixels, interlaced, of one colour, followed
// by `frames` images of the same size, interlaced, with disposal method 1 (left in place),
// whose code streams end after their first pixel: each is decoded and composed whole.
QByteArray TruncatedFramesGif(int side, int frames);

// A placeable Windows metafile of side x side pixels (at the metafile resolution) that
// draws `records` rectangles each covering the whole picture.
QByteArray RectangleMetafile(int side, int records);

// A placeable Windows metafile of side x side pixels holding one POLYPOLYGON record of
// `polygons` polygons of `points` points each, whose edges zig-zag from the picture's top edge
// to its bottom edge.
QByteArray PolyPolygonMetafile(int side, int polygons, int points);

// An enhanced metafile of side x side pixels holding `records` POLYPOLYGON16 records of
// `polygons` polygons of two points each: lines `length` pixels down the picture, side by
// side.
QByteArray TwoPointPolygonsEmf(int side, int records, int polygons, int length);

// A placeable Windows metafile of side x side pixels that makes `brushes` pattern brushes,
// each an RLE bitmap of brushSide x brushSide pixels, keeps them all, and fills the picture
// with each as it is made.
QByteArray PatternBrushMetafile(int side, int brushSide, int brushes);

// A placeable Windows metafile of side x side pixels with `fonts` text records of one
// character on the picture, each in a font that is made for it and deleted after: the first
// 2304 all of different sizes, weights or slants.
QByteArray FontsMetafile(int side, int fonts);

// A placeable Windows metafile of side x side pixels with `records` text records of
// `characters` characters each, in a font `fontPixels` high, each beside the picture on its
// right, off it.
QByteArray OffPictureTextMetafile(int side, int records, int characters, int fontPixels);

// A progressive JPEG of side x side pixels with `scans` DC scans that hold no data: each
// scan is one more pass over the whole picture. Grey, or `components` components at full
// resolution, each with its own coefficients as a colour picture without quartered colour.
QByteArray EmptyScansJpeg(int side, int scans, int components = 1);

// A PNG file of width x height pixels of one colour, RGBA of 16 bits a sample (eight bytes a
// pixel), interlaced: seven passes over the picture in a file of some kilobytes.
QByteArray InterlacedPng16(int width, int height);

} // namespace worstcase
