#include "objects/BitmapObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/WorkProgress.h"
#include "image/PictureFiles.h"
#include "objects/LayoutViewServices.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/SmoothDrawing.h"
#include "objects/properties/PropBitmap.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"
#include "platform/Archive.h"
#include "platform/ByteOrder.h"
#include "platform/StringTable.h"
#include "platform/imagekit/ImageLimits.h"
#include "platform/imagekit/PictureReader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

QUILLARET_IMPLEMENT_SERIAL(clsBitmapObj, clsLumenDrawObj, 0);

using platform::Rect;

namespace {

constexpr unsigned kAnchorsAtSideMiddles = 0xF0;

// A picture loaded from a GIF file.
bool IsGifPicture(const clsExtDib& picture) {
    return picture.GetSourceKind() >= clsExtDib::kindFile &&
           platform::imagekit::FormatFromExtension(picture.GetFileName()) ==
               platform::imagekit::PictureFormat::Gif;
}
constexpr unsigned kNo = 27146, kYes = 27147;

// Opacity is a per cent; a stored or configured value outside 0..100 would leave the
// alpha range when drawn.
int ClampOpacity(int percent) {
    return std::clamp(percent, 0, 100);
}

// Set while Update runs again to apply the aspect ratio: that run does not apply it.
bool g_applyingAspect = false;

// The picture with key pixels cleared (exactly that colour), or at the constant alpha of
// the opacity, for drawing over the page. An RGB32 picture no one else holds is prepared in
// its own pixels: every pixel's alpha is written below, so it only changes its format.
QImage Prepared(QImage image, platform::COLORREF transparent, int opacity) {
    const bool keyed = !platform::IsColorNone(transparent);
    if (!keyed && opacity >= 100 && image.format() == QImage::Format_RGB32) {
        // Opaque already: drawn as it is.
        return image;
    }
    if (image.format() == QImage::Format_RGB32) {
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    } else {
        image.convertTo(QImage::Format_ARGB32);
    }
    const QRgb key = platform::ToQRgb(transparent) & 0xFFFFFF;
    const uint32_t alpha = uint32_t(clsExtDib::OpacityToAlpha(opacity)) << 24;
    // One loop for each case, so that the loop without a key runs on whole vectors.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int width = image.width();
        if (keyed) {
            for (int x = 0; x < width; ++x) {
                const QRgb rgb = line[x] & 0xFFFFFF;
                line[x] = rgb == key ? 0u : rgb | 0xFF000000u;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                line[x] = (line[x] & 0xFFFFFF) | alpha;
            }
        }
    }
    return image;
}

} // namespace

clsBitmapObj::clsBitmapObj() : m_picture(std::make_unique<clsExtDib>()) {
    m_anchors.m_owner = this;
}

clsBitmapObj::~clsBitmapObj() {
    DrawnPictures().Remove(this);
}

PictureCache& clsBitmapObj::DrawnPictures() {
    // Room for the largest picture beside the pictures of a busy frame and the thumbnails
    // being drawn, far less than the pictures of a long animation: a frame that shows a
    // large picture among others draws it without decoding it again.
    // Never destroyed: frames and images may outlive the statics.
    static auto* cache =
        new PictureCache((int64_t{8} << 20) + 4 * platform::imagekit::kMaxImagePixels);
    return *cache;
}

bool clsBitmapObj::ShowStatusHint(const QString& /*text*/) {
    const bool edits = ProgramEnvironment::Get().Options().IsDoubleClickingEdit != 0;
    return clsLumenDrawObj::ShowStatusHint(
        platform::StringTable::Text(edits ? kHintEditImage : kHintSetActions));
}

QString clsBitmapObj::GetTypeName() const {
    return LoadTypeName(kToolId);
}

void clsBitmapObj::SetImageFile(bool pending, const QString& name) {
    m_filePending = pending;
    m_fileName = name;
}

void clsBitmapObj::SetImagePicture(const clsExtDib& picture, const QImage& decoded) {
    m_pendingPicture = std::make_unique<clsExtDib>();
    m_pendingPicture->CopyFrom(&picture);
    m_decoded = decoded;
    m_decodedBytes = picture.GetData();
    m_decodedIsRendering = false;
}

bool clsBitmapObj::HasDecodedPixels() const {
    // The bytes are the very ones given (shared, not compared).
    return !m_decoded.isNull() && m_picture->GetData().isSharedWith(m_decodedBytes);
}

