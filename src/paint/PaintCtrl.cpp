// The paint control's image, view, zoom, undo list, clipboard commands and effects.

#include "paint/PaintCtrl.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/StatusText.h"
#include "common/WorkProgress.h"
#include "image/Dib.h"
#include "paint/PaintTextEditor.h"
#include "paint/ResizeImageDlg.h"
#include "paint/SelectionTracker.h"
#include "platform/ClipboardOffer.h"
#include "platform/PromptService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>

using platform::COLORREF;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Must stay in ascending order, because NextZoomLevel finds its place by binary search.
// SetZoomPercent also accepts percents that lie between these levels.
constexpr std::array<int, 14> kZoomLevels = {10,  25,  50,  75,  100, 200, 300,
                                             400, 500, 600, 700, 800, 900, 1000};

OrvexOptions& Options() {
    return ProgramEnvironment::Get().Options();
}

// The drawing question asked when a clipboard picture is larger than the selection.
const char kCropQuestion[] =
    "Clipboard image is larger than the\nSelection area. Crop to selection area?";

} // namespace

// The options supply the starting settings and are read once here, so a later change to them does
// not reach an existing control by itself. The numeric ones are clamped first: a stored PenWidth
// of 0 becomes 1, and 50 becomes 10.
clsPaintCtrl::clsPaintCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), m_color(Options().PenColor), m_keyColor(Options().TransColor),
      m_eraserWidth(std::clamp(int(Options().EraserWidth), 4, 10)),
      m_arrowStyle(std::clamp(int(Options().ArrowType), 0, 5)),
      m_lineWidth(std::clamp(int(Options().PenWidth), 1, 10)), m_airbrushTimer(new QTimer(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent would
    // miss plain hovering.
    viewport()->setMouseTracking(true);
    m_airbrushTimer->setObjectName(QStringLiteral("airbrushTimer"));
    m_airbrushTimer->setInterval(1);
    connect(m_airbrushTimer, &QTimer::timeout, this, &clsPaintCtrl::OnAirbrushTimer);
    SetRandomSource({});
    m_textFont = platform::LogFont::FromQFont(QGuiApplication::font());
    m_textFont.lfQuality = 4; // anti-aliased
    ResetSelection();
}

// Defined here and not in the header, because the unique_ptr members hold types that the header
// only forward-declares, and deleting them needs the complete types. It also blanks the status
// bar, so no text of this control outlives it.
clsPaintCtrl::~clsPaintCtrl() {
    SetStatusBarText(QString());
}

// ---- Image and state

bool clsPaintCtrl::SetImage(const clsDib* image) {
    // Stays false for a null or empty bitmap, although the store is then emptied as asked. The
    // state is reset on every path, so old undo records never survive into the next image, even
    // after a failed load.
    bool ok = false;
    if (image == nullptr || image->GetData().isEmpty()) {
        m_image.Clear();
    } else {
        // Bitmaps the store does not hold as they are (compressed, other headers) are
        // taken as the picture they show.
        QSize size;
        // The second form is tried only when the first one refuses the data.
        ok = m_image.LoadBmpFileImage(image->GetData()) ||
             m_image.CreateFromBitmap(image->SelectIntoDC(&size));
    }
    ResetState();
    return ok;
}

bool clsPaintCtrl::CreateBlankImage(int width, int height, int planes, int bitCount,
                                    const std::vector<QRgb>* palette) {
    const bool ok = m_image.CreateBlank(width, height, planes, bitCount, palette);
    ResetState();
    return ok;
}

// Run after the store has its new content, since the selection and the layout are worked out from
// the image's size. SetModified(false) sends no ImageChanged.
void clsPaintCtrl::ResetState() {
    SetModified(false);
    ClearUndo();
    ResetSelection();
    UpdateLayout();
    viewport()->update();
}

// ---- Zoom and layout

void clsPaintCtrl::SetZoomPercent(int percent) {
    m_zoom = percent * 0.01;
    SetCentered(m_centered);
    UpdateLayout();
    emit MagChanged();
    viewport()->update();
}

int clsPaintCtrl::GetZoomPercent() const {
    return int(m_zoom * 100);
}

// Upwards it takes the first level strictly greater than the percent, downwards the last one
// strictly less. From 100 that gives 200 or 75, and from 120, which is not in the table, 200 or
// 100. Going up from 1000 or down from 10 gives -1.
int clsPaintCtrl::NextZoomLevel(int percent, bool up) const {
    if (percent == -1) {
        percent = GetZoomPercent();
    }
    if (up) {
        const auto it = std::upper_bound(kZoomLevels.begin(), kZoomLevels.end(), percent);
        return it == kZoomLevels.end() ? -1 : *it;
    }
    const auto it = std::lower_bound(kZoomLevels.begin(), kZoomLevels.end(), percent);
    return it == kZoomLevels.begin() ? -1 : *(it - 1);
}

// The scaled image with a margin on both sides: an image 100 pixels wide at 200 per cent takes 200
// + 2 * 8 = 216.
Size clsPaintCtrl::Extent() const {
    return Size(int(m_image.GetWidth() * m_zoom) + 2 * kMargin,
                int(m_image.GetHeight() * m_zoom) + 2 * kMargin);
}

void clsPaintCtrl::SetCentered(bool on) {
    m_centered = on;
    if (on) {
        // Half of the spare room goes before the image, plus the margin. With an extent of 216 in
        // a client area 300 wide the offset is 42 + 8 = 50. An extent larger than the client area
        // leaves just the margin, and the scroll bars do the rest.
        const Size extent = Extent();
        m_imageOffset = Point(std::max(0, (viewport()->width() - extent.cx) / 2) + kMargin,
                              std::max(0, (viewport()->height() - extent.cy) / 2) + kMargin);
    } else {
        m_imageOffset = Point(kMargin, kMargin);
    }
    viewport()->update();
}

// The central step after a change of image, zoom or window size. It switches centring on whatever
// SetCentered was last given, and it resets the selection to the whole image, so a caller that
// wants to keep the selection must save it and put it back, as UndoKeepingSelection does.
void clsPaintCtrl::UpdateLayout() {
    SetCentered(true);
    ShowImageStatus();
    ResetSelection();
    // Showing or hiding a bar resizes the client area, which lays out again: one pass at
    // a time, repeated here until the client area stays as it is.
    static bool laying = false;
    // setRange can show or hide a bar, which resizes the viewport and comes back here through
    // resizeEvent. The nested call stops at this point and leaves the ranges to the loop of the
    // outer call.
    if (laying) {
        return;
    }
    laying = true;
    // The bars show while the extent (the image and both margins) exceeds the client area.
    const Size extent = m_image.IsEmpty() ? Size() : Extent();
    // One bar can make the other necessary. With an extent of 216 and a client width of 200 the
    // range is 0 to 16; if a vertical bar then takes 15 pixels, the next pass sees 185 and sets 0
    // to 31. The limit of three passes ends the loop even if the bars keep changing the size.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize client = viewport()->size();
        horizontalScrollBar()->setPageStep(client.width());
        horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
        horizontalScrollBar()->setRange(0, std::max(0, extent.cx - client.width()));
        verticalScrollBar()->setPageStep(client.height());
        verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
        verticalScrollBar()->setRange(0, std::max(0, extent.cy - client.height()));
        if (viewport()->size() == client) {
            break;
        }
    }
    // Centred again, because the offset from the first call was worked out with the client size
    // before the bars changed.
    SetCentered(true);
    laying = false;
}

void clsPaintCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
}

void clsPaintCtrl::scrollContentsBy(int, int) {
    viewport()->update();
}

// Scales, adds the image's offset and subtracts the scroll position. At 400 per cent with an
// offset of 8 and a scroll position of 20, image x 10 lands on 40 + 8 - 20 = 28. A bar without a
// range counts as position 0.
Point clsPaintCtrl::ImageToClient(Point image) const {
    const int sx = horizontalScrollBar()->maximum() >= 1 ? horizontalScrollBar()->value() : 0;
    const int sy = verticalScrollBar()->maximum() >= 1 ? verticalScrollBar()->value() : 0;
    return Point(int(image.x * m_zoom) + m_imageOffset.x - sx,
                 int(image.y * m_zoom) + m_imageOffset.y - sy);
}

// The inverse of ImageToClient: client x 28 with the same values gives (28 + 20 - 8) / 4 = 10. The
// result is not limited to the image, so callers must expect points outside it. The conversion
// cuts towards zero, so x 5 without scrolling gives -3 / 4, which is 0 and not -1.
Point clsPaintCtrl::ClientToImage(Point client) const {
    // A zoom of 0 would make the divisions below meaningless, so the origin is returned.
    if (m_zoom == 0) {
        return Point();
    }
    const int sx = horizontalScrollBar()->maximum() >= 1 ? horizontalScrollBar()->value() : 0;
    const int sy = verticalScrollBar()->maximum() >= 1 ? verticalScrollBar()->value() : 0;
    return Point(int((client.x + sx - m_imageOffset.x) / m_zoom),
                 int((client.y + sy - m_imageOffset.y) / m_zoom));
}

