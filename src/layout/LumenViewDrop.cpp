// The layout view as a drop target for layout objects, text and pictures, and as the
// source of a drag of its selection (Alt held) into a library or another page.

#include "image/ExtDib.h"
#include "layout/LayoutMessages.h"
#include "layout/LumenView.h"
#include "layout/ObjectPayload.h"
#include "objects/LineEndLink.h"
#include "objects/LumenObj.h"
#include "platform/ArchiveError.h"
#include "platform/ClipboardFormats.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ImageLimits.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <cstdlib>
#include <new>

using platform::Point;

namespace {

// A BMP file image, as other programs offer a device-independent bitmap.
constexpr char kBmpMimeType[] = "image/bmp";

bool OffersLayoutObjects(const QMimeData& data) {
    return data.hasFormat(QLatin1String(platform::kLayoutObjectsMimeType));
}

bool OffersPicture(const QMimeData& data) {
    return data.hasFormat(QLatin1String(kBmpMimeType)) || data.hasImage();
}

// Files dropped from a file manager are the main window's to open, whatever text they
// carry beside their names.
bool OffersFiles(const QMimeData& data) {
    if (!data.hasUrls() || OffersLayoutObjects(data)) {
        return false;
    }
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.front().isLocalFile();
}

Qt::DropAction EffectOfKeys(Qt::KeyboardModifiers keys) {
    return keys & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
}

// Accepts the drag with the action, or refuses it for none.
void AnswerDrag(QDragMoveEvent& event, Qt::DropAction action) {
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

// True when the BMP file image holds a sound DIB (any info header, bit fields) of a size
// within the program's limits.
bool IsReadableBmp(const QByteArray& bmp) {
    const platform::PackedDib::Layout dib = platform::PackedDib::ReadBmpLayout(bmp);
    return dib.fault.isEmpty() &&
           platform::imagekit::IsAcceptableSize(dib.width, std::abs(int64_t{dib.height}));
}

// The picture of the data as the bytes of a BMP file: the BMP image as offered when it is
// readable, else the data's other picture within the program's size limits converted,
// else the BMP image as offered, so that reading it says what is wrong with it. Empty when
// there is no picture.
QByteArray PictureFileImage(const QMimeData& data) {
    const QByteArray bmp = data.data(QLatin1String(kBmpMimeType));
    if (!bmp.isEmpty() && IsReadableBmp(bmp)) {
        return bmp;
    }
    const QImage image = data.hasImage() ? qvariant_cast<QImage>(data.imageData()) : QImage();
    if (!image.isNull() && platform::imagekit::IsAcceptableSize(image.width(), image.height())) {
        return platform::PackedDib::BmpFileFromImage(image);
    }
    return bmp;
}

// A single line dropped on the anchor mark attaches its end to that anchor. (Pasted and
// other dropped lines come free, as they were copied.)
void AttachLineDroppedOnAnchor(clsLumenObj* line) {
    clsLineEndLink* link = line ? line->GetLineEndLink() : nullptr;
    if (!link) {
        return;
    }
    // Selected lines are not editable: the re-snap must not ask for that.
    link->ReSnap(true);
    line->Update(false, 0);
}

} // namespace

int32_t clsLumenView::GetDragItemId(const QMimeData& data) const {
    if (!data.hasText()) {
        return 0;
    }
    static const QRegularExpression pattern(QStringLiteral("^!\\s*([+-]?\\d{1,10})"));
    const QRegularExpressionMatch match = pattern.match(data.text());
    if (!match.hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qlonglong id = match.captured(1).toLongLong(&ok);
    // Only a tool of this view: any other number names nothing that can be inserted.
    if (!ok || id <= 0 || id > UINT32_MAX || !HasTool(static_cast<unsigned>(id))) {
        return 0;
    }
    return static_cast<int32_t>(id);
}

bool clsLumenView::CanDropData(const QMimeData& data) const {
    return (data.hasText() && HasTool(kTextToolId)) ||
           (OffersPicture(data) && HasTool(kImageToolId));
}

void clsLumenView::DropData(const QMimeData& data, const Point* point) {
    std::unique_ptr<clsLumenObj> text;
    if (data.hasText()) {
        const int32_t tool = GetDragItemId(data);
        if (point && tool != 0) {
            const Point p = ClientToDoc(*point);
            if (LayoutFrameSink* frame = GetFrame()) {
                frame->SelectTool(static_cast<unsigned>(tool));
            }
            InsertObject(p.x, p.y, static_cast<unsigned>(tool), false, true);
            return;
        }
        text = CreateObjectForTool(kTextToolId);
        if (text) {
            text->InitNew(this, nullptr, true);
            text->SetTextContent(data.text());
        }
    }
    if (OffersPicture(data) && HasTool(kImageToolId)) {
        // The picture is named as a BMP file of the temporary folder, as a picture taken
        // from a file is, but taken from the bytes in memory: no file is written.
        const QByteArray bmp = PictureFileImage(data);
        clsExtDib picture;
        if (!bmp.isEmpty() && picture.LoadFromTempBmpFileImage(bmp, true)) {
            InsertPictureAt(kImageToolId, picture, QImage());
        }
    }
    if (text) {
        std::vector<std::unique_ptr<clsLumenObj>> objects;
        objects.push_back(std::move(text));
        PlacePastedObjects(std::move(objects), point);
    }
}

// --- drop target -------------------------------------------------------------------------

Qt::DropAction clsLumenView::OnDragEnter(const QMimeData& data, Qt::KeyboardModifiers keys,
                                         Point /*point*/) {
    m_bDragLine = false;
    if (IsEditable() && OffersLayoutObjects(data)) {
        try {
            const std::vector<std::unique_ptr<clsLumenObj>> objects =
                ReadObjectPayload(data.data(QLatin1String(platform::kLayoutObjectsMimeType)));
            m_bDragLine = objects.size() == 1 && objects.front()->GetLineEndLink() != nullptr;
        } catch (const platform::ArchiveError&) {
        } catch (const std::bad_alloc&) {
        }
    }
    return GetDragItemId(data) != 0 ? EffectOfKeys(keys) : Qt::IgnoreAction;
}

Qt::DropAction clsLumenView::OnDragOver(const QMimeData& data, Qt::KeyboardModifiers keys,
                                        Point point) {
    if (IsEditable() && (OffersLayoutObjects(data) || CanDropData(data))) {
        if (m_bDragLine) {
            TrackAnchorHover(point.x, point.y);
        }
        return EffectOfKeys(keys);
    }
    return GetDragItemId(data) != 0 ? EffectOfKeys(keys) : Qt::IgnoreAction;
}

void clsLumenView::OnDragLeave() {
    m_bDragLine = false;
    if (m_bMarker) {
        SetAnchorMark(false, Point(-1, -1));
    }
}

bool clsLumenView::OnDrop(const QMimeData& data, Point point) {
    m_bDragLine = false;
    if (IsEditable() && (OffersLayoutObjects(data) || CanDropData(data))) {
        Point dropPoint = point;
        const bool onAnchor = m_bMarker;
        if (onAnchor) {
            dropPoint = DocToClient(m_ptMarker);
            SetAnchorMark(false, Point(-1, -1));
        }
        if (OffersLayoutObjects(data)) {
            if (!PasteObjectsFromData(data, &dropPoint)) {
                return false;
            }
            if (onAnchor) {
                AttachLineDroppedOnAnchor(GetFocusedObject());
            }
            setFocus();
            return true;
        }
        DropData(data, &dropPoint);
        return true;
    }
    const int32_t tool = GetDragItemId(data);
    if (IsEditable() && tool != 0) {
        const Point p = ClientToDoc(point);
        InsertObject(p.x, p.y, static_cast<unsigned>(tool), false, true);
        setFocus();
        return true;
    }
    return false;
}

void clsLumenView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData& data = *event->mimeData();
    if (OffersFiles(data)) {
        event->ignore();
        return;
    }
    const Point point = Point::FromQPoint(event->position().toPoint());
    const Qt::DropAction entered = OnDragEnter(data, event->modifiers(), point);
    const Qt::DropAction over = OnDragOver(data, event->modifiers(), point);
    AnswerDrag(*event, over != Qt::IgnoreAction ? over : entered);
}

void clsLumenView::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(*event, OnDragOver(*event->mimeData(), event->modifiers(),
                                  Point::FromQPoint(event->position().toPoint())));
}

void clsLumenView::dragLeaveEvent(QDragLeaveEvent* event) {
    OnDragLeave();
    event->accept();
}

void clsLumenView::dropEvent(QDropEvent* event) {
    if (!OnDrop(*event->mimeData(), Point::FromQPoint(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    event->setDropAction(EffectOfKeys(event->modifiers()));
    event->accept();
}

// --- drag source -------------------------------------------------------------------------

bool clsLumenView::IsLibraryDragKey() const {
    return m_nFocus >= 0 && IsKeyHeld(Qt::AltModifier);
}

bool clsLumenView::BeginDragObjects() {
    if (!IsLibraryDragKey()) {
        return false;
    }
    auto source = std::make_unique<QMimeData>();
    FillDataSource(*source);
    // A drag never touches the clipboard: the data goes to the drop target only.
    ExecDrag(std::move(source));
    return true;
}

Qt::DropAction clsLumenView::ExecDrag(std::unique_ptr<QMimeData> source) {
    auto* drag = new QDrag(this);
    drag->setMimeData(source.release());
    const Qt::DropAction result = drag->exec(Qt::CopyAction);
    drag->deleteLater();
    return result;
}
