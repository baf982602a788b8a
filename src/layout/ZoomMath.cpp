/*
 * Picks zoom steps and limits and derives scroll sizes and positions from a zoom in per cent,
 * without keeping any state. A list with fewer than two entries counts as none, and 100 stands in.
 * The searches need an ascending list.
 */
#include "layout/ZoomMath.h"

#include "objects/ObjUtil.h"

#include <algorithm>
#include <cmath>

using platform::MulDiv;
using platform::Point;
using platform::Size;

namespace {

// The zoomed page side may not pass this many device pixels.
constexpr int kMaxZoomedExtent = 32768;
constexpr int kFallbackPageSide = 300;

bool HasSteps(const ZoomList& list) {
    return list.size() >= 2;
}

} // namespace

const ZoomList& DefaultZoomList() {
    static const ZoomList list{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600, 1000};
    return list;
}

int MinZoomOf(const ZoomList& list) {
    return HasSteps(list) ? list.front() : 100;
}

int MaxZoomOf(const ZoomList& list, Size pageSize) {
    const int last = HasSteps(list) ? list.back() : 100;
    int side = std::max(pageSize.cx, pageSize.cy);
    // Avoids dividing by zero for a page without a size.
    if (side <= 0) {
        side = kFallbackPageSide;
    }
    const int limit = kMaxZoomedExtent * 100 / side;
    if (limit >= last) {
        return last;
    }
    // A side of 5000 gives 655, cut to 600; a side of 20000 gives 163, cut to 150.
    const int step = limit < 200 ? 25 : limit < 500 ? 50 : 100;
    return limit / step * step;
}

int NextZoomOf(const ZoomList& list, int z) {
    if (!HasSteps(list)) {
        return 100;
    }
    const auto count = static_cast<int>(list.size());
    int k = 0;
    while (k < count && list[static_cast<size_t>(k)] < z) {
        ++k;
    }
    // In the default list 100 leads to 125, but 110 stops at 125 and leads to 150.
    return list[static_cast<size_t>(std::min(k + 1, count - 1))];
}

int PrevZoomOf(const ZoomList& list, int z) {
    if (!HasSteps(list)) {
        return 100;
    }
    int k = static_cast<int>(list.size()) - 1;
    while (k >= 0 && list[static_cast<size_t>(k)] > z) {
        --k;
    }
    return list[static_cast<size_t>(std::max(k - 1, 0))];
}

int ZoomForFactor(double factor, int zoom, int minZoom, int maxZoom) {
    // Adding 2.5 before cutting to a multiple of 5 rounds to the nearest one: 113 becomes 115.
    int z = NearestInt(factor * zoom + 2.5);
    z -= z % 5;
    if (z <= minZoom) {
        z = minZoom;
    }
    if (z >= maxZoom) {
        z = maxZoom;
    }
    return z;
}

ScrollSizes PageScrollSizes(Size page, int zoom, Size client, Size grid) {
    ScrollSizes sizes;
    sizes.total = {zoom * page.cx / 100, zoom * page.cy / 100};
    int halfX = client.cx / 2;
    int halfY = client.cy / 2;
    SnapToMultiple(&halfX, grid.cx);
    SnapToMultiple(&halfY, grid.cy);
    sizes.page = {halfX * zoom / 100, halfY * zoom / 100};
    sizes.line = {grid.cx * zoom / 100, grid.cy * zoom / 100};
    return sizes;
}

int ClampScrollAxis(int position, int clientExtent, int totalExtent, int zoom, int gridStep) {
    if (clientExtent + position >= totalExtent) {
        position = totalExtent - clientExtent;
    }
    // Must follow the first clamp, which goes negative when the page is smaller than the client
    // area: 500 less 800 gives -300, then 0.
    if (position < 0) {
        position = 0;
    }
    if (zoom % 50 == 0) {
        SnapToMultiple(&position, gridStep * zoom / 100);
    }
    return position;
}