void clsPaintCtrl::SetGrid(bool on) {
    m_grid = on;
    viewport()->update();
}

void clsPaintCtrl::SetSmoothZoom(bool on) {
    m_smoothZoom = on;
    viewport()->update();
}

void clsPaintCtrl::SetTransparentMode(bool on) {
    m_transparentDisplay = on;
    viewport()->update();
}

void clsPaintCtrl::SetSelectionVisible(bool on) {
    m_selectionShown = on;
    viewport()->update();
}

// The key colour also matters while the transparent display is off, since FillSelection fills with
// it. Just the repaint depends on the display mode.
void clsPaintCtrl::SetTransparentColor(COLORREF key) {
    m_keyColor = key;
    if (m_transparentDisplay) {
        viewport()->update();
    }
}

// ---- Painting

QRect clsPaintCtrl::ScreenRectOf(const Rect& image) const {
    const Point a = ImageToClient(image.TopLeft());
    const Point b = ImageToClient(image.BottomRight());
    // QRect's corner points are inclusive while the image rectangle's right and bottom are
    // exclusive, hence the -1. The result is clipped to the viewport before it is moved to screen
    // coordinates, so scrolled-out parts do not count.
    const QRect shown =
        QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)).normalized() & viewport()->rect();
    return shown.isEmpty() ? QRect() : shown.translated(viewport()->mapToGlobal(QPoint()));
}

// One pixel wider and higher than the scaled image. The closing grid lines fall there: 10 image
// pixels at 400 per cent cover 0 to 39, and the line for i = 10 is at 40.
Rect clsPaintCtrl::ImageClientRect() const {
    const Point a = ImageToClient(Point());
    const Point b = ImageToClient(Point(m_image.GetWidth(), m_image.GetHeight()));
    return Rect(a.x, a.y, b.x + 1, b.y + 1);
}

// Draws from back to front: background, image with grid, image frame, selection frame, drag band.
// The frames and the band go to the viewport alone and do not touch the image's pixels.
void clsPaintCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (m_image.IsEmpty()) {
        return;
    }
    DrawImage(painter);
    if (m_tool != kToolAreaSelection && m_tool != kToolAddText) {
        const Point a = ImageToClient(Point());
        const Point b = ImageToClient(Point(m_image.GetWidth(), m_image.GetHeight()));
        clsSelectionTracker::DrawFrame(painter, Rect(a, b), false);
    }
    if (m_selectionShown) {
        clsSelectionTracker::DrawFrame(
            painter,
            Rect(ImageToClient(m_selection.TopLeft()), ImageToClient(m_selection.BottomRight())),
            true);
    }
    if (m_tracker && m_tool != kToolMoving) {
        // The drag feedback, as thick as an image pixel and at least 2 pixels.
        const Rect r = m_tracker->GetRect();
        QRect band(r.left, r.top, r.Width(), r.Height());
        painter.setPen(QPen(Qt::black, std::max(2.0, m_zoom), Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band.normalized());
    }
}