void clsBitmapObj::Serialize(platform::Archive& ar) {
    clsLumenDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteU32(m_transparent);
        ar.WriteI32(m_layout);
        ar.WriteI32(m_keepAspectRatio);
        ar.WriteI32(m_opacity);
        ar.WriteObject(m_picture.get());
        return;
    }
    m_transparent = ar.ReadU32();
    m_layout = ar.ReadI32();
    m_keepAspectRatio = ar.ReadI32();
    if (ar.FileVersion() >= 400) {
        m_opacity = ClampOpacity(ar.ReadI32());
    }
    // A picture with its class record starts with a new-class or a class tag; an
    // untagged one with its kind (0 to 3).
    const QByteArray head = ar.Device()->peek(2);
    const uint16_t tag = head.size() == 2 ? platform::U16(head.constData()) : 0;
    if (tag == 0xFFFF || (tag & 0x8000) != 0) {
        std::unique_ptr<clsExtDib> picture(ar.ReadObjectAs<clsExtDib>());
        if (!picture) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::badClass,
                                         QStringLiteral("an image object without its picture"));
        }
        m_picture = std::move(picture);
    } else {
        m_picture->Serialize(ar);
    }
    if (m_picture->GetHeight() >= 1) {
        m_aspect = float(double(m_picture->GetWidth()) / m_picture->GetHeight());
    }
    m_hasCache = false;
}

void clsBitmapObj::CopyFrom(const clsLumenObj& src) {
    clsLumenDrawObj::CopyFrom(src);
    if (const auto* other = dynamic_cast<const clsBitmapObj*>(&src)) {
        m_picture->CopyFrom(other->m_picture.get());
        m_layout = other->m_layout;
        m_keepAspectRatio = other->m_keepAspectRatio;
        m_aspect = other->m_aspect;
        m_opacity = other->m_opacity;
        m_transparent = other->m_transparent;
        m_hasCache = false;
    }
}

void clsBitmapObj::SetDefaults() {
    m_anchors.SetDefaultAnchors(kAnchorsAtSideMiddles);
    clsLumenDrawObj::SetDefaults();
    ProgramEnvironment& environment = ProgramEnvironment::Get();
    const OrvexOptions& options = environment.Options();
    m_opacity = environment.IsInTransition() || environment.IsImportingFrames()
                    ? 100
                    : ClampOpacity(options.DfltOpacity);
    m_transparent = platform::kColorNone;
    m_keepAspectRatio = options.DfltKeepAspectRatio != 0 ? 1 : 0;
}

bool clsBitmapObj::EditImage() {
    clsExtDib edited;
    edited.CopyFrom(m_picture.get());
    if (!ProgramEnvironment::Get().EditImage(edited)) {
        return false;
    }
    m_picture->CopyFrom(&edited);
    Update(true, 0);
    return true;
}

bool clsBitmapObj::LoadPendingFile() {
    auto picture = std::make_unique<clsExtDib>();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A large picture takes its time: the decoding, then the picture made of it.
    const WorkProgress progress(clsExtDib::ReadingProgressText());
    bool loaded = false;
    if (clsExtDib::IsOwnPictureType(m_fileName)) {
        loaded = picture->LoadFromFile(m_fileName, clsExtDib::kindFile, true);
    } else {
        QImage bitmap;
        QSize size(1600, 1600);
        platform::COLORREF key = platform::kColorNone;
        // Import-all: the further pictures of an animated GIF become frames.
        bool decoded = false;
        {
            const platform::ProgressSpan decoding(0.0, clsExtDib::kDecodingShare);
            decoded = DrawImageFileByExtension(m_fileName, bitmap, size, 1, &key);
        }
        if (decoded && picture->CreateFromBitmap(bitmap, 24, false)) {
            picture->TakeSource(key, clsExtDib::kindFile, m_fileName);
            // The rendered pixels are what the stored picture decodes to: the first
            // rendering takes them instead of decoding it again.
            m_decoded = bitmap;
            m_decodedBytes = picture->GetData();
            m_decodedIsRendering = true;
            loaded = true;
        }
    }
    QGuiApplication::restoreOverrideCursor();
    if (!loaded) {
        return false;
    }
    // Into the picture the object holds, which property values may be bound to.
    m_picture->CopyFrom(picture.get());
    m_filePending = false;
    return true;
}

