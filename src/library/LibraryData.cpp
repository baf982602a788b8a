/*
 * Turns page objects into a library item and carries it to the active library. MakeLibraryData
 * draws the icon through DrawObjectsIcon, builds a temporary item and lets that item write itself
 * to the data source. AskActiveLibrary can then send such a source along with its update request.
 */
#include "library/LibraryData.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "platform/CommandRouter.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kIconMargin = 15;
// The objects are drawn at most this many pixels square before they are stretched to the
// icon: a huge object must not make a huge picture.
constexpr int kMaxDrawingSide = 1024;

} // namespace

void DrawObjectsIcon(const clsObjArray& objects, QImage* colour, QImage* mask, int size) {
    // The objects' bounds, a line's flat rectangle included.
    platform::Rect bounds;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const platform::Rect r = objects[i]->GetBoundRect(false);
        // The first rectangle replaces the default one, so the hull covers the objects alone.
        bounds = i == 0 ? r : platform::Rect::Hull(bounds, r);
    }
    if (const clsLumenView* view = GetActivePageView()) {
        bounds.OffsetRect(view->GetCanvasOrigin());
    }
    const int width = bounds.Width();
    const int height = bounds.Height();
    const int longer = std::max(width, height);
    // Bounds of 100 by 40 give a side of 130 at scale 1. Bounds 3000 wide give 3030, drawn on 1024
    // pixels at a scale of about 0.34.
    const int side = longer + 2 * kIconMargin;
    const int drawn = std::min(side, kMaxDrawingSide);
    const qreal scale = qreal(drawn) / side;
    const auto draw = [&](const QColor& ground) {
        QImage image(drawn, drawn, QImage::Format_RGB32);
        image.fill(ground);
        QPainter dc(&image);
        dc.scale(scale, scale);
        // Set after the scale, so this shift counts in unscaled units. For bounds of 100 by 40 it
        // leaves 15 free at the left and 15 + 30 = 45 at the top.
        dc.translate(kIconMargin + (longer - width) / 2 - bounds.left,
                     kIconMargin + (longer - height) / 2 - bounds.top);
        for (clsLumenObj* object : objects) {
            object->Draw(dc);
        }
        return image;
    };
    const QImage onWhite = draw(Qt::white);
    const QImage onBlack = draw(Qt::black);
    // Where an object drew, both drawings agree: that is the opaque part.
    QImage bits(drawn, drawn, QImage::Format_RGB32);
    for (int y = 0; y < drawn; ++y) {
        const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        const auto* black = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(bits.scanLine(y));
        for (int x = 0; x < drawn; ++x) {
            // A pixel that blends with its ground, such as a smoothed edge, differs between the
            // drawings and turns white.
            out[x] = white[x] == black[x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    *colour = onWhite.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *mask = bits.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool MakeLibraryData(QMimeData& source, const clsObjArray& objects, uint32_t format,
                     const QByteArray& data) {
    // Must come before objects[0] is read for the name.
    if (objects.IsEmpty()) {
        return false;
    }
    clsCatalogObj item;
    item.AddFormatBlock(format, data);
    item.SetName(objects[0]->GetName());
    QImage colour;
    QImage mask;
    DrawObjectsIcon(objects, &colour, &mask, 32);
    item.SetIconBitmaps(colour, mask);
    item.CacheAsLibraryObject(source);
    return true;
}

int AskActiveLibrary(const platform::CommandRouter& router, const QMimeData* data) {
    platform::CommandUpdate request;
    request.id = cmd::kLibraryPaste;
    request.index = clsCatalogWnd::kLibraryQuery;
    request.maxIndex = 0;
    request.dataSource = data;
    // The index field carries the question out and the answer back.
    return router.Query(request).index;
}