void clsPaintCtrl::DrawImage(QPainter& painter) {
    const Rect r = ImageClientRect();
    // Transparency needs both the display mode and a key colour. The same test decides in
    // DrawSelectionAt and OnEditPaste, and the three must agree, or pasted pixels would look
    // different from what is stored.
    const bool transparent = m_transparentDisplay && m_keyColor != platform::kColorNone;
    if (GetZoomPercent() != 100) {
        if (transparent) {
            m_image.StretchDrawTransparent(painter, r.left, r.top, r.Width(), r.Height(),
                                           m_keyColor, m_smoothZoom);
        } else {
            m_image.StretchDraw(painter, r.left, r.top, r.Width(), r.Height(), m_smoothZoom);
        }
    } else if (transparent) {
        m_image.DrawTransparent(painter, r.left, r.top, m_keyColor);
    } else {
        m_image.Draw(painter, r.left, r.top);
    }
    DrawGrid(painter, r.ToQRect());
}

void clsPaintCtrl::DrawGrid(QPainter& painter, const QRect& imageRect) {
    const int percent = GetZoomPercent();
    // With kGridMinZoom at 400 the first limit decides; the second would matter only if the
    // constant were set below 200.
    if (!m_grid || percent < kGridMinZoom || percent <= 199) {
        return;
    }
    // A one-pixel checkerboard of the button face and shadow colours.
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pattern.setPixel(x, y,
                             ((x + y) % 2 == 0 ? palette().color(QPalette::Button)
                                               : palette().color(QPalette::Mid))
                                 .rgb());
        }
    }
    const QBrush brush(pattern);
    for (int i = 0; i <= m_image.GetWidth(); ++i) {
        painter.fillRect(
            QRect(i * percent / 100 + imageRect.left(), imageRect.top(), 1, imageRect.height()),
            brush);
    }
    for (int j = 0; j <= m_image.GetHeight(); ++j) {
        painter.fillRect(
            QRect(imageRect.left(), j * percent / 100 + imageRect.top(), imageRect.width(), 1),
            brush);
    }
}

// ---- Undo list

void clsPaintCtrl::SaveUndoState() {
    auto copy = std::make_unique<clsDIBSection>();
    if (copy->CopyFrom(m_image)) {
        PushUndoRecord(std::move(copy));
    }
}

void clsPaintCtrl::PushUndoRecord(std::unique_ptr<clsDIBSection> record) {
    DropRedoSteps();
    // The redo steps are dropped first, so the limit counts only states that can still be undone
    // to. At 50 records the oldest gives way.
    if (int(m_undoList.size()) >= kUndoLimit) {
        m_undoList.erase(m_undoList.begin());
    }
    m_undoList.push_back(std::move(record));
}

void clsPaintCtrl::DropRedoSteps() {
    if (m_undoPosition >= 0) {
        // The record at the position goes too, since it equals the current image and the caller is
        // about to add that state again. With records 0 to 3 and position 2, records 0 and 1 stay,
        // and the new record becomes number 2.
        m_undoList.resize(size_t(m_undoPosition));
        m_undoPosition = -1;
    }
}

bool clsPaintCtrl::RevertToUndoState() {
    if (m_undoList.empty()) {
        return false;
    }
    // Without an undo under way the position is -1, and the record saved last is taken. As neither
    // the list nor the position changes, repeated calls return to the same state.
    const size_t index = m_undoPosition < 0 ? m_undoList.size() - 1 : size_t(m_undoPosition);
    if (!m_image.CopyFrom(*m_undoList[index])) {
        return false;
    }
    m_placed = false;
    NotifyImageChanged();
    UpdateLayout();
    viewport()->update();
    return true;
}

// The list holds earlier states only, until the first undo adds the current image as the last one.
// With two records the list becomes 0 to 2 and the position 2, then 1, and record 1 is shown.
// Further undos just move the position down, and at 0 the method returns false.
bool clsPaintCtrl::Undo() {
    if (m_undoList.empty()) {
        return false;
    }
    // OnEditPaste sets this flag when it has drawn the pasted pixels; going back to another image
    // makes it out of date.
    m_placed = false;
    if (m_undoPosition < 0) {
        // The current image goes last, so that it can be redone.
        auto copy = std::make_unique<clsDIBSection>();
        if (copy->CopyFrom(m_image)) {
            m_undoList.push_back(std::move(copy));
        }
        m_undoPosition = int(m_undoList.size()) - 1;
    }
    if (m_undoPosition == 0) {
        return false;
    }
    --m_undoPosition;
    m_image.CopyFrom(*m_undoList[size_t(m_undoPosition)]);
    NotifyImageChanged();
    UpdateLayout();
    viewport()->update();
    return true;
}

