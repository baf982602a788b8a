#include "app/Page.h"

#include "app/AnimationHost.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/PageView.h"
#include "app/ScopedAppFlag.h"
#include "app/gif/KColorReduction.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "layout/PageBackground.h"
#include "objects/BitmapObj.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "platform/Archive.h"

#include <QPainter>
#include <algorithm>

QUILLARET_IMPLEMENT_SERIAL(clsPage, clsLumenDoc, 0);

namespace {

// The animation size of the options, at least one pixel each way.
platform::Size AnimationSize() {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    return {std::max(options.PageSizeX, 1), std::max(options.PageSizeY, 1)};
}

} // namespace

platform::Rect FitThumbnailRect(platform::Size animation) {
    const int64_t w = std::max(animation.cx, 1), h = std::max(animation.cy, 1);
    const int64_t tw = clsPage::kThumbnailWidth, th = clsPage::kThumbnailHeight;
    // The smaller scale, compared without rounding: tw / w <= th / h.
    int64_t width = tw, height = th;
    if (tw * h <= th * w) {
        height = h * tw / w;
    } else {
        width = w * th / h;
    }
    const int top = int((th - height) / 2);
    return platform::Rect(0, top, int(width), top + int(height));
}

clsPage::clsPage() {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    m_transitionEffect = options.PageEffect;
    m_transitionSpeed = options.PageSpeed;
    m_transitionDelay = options.PageDelayTime;
}

clsPage::~clsPage() {
    Thumbnails().Remove(this);
    PreviewPictures().Remove(this);
}

PictureCache& clsPage::Thumbnails() {
    // Never destroyed: frames and images may outlive the statics.
    static auto* cache = new PictureCache(256 * kThumbnailBytes);
    return *cache;
}

PictureCache& clsPage::PreviewPictures() {
    // A preview of frames beyond this converts each frame once per showing, not per paint.
    // Never destroyed: frames and images may outlive the statics.
    static auto* cache = new PictureCache(int64_t{128} << 20);
    return *cache;
}

std::unique_ptr<clsPage> clsPage::CreatePageForDocument(clsOrvex* owner) {
    auto page = std::make_unique<clsPage>();
    page->m_owner = owner;
    return page;
}

void clsPage::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        clsLumenDoc::Serialize(ar);
        ar.WriteString(m_name);
        return;
    }
    clsLumenDoc::Serialize(ar);
    m_name = ar.ReadString();
}

bool clsPage::SetOwner(clsOrvex* owner) {
    m_owner = owner;
    return true;
}

bool clsPage::ShowsBackgroundPage() const {
    return !m_owner || &m_owner->Background() != this;
}

QImage clsPage::GetThumbnail() const {
    if (QImage thumbnail = Thumbnails().Find(this); !thumbnail.isNull()) {
        return thumbnail;
    }
    QImage white(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

QImage clsPage::RenderPage(bool forExport) {
    clsLumenView* view = GetActivePageView();
    const platform::Size size = AnimationSize();
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const platform::Rect canvas(platform::Point(), size);
    const clsPageView::PictureRendering atPageOrigin;
    {
        const ScopedAppFlag flag(&clsOrvexApp::m_renderingToBitmap);
        if (forExport) {
            // The page decoration: the transparent colour's fill while a GIF is written.
            view->DrawGridMarks(painter, this);
        } else if (!ShowsBackgroundPage()) {
            // The background frame alone: its colour under its objects.
            view->FillFrameBackground(painter, this);
        }
    }
    // While the preview plays its frames are captured as it shows them.
    const ScopedAppFlag flag(&clsOrvexApp::m_renderingToBitmap, !forExport || !IsPreviewPlaying());
    view->PaintPage(painter, canvas, this);
    return picture;
}

QImage clsPage::ShownThumbnail() {
    if (!Thumbnails().Contains(this)) {
        RenderThumbnail();
    }
    return GetThumbnail();
}

bool clsPage::RenderThumbnail() {
    if (!GetActivePageView() || !GetBackgroundPage()) {
        return false;
    }
    const QImage picture = RenderPage(false);
    QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(kThumbnailGrey);
    {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(FitThumbnailRect(AnimationSize()).ToQRect(), picture);
    }
    Thumbnails().Put(this, std::move(thumbnail));
    return true;
}

void clsPage::DrawThumbnail() {
    if (m_owner && m_owner->IsImportingFrames()) {
        // The frame list is refilled once the import ends; the thumbnail is drawn when its
        // cell is shown then.
        Thumbnails().Remove(this);
        return;
    }
    if (!RenderThumbnail() || !m_owner) {
        return;
    }
    const int index = m_owner->FindFrame(this);
    FrameNavigator* navigator = AnimationHost::Get().GetVisibleFrameNavigator();
    if (index >= 0 && navigator) {
        navigator->InvalidateCell(index);
    }
}

void clsPage::CapturePageRaster() {
    const QImage picture = RenderExportPicture();
    if (picture.isNull()) {
        return;
    }
    // The transparent colour keeps an entry of its own, so the GIF's transparent pixels are
    // exactly those of that colour.
    SetExportRaster(
        ReducePictureTo256Colors(picture, ProgramEnvironment::Get().Options().TransColor));
}

void clsPage::SetExportRaster(platform::PackedDib raster) {
    m_exportRaster = std::move(raster);
    PreviewPictures().Remove(this);
}

QImage clsPage::RenderExportPicture() {
    return GetActivePageView() ? RenderPage(true) : QImage();
}

void clsPage::ReleaseDrawnPictures() {
    clsOwnedObjArray& objects = GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (const auto* image = dynamic_cast<const clsBitmapObj*>(objects[i])) {
            clsBitmapObj::DrawnPictures().Remove(image);
        }
    }
}

QImage clsPage::PreviewPicture() {
    QImage picture = PreviewPictures().Find(this);
    if (picture.isNull() && !m_exportRaster.IsNull()) {
        picture = m_exportRaster.ToImage();
        // The pixels the GIF file makes transparent show as the page's transparent
        // background does.
        ShowTransparentAsCheckerboard(picture, ProgramEnvironment::Get().Options().TransColor);
        PreviewPictures().Put(this, picture);
    }
    return picture;
}

void clsPage::LatchObjectsVisible() {
    if (!IsPreviewPlaying()) {
        return;
    }
    clsOwnedObjArray& objects = GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        objects[i]->LatchVisible();
    }
}

std::unique_ptr<clsPage> ClonePage(clsPage* source) {
    if (!source) {
        return nullptr;
    }
    try {
        std::unique_ptr<clsPage> copy = clsPage::CreatePageForDocument(source->m_owner);
        copy->m_name = source->m_name;
        copy->m_transitionEffect = source->m_transitionEffect;
        copy->m_transitionSpeed = source->m_transitionSpeed;
        copy->m_transitionPending = source->m_transitionPending;
        copy->m_transitionDelay = source->m_transitionDelay;
        copy->GetRootSlot() = source->GetRootObject()->CloneRoot();
        clsOwnedObjArray& objects = source->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            if (objects[i]) {
                copy->GetObjects().Add(objects[i]->Clone());
            }
        }
        // A frame's copy shows what the frame shows. The background frame's thumbnail is the
        // background alone, while its copy is a frame drawn over the background: that copy
        // is drawn afresh.
        if (source->ShowsBackgroundPage() && clsPage::Thumbnails().Contains(source)) {
            clsPage::Thumbnails().Put(copy.get(), source->GetThumbnail());
        }
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