void clsBitmapObj::OnPropertyChanged(unsigned id) {
    clsLumenDrawObj::OnPropertyChanged(id);
    // Its see-through pixels are held in that colour (see AcquireContent).
    if (id == kPropEditImage && IsGifPicture(*m_picture)) {
        m_transparent = m_picture->GetTransparentColor();
    }
}

bool clsBitmapObj::AcquireContent() {
    const int importedBefore = ProgramEnvironment::Get().ImportedFrameCount();
    if (m_filePending) {
        if (!LoadPendingFile()) {
            return false;
        }
    } else if (m_pendingPicture) {
        m_picture->CopyFrom(m_pendingPicture.get());
        m_pendingPicture.reset();
    } else if (!m_view || !m_view->EditBitmapValue(*m_picture)) {
        // Without a file the view's image editing gives the picture: a file or a new image.
        return false;
    }
    Rect r = GetBoundRect(false);
    ProgramEnvironment& env = ProgramEnvironment::Get();
    const bool importedFrames = env.ImportedFrameCount() != importedBefore;
    if (importedFrames) {
        // The first picture of a GIF whose further pictures became frames: where the file
        // puts it and opaque, as they are, so that the animation shows the file's pixels.
        r.left = env.ImportedPictureOrigin().x;
        r.top = env.ImportedPictureOrigin().y;
        m_opacity = 100;
    }
    if (env.IsImportingFrames() || IsGifPicture(*m_picture)) {
        // A GIF's pictures, the first one loaded and the frames imported after it, hold their
        // see-through pixels in their key colour, which no pixel that shows has: they show
        // the page through them, as the file does.
        m_transparent = m_picture->GetTransparentColor();
    }
    r.right = r.left + m_picture->GetWidth();
    r.bottom = r.top + m_picture->GetHeight();
    SetRect(r);
    if (m_picture->GetHeight() > 0) {
        m_aspect = float(m_picture->GetWidth()) / float(m_picture->GetHeight());
    }
    if (!env.IsEditingBackground()) {
        Update(false, 0);
    }
    return true;
}

void clsBitmapObj::RefreshCache(bool force) {
    if (force || !m_hasCache) {
        DrawnPictures().Remove(this);
        m_cachedWidth = m_cachedHeight = 0;
        m_cacheShows = force || m_picture->GetDataSize() != 0;
        if (HasDecodedPixels() && m_decodedIsRendering) {
            // The pixels of the file loaded are the rendering: the picture is not decoded
            // again.
            PutDrawnPicture(std::move(m_decoded));
        } else if (HasDecodedPixels()) {
            // The pixels given with the picture (which their giver may go on drawing on)
            // tell the rendering's size; the picture is decoded when first drawn.
            m_cachedWidth = m_decoded.width();
            m_cachedHeight = m_decoded.height();
        } else if (m_cacheShows) {
            m_cacheShows = !DrawnPicture().isNull();
        }
        m_decoded = QImage();
        m_decodedBytes.clear();
        m_hasCache = true;
    }
    LayoutViewServices* view = GetView();
    if (view && view->IsInBatchOperation()) {
        return;
    }
    const Rect old = GetBoundRect(false);
    Rect r = old;
    EnsureTrackerKeepingState();
    if (m_layout == kLayoutFixed && m_tracker->m_dAngle == 0.0) {
        r = Rect(r.left, r.top, r.left + m_cachedWidth, r.top + m_cachedHeight);
    }
    if (m_cachedHeight > 0) {
        m_aspect = float(m_cachedWidth) / float(m_cachedHeight);
    }
    if (r != old) {
        SetRect(r);
        Update(true, 0);
    }
}

void clsBitmapObj::Update(bool full, int hint) {
    RefreshCache(m_picture->IsDifferent(&m_cachedPicture));
    m_cachedPicture.CopyFrom(m_picture.get());
    clsLumenDrawObj::Update(full, hint);
    if (g_applyingAspect || !m_keepAspectRatio || m_layout == kLayoutFixed || m_aspect <= 0.01f) {
        return;
    }
    Rect r = GetBoundRect(false);
    const int w = r.Width(), h = r.Height();
    const int d = static_cast<int>(w - h * double(m_aspect));
    bool changed = false;
    // The width follows the height only when the height the width asks for is taller by a
    // whole pixel: a box the rule has already sized keeps its size on its next update (Undo
    // and Redo give it back as it was).
    if (std::abs(d) >= 2) {
        r.bottom = r.top + static_cast<int>(w / double(m_aspect));
        changed = true;
    } else if (static_cast<int>(w / double(m_aspect)) > h) {
        r.right = r.left + static_cast<int>(h * double(m_aspect));
        changed = true;
    }
    if (changed) {
        SetRect(r);
        g_applyingAspect = true;
        Update(true, 0);
        g_applyingAspect = false;
    }
}