void clsPaintCtrl::Redo() {
    if (!CanRedo()) {
        return;
    }
    ++m_undoPosition;
    m_image.CopyFrom(*m_undoList[size_t(m_undoPosition)]);
    NotifyImageChanged();
    UpdateLayout();
    viewport()->update();
}

bool clsPaintCtrl::CanUndo() const {
    // A position of -1 with records in the list means that nothing has been undone yet, so undo is
    // possible. Position 0 is the oldest state.
    return !m_undoList.empty() && m_undoPosition != 0;
}

bool clsPaintCtrl::CanRedo() const {
    // Redo exists only after an undo. The last record is the image that the first undo put there,
    // so nothing lies beyond it.
    return m_undoPosition >= 0 && m_undoPosition != int(m_undoList.size()) - 1 &&
           !m_undoList.empty();
}

void clsPaintCtrl::ClearUndo() {
    m_undoList.clear();
    m_undoPosition = -1;
}

// Clearing the flag also discards the undo list, so the call with false is meant for a fresh
// start. With true the signal goes out each time, also when the flag was set already.
void clsPaintCtrl::SetModified(bool modified) {
    m_modified = modified;
    if (modified) {
        NotifyImageChanged();
    } else {
        ClearUndo();
    }
}

void clsPaintCtrl::UndoKeepingSelection() {
    // Undo lays out again, which selects the whole image. The old rectangle is put back
    // afterwards, and the status line is sent again because it already shows the wrong size.
    const Rect selection = m_selection;
    Undo();
    m_selection = selection;
    ShowSelectionStatus();
}

// ---- Status texts

void clsPaintCtrl::ShowImageStatus() {
    emit ImageStatusChanged(QString::asprintf(" Image:  w %d x h %d  (%d bit color)",
                                              m_image.GetWidth(), m_image.GetHeight(),
                                              m_image.GetBitCount()));
    ShowSelectionStatus();
}

void clsPaintCtrl::ShowSelectionStatus() {
    emit SelectionStatusChanged(
        QString::asprintf(" Selection:  w %d x h %d", m_selection.Width(), m_selection.Height()));
}

void clsPaintCtrl::ShowStatusText(const QString& text) {
    SetStatusBarText(text);
}

// ---- Selection pixels

void clsPaintCtrl::ResetSelection() {
    m_selection = m_image.IsEmpty() ? Rect() : Rect(0, 0, m_image.GetWidth(), m_image.GetHeight());
    ShowSelectionStatus();
}

// The stored selection is normalised, but the tool receives the rectangle as passed, so it can
// still tell in which direction it was drawn.
void clsPaintCtrl::SetSelectionRect(const Rect& rect, bool apply) {
    if (m_selectionShown) {
        viewport()->update();
    }
    m_selection = rect;
    m_selection.NormalizeRect();
    if (apply) {
        ApplyTrackedRect(rect);
    }
    ShowSelectionStatus();
}

void clsPaintCtrl::CopySelectionImage(const Rect& rect) {
    // Recorded even when the rectangle or the image is empty; the selection pixels then keep their
    // former content.
    m_sourceRect = rect;
    if (rect.IsRectEmpty() || m_image.IsEmpty()) {
        return;
    }
    const std::vector<QRgb> palette = m_image.GetLogPalette();
    // The selection pixels get the image's planes, depth and colour table, so that the pixels are
    // taken and later put back without a change of format.
    if (!m_selectionPixels.CreateBlank(rect.Width(), rect.Height(), m_image.GetPlanes(),
                                       m_image.GetBitCount(),
                                       palette.empty() ? nullptr : &palette)) {
        return;
    }
    const std::vector<QRgb> table = m_image.GetColorTable();
    m_selectionPixels.SetColorTable(int(table.size()), table.data());
    const Point corner = rect.TopLeft();
    const Size size = rect.GetSize();
    m_image.Draw(m_selectionPixels, 0, 0, &corner, &size);
}

