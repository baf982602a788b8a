#pragma once
// The arithmetic of a layout view's zoom: the zoom steps, the largest zoom a page allows,
// the scroll sizes at a zoom and the clamping and snapping of a scroll position.

#include "objects/ObjUtil.h"
#include "platform/Geometry.h"

#include <vector>

// The zoom list of a layout view in per cent, ascending.
using ZoomList = std::vector<int>;

// 10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600, 1000.
const ZoomList& DefaultZoomList();

// The first entry; 100 when the list has fewer than two entries.
int MinZoomOf(const ZoomList& list);
// The last entry (100 with fewer than two), lowered so that the zoomed page stays within
// 32768 device pixels: 3276800 / the larger page side, rounded down to a multiple of 25,
// 50 or 100 by its size.
int MaxZoomOf(const ZoomList& list, platform::Size pageSize);
// The entry after the first entry not below z (the last entry at most).
int NextZoomOf(const ZoomList& list, int z);
// The entry before the last entry not above z (the first entry at least).
int PrevZoomOf(const ZoomList& list, int z);

// The zoom that scales the current zoom by the factor, in steps of 5, kept within the
// limits.
int ZoomForFactor(double factor, int zoom, int minZoom, int maxZoom);

struct ScrollSizes {
    platform::Size total; // the zoomed page
    platform::Size page;  // one page of the scroll bars
    platform::Size line;  // one line of the scroll bars
};
// The scroll sizes of a page of cx by cy pixels at the zoom: the zoomed page; half the
// client area snapped to the grid, zoomed; the grid step, zoomed.
ScrollSizes PageScrollSizes(platform::Size page, int zoom, platform::Size client,
                            platform::Size grid);

// One axis of the scroll position after a zoom change: kept within the scroll range and,
// at zooms that are multiples of 50, snapped to the zoomed grid step.
int ClampScrollAxis(int position, int clientExtent, int totalExtent, int zoom, int gridStep);