void clsBitmapObj::Draw(QPainter& painter) {
    Rect r = GetBoundRect(false);
    r.OffsetRect(CanvasOffset(*this));
    if (!m_hasCache) {
        RefreshCache(false);
    }
    const QImage image = m_cacheShows ? DrawnPicture() : QImage();
    if (image.isNull()) {
        return;
    }
    const int dw = std::min(m_cachedWidth, r.Width());
    const int dh = std::min(m_cachedHeight, r.Height());
    int x = r.left, y = r.top;
    if (m_layout == 2) {
        x = r.left + r.Width() - dw;
        y = r.top + r.Height() - dh;
    } else if (m_layout == 6 || m_layout == kLayoutFixed) {
        x = r.left + r.Width() / 2 - dw / 2;
        y = r.top + r.Height() / 2 - dh / 2;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_layout == kLayoutZoomed) {
        painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), image);
    } else {
        painter.drawImage(QPoint(x, y), image, QRect(0, 0, dw, dh));
    }
    painter.restore();
}

QImage clsBitmapObj::DrawnPicture() {
    QImage picture = DrawnPictures().Find(this);
    if (!picture.isNull() && m_preparedTransparent == m_transparent &&
        m_preparedOpacity == m_opacity) {
        return picture;
    }
    QSize size;
    return PutDrawnPicture(m_picture->SelectIntoDC(&size));
}

QImage clsBitmapObj::PutDrawnPicture(QImage decoded) {
    m_cachedWidth = decoded.width();
    m_cachedHeight = decoded.height();
    QImage picture =
        decoded.isNull() ? QImage() : Prepared(std::move(decoded), m_transparent, m_opacity);
    m_preparedTransparent = m_transparent;
    m_preparedOpacity = m_opacity;
    DrawnPictures().Put(this, picture);
    return picture;
}

std::unique_ptr<clsPropObj> clsBitmapObj::CreateProperty(unsigned id, bool full) {
    switch (id) {
    case kPropRotationAngle:
    case kPropFillColor:
    case kPropDrawingStyle:
    case kPropLineStyle:
        return nullptr;
    default:
        break;
    }
    if (std::unique_ptr<clsPropObj> value = clsLumenDrawObj::CreateProperty(id, full)) {
        return value;
    }
    try {
        switch (id) {
        case kPropEditImage:
            return std::make_unique<clsPropBitmap>(m_picture.get(), id);
        case kPropLayout: {
            auto layout = std::make_unique<clsPropCombo>(&m_layout, id);
            if (full) {
                layout->AddChoice(QStringLiteral("Zoomed"), kLayoutZoomed);
                layout->AddChoice(QStringLiteral("Fixed Original Size"), kLayoutFixed);
            }
            layout->m_applyAtOnce = true;
            return layout;
        }
        case kPropKeepAspectRatio: {
            auto keep = std::make_unique<clsPropCombo>(&m_keepAspectRatio, id);
            if (full) {
                keep->AddChoice(kNo, 0);
                keep->AddChoice(kYes, 1);
            }
            keep->m_applyAtOnce = true;
            return keep;
        }
        case kPropOpacity: {
            LayoutViewServices* view = GetView();
            if (view && !view->GetSelectionList().IsEmpty()) {
                return nullptr;
            }
            auto opacity = std::make_unique<clsLinePropWidth>(&m_opacity, id, true, 0, 100);
            opacity->m_applyAtOnce = true;
            return opacity;
        }
        case kPropTransparentColor: {
            auto colour = std::make_unique<clsPropCustColor>(&m_transparent, id);
            colour->SetNoneLabel(QStringLiteral("No Transparent Color"));
            colour->m_applyAtOnce = true;
            return colour;
        }
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsBitmapObj::GetProperties(clsPropList& list, bool full) {
    clsLumenDrawObj::GetProperties(list, full);
    for (unsigned id :
         {unsigned(kPropEditImage), unsigned(kPropLayout), unsigned(kPropKeepAspectRatio),
          unsigned(kPropOpacity), unsigned(kPropTransparentColor)}) {
        list.Add(CreateProperty(id, full));
    }
}