void clsPaintCtrl::DrawSelectionAt(const Rect& rect) {
    if (m_selectionPixels.IsEmpty()) {
        return;
    }
    // A left or top edge at 0 or less is placed from the opposite edge. For pixels 20 wide and a
    // rectangle cut off to 0 to 15, x is 15 - 20 = -5, so their right part shows and not the left
    // one.
    const int x = rect.left > 0 ? rect.left : rect.right - m_selectionPixels.GetWidth();
    const int y = rect.top > 0 ? rect.top : rect.bottom - m_selectionPixels.GetHeight();
    if (m_transparentDisplay && m_keyColor != platform::kColorNone) {
        m_selectionPixels.DrawTransparent(m_image, x, y, m_keyColor);
    } else {
        m_selectionPixels.Draw(m_image, x, y);
    }
    viewport()->update();
}

// With undoable the state is saved before the fill, and the modified flag and repaint follow it.
// Without it the caller has to see to all three.
bool clsPaintCtrl::FillSelection(const Rect* rect, bool undoable) {
    if (undoable) {
        SaveUndoState();
    }
    const bool ok =
        m_image.FillRect(rect ? *rect : m_selection,
                         m_keyColor != platform::kColorNone ? m_keyColor : kPaletteWhite);
    if (undoable) {
        if (ok) {
            SetModified(true);
            viewport()->update();
        } else {
            Undo();
        }
    }
    return ok;
}

void clsPaintCtrl::TakeSnapshot() {
    m_snapshot = std::make_unique<clsDIBSection>();
    if (!m_snapshot->CopyFrom(m_image)) {
        m_snapshot.reset();
        return;
    }
    // Change tracking starts anew at the moment of the copy, because RestoreChangesFrom puts back
    // just what was written since then. Without this the tracked changes would not match the
    // snapshot.
    m_image.ForgetChanges();
}

bool clsPaintCtrl::RestoreSnapshot(bool discard) {
    if (!m_snapshot) {
        return false;
    }
    m_image.RestoreChangesFrom(*m_snapshot);
    if (discard) {
        m_snapshot.reset();
    }
    return true;
}

bool clsPaintCtrl::RestoreSnapshotAsUndoState() {
    if (!m_snapshot) {
        return false;
    }
    m_image.RestoreChangesFrom(*m_snapshot);
    // The move leaves m_snapshot empty, so a new TakeSnapshot is needed before the next restore.
    PushUndoRecord(std::move(m_snapshot));
    return true;
}

// ---- Edit commands

void clsPaintCtrl::OnEditUndo() {
    if (m_tool == kToolAddText && m_editor) {
        m_editor->ClearText();
    }
    Undo();
}

void clsPaintCtrl::OnEditRedo() {
    Redo();
}

void clsPaintCtrl::OnEditCopy() {
    if (m_tool == kToolAddText) {
        if (m_editor) {
            m_editor->Copy();
        }
        return;
    }
    m_image.CopyToClipboard(&m_selection);
}

void clsPaintCtrl::OnEditCut() {
    if (m_tool == kToolAddText) {
        if (m_editor) {
            m_editor->Cut();
        }
        return;
    }
    // The pixels are erased only if the clipboard took them, so a failed copy loses nothing.
    if (m_image.CopyToClipboard(&m_selection)) {
        FillSelection(nullptr, true);
        ResetSelection();
    }
}

bool clsPaintCtrl::CanCopyOrCut() const {
    return !m_image.IsEmpty() &&
           (m_tool == kToolAddText ||
            ((m_tool == kToolAreaSelection || m_selectionShown) && !m_selection.IsRectEmpty()));
}

bool clsPaintCtrl::CanPaste() const {
    if (m_tool == kToolAddText) {
        return platform::ClipboardOffer::Formats().hasText();
    }
    return clsDIBSection::ClipboardHasBitmap();
}

void clsPaintCtrl::OnEditPaste() {
    if (m_tool == kToolAddText) {
        if (m_editor) {
            m_editor->Paste();
        }
        return;
    }
    const Rect r = m_selection;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (r.IsRectEmpty() || data == nullptr || m_image.IsEmpty()) {
        return;
    }
    // The clipboard's picture is read and checked before anything is made for it, so a
    // damaged one claiming a huge size costs nothing and changes nothing.
    clsDIBSection picture;
    if (!picture.ReadMimeData(*data)) {
        if (!picture.GetLastError().isEmpty()) {
            platform::ShowMessage(picture.GetLastError(), platform::MB_OK | platform::MB_ICONERROR);
        }
        return;
    }
    const Size clip = picture.GetSize();
    const int w = m_image.GetWidth(), h = m_image.GetHeight();
    const bool larger = clip.cx > r.Width() || clip.cy > r.Height();
    // With the whole image selected, or no selection frame shown, there is nothing to crop to, so
    // no question is asked. The target then has the picture's full size and may reach past the
    // image's edges.
    const bool whole = !m_selectionShown || r == Rect(0, 0, w, h);
    Rect target(r.left, r.top, r.left + clip.cx, r.top + clip.cy);
    if (larger && !whole) {
        switch (platform::ShowMessage(QString::fromLatin1(kCropQuestion),
                                      platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
        case platform::IDYES:
            // For a selection from (10, 10) to (40, 40) in an image of 100 x 80 and a picture of
            // 50 x 20, Yes gives (10, 10, 40, 30) and No gives (10, 10, 60, 30). Yes stops at the
            // selection, No at the image's edge.
            target = Rect(r.left, r.top, r.left + std::min(r.Width(), clip.cx),
                          r.top + std::min(r.Height(), clip.cy));
            break;
        case platform::IDNO:
            target =
                Rect(r.left, r.top, std::min(r.left + clip.cx, w), std::min(r.top + clip.cy, h));
            break;
        default:
            return;
        }
    }
    // The picture goes into the selection pixels first, at the image's depth and colours.
    const std::vector<QRgb> palette = m_image.GetLogPalette();
    // Built in a local store, so a failure up to this point leaves the selection, the selection
    // pixels, the undo list and the image as they were.
    clsDIBSection pasted;
    bool ok = pasted.CreateBlank(target.Width(), target.Height(), m_image.GetPlanes(),
                                 m_image.GetBitCount(), palette.empty() ? nullptr : &palette);
    const bool transparent = m_transparentDisplay && m_keyColor != platform::kColorNone;
    if (ok) {
        const std::vector<QRgb> table = m_image.GetColorTable();
        pasted.SetColorTable(int(table.size()), table.data());
        // The picture's pixels of the key colour leave the selection pixels as they start;
        // those are drawn transparent too, so they start as the key colour (a blank store
        // is white, which would cover the image where the picture is transparent).
        if (transparent) {
            ok = pasted.FillAll(m_keyColor);
        }
        ok = ok && (transparent ? pasted.PasteTransparent(picture, nullptr, m_keyColor, true)
                                : pasted.PastePicture(picture, nullptr, true));
    }
    if (!ok) {
        if (!pasted.GetLastError().isEmpty()) {
            platform::ShowMessage(pasted.GetLastError(), platform::MB_OK | platform::MB_ICONERROR);
        }
        return;
    }
    SetSelectionRect(target, false);
    m_selectionPixels.CopyFrom(pasted);
    m_sourceRect = target;
    // Must come before DrawSelectionAt, which writes into the image; otherwise the undo record
    // would already contain the pasted pixels.
    SaveUndoState();
    DrawSelectionAt(target);
    SetModified(true);
    m_moveMode = false;
    m_placed = true;
}

// ---- Effects

QString clsPaintCtrl::ImageWorkText() {
    return tr("Processing the image ...  ");
}

// Expects that the caller saved an undo state before the first preview. Each call starts from that
// state, so moving a setting from 10 to 20 gives the effect of 20 alone and not both in turn. An
// image without undo records is changed as it stands.
bool clsPaintCtrl::ApplyPreview(const std::function<bool(clsDIBSection&)>& effect) {
    if (m_image.IsEmpty()) {
        return false;
    }
    const WorkProgress progress(ImageWorkText());
    {
        const platform::ProgressSpan revert(0.0, 0.1);
        RevertToUndoState(); // back to the state saved when the dialog opened
    }
    {
        const platform::ProgressSpan apply(0.1, 1.0);
        effect(m_image);
    }
    SetModified(true);
    return true;
}

// Saves no undo state; a caller that wants the step to be undoable does so first. Calls add up, so
// two negatives in a row work on each other's result.
bool clsPaintCtrl::ApplyInPlace(const std::function<bool(clsDIBSection&)>& effect) {
    if (m_image.IsEmpty()) {
        return false;
    }
    bool applied = false;
    {
        const WorkProgress progress(ImageWorkText());
        applied = effect(m_image);
    }
    if (!applied) {
        return false;
    }
    SetModified(true);
    // An effect such as a rotation can change the image's size, so the extent, the scroll bars and
    // the selection have to be worked out again.
    UpdateLayout();
    viewport()->update();
    return true;
}

bool clsPaintCtrl::NewImage(int width, int height, int bitCount) {
    clsResizeImageDlg dialog(this);
    dialog.SetImageInfo(width < 0 ? 32 : width, height < 0 ? 32 : height,
                        bitCount < 0 ? 8 : bitCount);
    if (dialog.DoModal() != QDialog::Accepted) {
        return false;
    }
    // CreateBlankImage resets the state, so the new image starts unmodified and there is no undo
    // back to the former one.
    return CreateBlankImage(dialog.GetNewWidth(), dialog.GetNewHeight(), 1, dialog.GetBitCount());
}

bool clsPaintCtrl::ResizeImage() {
    if (m_image.IsEmpty()) {
        return NewImage(-1, -1, -1);
    }
    clsResizeImageDlg dialog(this);
    dialog.SetImageInfo(m_image.GetWidth(), m_image.GetHeight(), m_image.GetBitCount());
    if (dialog.DoModal() != QDialog::Accepted) {
        return false;
    }
    // Saved after the dialog is accepted, so Cancel leaves no record, and before Resample replaces
    // the pixels.
    SaveUndoState();
    OrvexOptions& options = Options();
    dialog.StoreOptions(options);
    Size size(dialog.GetNewWidth(), dialog.GetNewHeight());
    Point source(0, 0);
    // A crop takes the selected pixels as they are: the selection's own size, unstretched.
    const bool crop = dialog.GetMode() == clsResizeImageDlg::kCrop;
    // The selection replaces the size entered in the dialog: (10, 10) to (40, 30) gives an image
    // of 30 x 20 taken from (10, 10). The bit count still comes from the dialog.
    if (crop) {
        Rect selection = m_selection;
        selection.NormalizeRect();
        size = selection.GetSize();
        source = selection.TopLeft();
    }
    bool done = false;
    {
        const WorkProgress progress(ImageWorkText());
        done = m_image.Resample(size.cx, size.cy, 1, dialog.GetBitCount(), &source,
                                dialog.IsZoomed() && !crop, m_smoothZoom, false);
    }
    if (!done) {
        ShowOutOfMemoryMessage();
    }
    SetModified(true);
    UpdateLayout();
    ResetSelection();
    viewport()->update();
    return done;
}

bool clsPaintCtrl::ApplyBrightnessContrast(int brightness, int contrast) {
    return ApplyPreview(
        [&](clsDIBSection& image) { return image.AdjustBrightnessContrast(brightness, contrast); });
}

bool clsPaintCtrl::ApplyHueSaturation(int hue, int saturation) {
    return ApplyPreview([&](clsDIBSection& image) { return image.Colorize(hue, saturation); });
}

bool clsPaintCtrl::ApplySmoothness(int level) {
    return ApplyPreview([&](clsDIBSection& image) { return image.Smooth(level); });
}

bool clsPaintCtrl::ApplyNegative() {
    return ApplyInPlace([](clsDIBSection& image) { return image.MakeNegative(); });
}

bool clsPaintCtrl::ApplyGrayScale() {
    return ApplyInPlace([](clsDIBSection& image) { return image.MakeGrayScale(); });
}

bool clsPaintCtrl::ApplyRotation() {
    return ApplyInPlace([](clsDIBSection& image) {
        // Read at each call, so a change to the rotation options takes effect with the next one.
        const OrvexOptions& options = Options();
        RotateByKind(image, options.RotationType, options.RotationDegree, options.RotationBKColor);
        // The result takes the display's depth, as a picture made for the screen does.
        clsDIBSection screen;
        return screen.CreateFromBitmap(image.ToImage()) && image.CopyFrom(screen);
    });
}
