// The paint control's tools: the current tool, what each does with the mouse and the
// keyboard, the selection and the moving of selected pixels, the airbrush and the text.

#include "paint/PaintCtrl.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/CursorSet.h"
#include "paint/PaintTextEditor.h"
#include "paint/SelectionTracker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <array>
#include <cmath>
#include <cstdlib>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

namespace {

// The status descriptions by tool number.
const std::array<const char*, 17> kToolDescriptions = {
    "",
    "Adjust the selection rectangle for the image.",
    "",
    "",
    "Fill an area.",
    "Draw using a pen with the current width.",
    "Erase using an eraser with the current width.",
    "Select a color from the image",
    "Draw a line using the current pen width and color.",
    "Draw text.",
    "Paint with the airbrush in the current color.",
    "Draw a rectangle using the current pen width and color.",
    "Draw a round rectangle using the current pen width and color.",
    "Draw an ellipse using the current pen width and color.",
    "Draw a filled rectangle using the current pen width and color.",
    "Draw a filled round rectangle using the current pen width and color.",
    "Draw a filled ellipse using the current pen width and color.",
};

// The spray radius in image pixels is this factor times the pen width: a width of 3 gives a radius
// of 12.
constexpr int kAirbrushRadiusFactor = 4;
// Dots for one Spray call. Timer ticks and mouse moves each make a call, so both add to the
// density.
constexpr int kAirbrushDots = 10;

Point ClientPoint(const QMouseEvent* event) {
    return Point::FromQPoint(event->position().toPoint());
}

// The tools whose left press starts a clsSelectionTracker instead of a stroke. OnLButtonDown and
// UpdateCursor both ask here, which keeps the pointer in step with what a press will do.
bool UsesSelectionTracker(int tool) {
    return tool == kToolAreaSelection || tool == kToolMoving || tool == kToolAddText;
}

// The tools' own pointers: each tool that paints shows what it paints with.
unsigned ToolCursorId(int tool) {
    switch (tool) {
    case kToolFloodFill:
        return clsCursorSet::kPaintFloodFill;
    case kToolPen:
        return clsCursorSet::kPaintPen;
    case kToolEraser:
        return clsCursorSet::kPaintEraser;
    case kToolSelectColor:
        return clsCursorSet::kPaintPickColor;
    case kToolAirbrush:
        return clsCursorSet::kPaintAirbrush;
    // An id of 0 stands for no pointer of its own; UpdateCursor then falls back to the arrow.
    case kToolNone:
        return 0;
    default: // the line and the figures
        return clsCursorSet::kPaintCross;
    }
}

// Qt::BitmapCursor is returned only as a mark for "no handle hit"; UpdateCursor turns it into the
// kPaintCross id before a pointer is set.
Qt::CursorShape CursorForHit(int hit) {
    switch (hit) {
    case clsSelectionTracker::hitTopLeft:
    case clsSelectionTracker::hitBottomRight:
        return Qt::SizeFDiagCursor;
    case clsSelectionTracker::hitTopRight:
    case clsSelectionTracker::hitBottomLeft:
        return Qt::SizeBDiagCursor;
    case clsSelectionTracker::hitTop:
    case clsSelectionTracker::hitBottom:
        return Qt::SizeVerCursor;
    case clsSelectionTracker::hitLeft:
    case clsSelectionTracker::hitRight:
        return Qt::SizeHorCursor;
    case clsSelectionTracker::hitMiddle:
        return Qt::SizeAllCursor;
    default:
        return Qt::BitmapCursor; // none: the cross of the figures
    }
}

} // namespace

// The number is the index into kToolDescriptions, so the table must keep the order of the tool
// constants. A number outside 0 to 16 gives a null string.
QString clsPaintCtrl::GetToolDescription(int tool) {
    return tool >= 0 && tool < int(kToolDescriptions.size())
               ? QString::fromLatin1(kToolDescriptions[size_t(tool)])
               : QString();
}

// The range test holds only while the tools from kToolRectangle to kToolFilledEllipse keep
// consecutive numbers. A figure is redrawn from the snapshot on each mouse move, unlike the
// freehand tools, which add to the image.
bool clsPaintCtrl::IsFigureTool() const {
    return m_tool == kToolLineArrow || (m_tool >= kToolRectangle && m_tool <= kToolFilledEllipse);
}

// An empty source falls back to std::rand, because Spray calls m_random without testing it.
void clsPaintCtrl::SetRandomSource(std::function<unsigned()> source) {
    m_random = source ? std::move(source) : [] { return unsigned(std::rand()); };
}

// The control takes ownership, and an editor set earlier is destroyed. Null is allowed: the tool
// code tests m_editor before using it.
void clsPaintCtrl::SetTextEditor(std::unique_ptr<PaintTextEditor> editor) {
    m_editor = std::move(editor);
}

// ---- Tool settings

void clsPaintCtrl::SetTool(int tool) {
    // Forgetting the text and its placed state leaves the pixels already drawn in the image.
    // Otherwise RenderText would take them for the current text and undo them.
    m_placed = false;
    m_text.clear();
    if (m_editor) {
        m_editor->ClearText();
    }
    ResetSelection();
    // The flag must be restored before the new tool saves it below. With the frame hidden, area
    // selection saves false and shows it; changing to text restores false, saves false again and
    // shows it; changing to the pen then hides it as at the start.
    if (m_tool == kToolAreaSelection || m_tool == kToolAddText) {
        m_selectionShown = m_savedSelectionShown;
    }
    // OnLButtonUp returns to this tool once a color has been picked.
    m_previousTool = m_tool;
    m_tool = tool;
    ShowStatusText(GetToolDescription(tool));
    if (tool == kToolAreaSelection || tool == kToolAddText) {
        m_savedSelectionShown = m_selectionShown;
        m_selectionShown = true;
        viewport()->update();
    }
    emit ModeChanged();
    if (tool != kToolAddText && m_editor) {
        m_editor->HideEditor();
    }
    // The pointer is brought up to date at once, without waiting for the next mouse move.
    if (viewport()->underMouse()) {
        UpdateCursor(Point::FromQPoint(viewport()->mapFromGlobal(QCursor::pos())));
    }
}

void clsPaintCtrl::SetDrawColor(COLORREF color) {
    m_color = color;
    // Text still being edited takes the new color at once; RenderText ignores the call as long as
    // no text box is placed.
    if (m_tool == kToolAddText) {
        RenderText(m_text);
    }
}

void clsPaintCtrl::SetLineWidth(int width) {
    m_lineWidth = width;
    // The width is held in two places that must agree: DrawShape passes both m_lineWidth and the
    // option to DrawArrow.
    ProgramEnvironment::Get().Options().PenWidth = width;
}

void clsPaintCtrl::SetArrowStyle(int style) {
    m_arrowStyle = style;
    // DrawShape tests only m_arrowStyle against 0 and reads the style itself from the options, so
    // setting just one of them would draw the wrong arrow.
    ProgramEnvironment::Get().Options().ArrowType = style;
}

void clsPaintCtrl::SetText(const QString& text) {
    if (m_tool == kToolAddText) {
        RenderText(text);
    }
}

void clsPaintCtrl::SetTextFormat(unsigned format) {
    m_textFormat = format;
    if (m_tool == kToolAddText) {
        RenderText(m_text);
    }
}

void clsPaintCtrl::SetTextFont(const platform::LogFont& font) {
    m_textFont = font;
    // Overrides the quality the caller's font came with.
    m_textFont.lfQuality = 4; // anti-aliased
    if (m_tool == kToolAddText) {
        RenderText(m_text);
    }
}

// ---- Drawing

void clsPaintCtrl::DrawShape(int x1, int y1, int x2, int y2) {
    if (m_image.IsEmpty()) {
        return;
    }
    // The eraser is a line like the pen's, drawn in the key color if one is set and otherwise in
    // white, with a width of its own.
    const COLORREF eraser = m_keyColor != platform::kColorNone ? m_keyColor : kPaletteWhite;
    switch (m_tool) {
    case kToolFloodFill:
        // Only the first point counts; the second is ignored.
        m_image.FloodFill(x1, y1, m_color);
        break;
    case kToolPen:
        m_image.DrawLine(x1, y1, x2, y2, m_lineWidth, m_color);
        break;
    case kToolEraser:
        m_image.DrawLine(x1, y1, x2, y2, m_eraserWidth, eraser);
        break;
    case kToolLineArrow:
        if (m_arrowStyle == 0) {
            m_image.DrawLine(x1, y1, x2, y2, m_lineWidth, m_color);
        } else {
            const OrvexOptions& options = ProgramEnvironment::Get().Options();
            m_image.DrawArrow(x1, y1, x2, y2, m_lineWidth, m_color, options.ArrowType,
                              options.ArrowPointType, options.ArrowLength, options.ArrowWidth,
                              options.PenWidth);
        }
        break;
    case kToolRectangle:
    case kToolRoundRectangle:
    case kToolFilledRectangle:
    case kToolFilledRoundRectangle:
        m_image.DrawRectangle(x1, y1, x2, y2, m_lineWidth, m_color,
                              m_tool == kToolFilledRectangle || m_tool == kToolFilledRoundRectangle,
                              m_tool == kToolRoundRectangle || m_tool == kToolFilledRoundRectangle);
        break;
    case kToolEllipse:
    case kToolFilledEllipse:
        m_image.DrawEllipse(x1, y1, x2, y2, m_lineWidth, m_color, m_tool == kToolFilledEllipse);
        break;
    default:
        break;
    }
}

// Picks each dot by a random angle in whole degrees and a random distance from 0 to radius - 1.
// Offsets are cut toward zero: 45 degrees at distance 5 gives about 3.54 both ways, so the dot
// lands at (x + 3, y + 3). As the distance is uniform, dots lie denser near the center.
void clsPaintCtrl::Spray(Point point, int radius) {
    // A radius of 0 would make the modulo below divide by zero.
    if (radius <= 0) {
        return;
    }
    for (int i = 0; i < kAirbrushDots; ++i) {
        const double a = double(m_random() % 360) * 0.017453292519494328;
        const double d = double(m_random() % unsigned(radius));
        m_image.SetPoint(int(std::cos(a) * d) + point.x, int(std::sin(a) * d) + point.y, 1,
                         m_color);
    }
}

// Shows the dragged pixels or text at a new rectangle. Each step starts again from the snapshot,
// so no trail of earlier positions stays behind; the false argument has to leave the snapshot in
// place for the next step.
void clsPaintCtrl::ApplyTrackedRect(const Rect& rect) {
    if (m_tool == kToolMoving) {
        if (RestoreSnapshot(false)) {
            // The source is filled before the pixels are drawn. In the other order, a short move
            // would lose the part that overlaps its source.
            if (m_moveMode) {
                FillSelection(&m_sourceRect, false);
            }
            DrawSelectionAt(rect);
        }
    } else if (m_tool == kToolAddText && !m_text.isEmpty()) {
        if (RestoreSnapshot(false)) {
            m_image.DrawText(m_text, rect, m_textFormat, m_color, &m_textFont);
            viewport()->update();
        }
    }
}

// Keeps a single undo step for the text however often it changes. For "a" and then "ab", the first
// call saves the state and draws; the second undoes that, drops the redo step, saves again and
// draws "ab". An empty text leaves neither pixels nor an undo step.
void clsPaintCtrl::RenderText(const QString& text) {
    if (m_tool != kToolAddText || !m_placed) {
        return;
    }
    if (!m_text.isEmpty()) {
        // The one rendering of the text so far comes out, and the step that drew it with
        // it: words changed or erased leave nothing of the old ones to redo.
        UndoKeepingSelection();
        DropRedoSteps();
        // The box must still count as placed after the undo, or the test at the top would turn
        // away the next change.
        m_placed = true;
    }
    m_text = text;
    if (!text.isEmpty()) {
        // Saved before drawing, so that an undo gives the image without the text.
        SaveUndoState();
        m_image.DrawText(text, m_selection, m_textFormat, m_color, &m_textFont);
        SetModified(true);
        viewport()->update();
    }
}

// ---- Selection tracking

void clsPaintCtrl::BeginTrackSelection(bool copy) {
    const int hit = m_tracker->GetHit();
    // A press anywhere but the middle cuts the tie to pixels placed earlier: they stay in the
    // image, and the next move does not undo them.
    if (hit != clsSelectionTracker::hitMiddle) {
        m_placed = false;
    }
    m_selectionShown = false;
    viewport()->update();
    m_trackingMove = hit == clsSelectionTracker::hitMiddle;
    if (!m_trackingMove) {
        if (hit == clsSelectionTracker::hitNothing) {
            m_tracker->TrackRubberBand();
        } else {
            m_tracker->Track();
        }
        return;
    }
    // Moving the selected pixels: placed pixels are taken back first and moved again.
    m_wasPlaced = m_placed;
    // Pixels placed before keep the mode of their first drag: m_moveMode is set only for a fresh
    // selection, so Control has no effect when they are dragged again.
    if (m_placed) {
        UndoKeepingSelection();
    } else {
        m_moveMode = !copy;
    }
    // The tool is kToolMoving only while the drag lasts, which makes ApplyTrackedRect redraw the
    // pixels; EndTrackSelection puts the saved tool back.
    m_savedTool = m_tool;
    m_tool = kToolMoving;
    // Taken after the undo and before the fill, so the snapshot holds neither the emptied source
    // nor the moved pixels.
    TakeSnapshot();
    if (m_moveMode) {
        FillSelection(&m_sourceRect, false);
    }
    DrawSelectionAt(m_selection);
    m_tracker->Track();
}

// Returns whether the tracker's rectangle may become the selection. For a move, that also needs
// the snapshot to have been turned into an undo record.
bool clsPaintCtrl::EndTrackSelection(bool tracked) {
    bool result = tracked;
    if (m_trackingMove) {
        const Rect moved = m_tracker->GetResult();
        if (!tracked) {
            // A cancelled move leaves the image as it was before the press.
            RestoreSnapshot(true);
            // Pixels placed by an earlier drag were undone at the press, so they are brought back
            // by a redo. The selection is kept by hand, so the redo cannot change it.
            if (m_wasPlaced) {
                const Rect selection = m_selection;
                Redo();
                m_selection = selection;
            }
        } else if ((result = RestoreSnapshotAsUndoState())) {
            // The image is back in its state before the move, now with an undo record. Filling and
            // drawing once at the final place makes the whole drag one undo step.
            if (m_moveMode) {
                FillSelection(&m_sourceRect, false);
            }
            DrawSelectionAt(moved);
            SetModified(true);
        }
        m_tool = m_savedTool;
        // A cancelled move still leaves placed pixels if an earlier drag had put them there.
        m_placed = tracked || m_wasPlaced;
        m_selectionShown = true;
        return result;
    }
    // A new or resized selection takes its pixels now; a later move draws this copy.
    if (tracked) {
        CopySelectionImage(m_tracker->GetResult());
    }
    m_selectionShown = true;
    return result;
}

void clsPaintCtrl::BeginTrackTextBox() {
    const int hit = m_tracker->GetHit();
    // A press off the box starts a new one, so the old text is no longer the one being edited.
    if (hit == clsSelectionTracker::hitNothing) {
        m_placed = false;
    }
    if (!m_placed || m_text.isEmpty()) {
        // With m_text empty, RenderText has nothing to undo, and text drawn earlier stays in the
        // image.
        m_text.clear();
        if (m_editor) {
            m_editor->ClearText();
            m_editor->ShowEditor();
        }
    } else {
        UndoKeepingSelection(); // the rendered text comes out; it follows the mouse
        m_placed = true;
    }
    // The snapshot is the image without the text. The text is then drawn at its present place, so
    // it does not vanish before the first mouse move.
    if (!m_text.isEmpty()) {
        TakeSnapshot();
        m_image.DrawText(m_text, m_selection, m_textFormat, m_color, &m_textFont);
    }
    m_selectionShown = false;
    viewport()->update();
    if (hit != clsSelectionTracker::hitNothing) {
        m_tracker->Track();
    } else {
        m_tracker->TrackRubberBand();
    }
}

bool clsPaintCtrl::EndTrackTextBox(bool tracked) {
    bool result = tracked;
    if (!m_text.isEmpty()) {
        if (tracked) {
            // The snapshot without the text becomes the undo record, so one undo removes the text
            // wherever it was dropped.
            result = RestoreSnapshotAsUndoState();
        } else {
            // Cancelled: the text stays where it was, with its undo record.
            m_snapshot.reset();
            // The redo reverses the undo made at the press and brings the text back, so the
            // snapshot needs no restoring.
            const Rect selection = m_selection;
            Redo();
            m_selection = selection;
        }
    }
    // After a cancel the result is false, which keeps the text from being drawn a second time over
    // the redone one.
    if (result && !m_text.isEmpty()) {
        m_image.DrawText(m_text, m_tracker->GetResult(), m_textFormat, m_color, &m_textFont);
        SetModified(true);
        viewport()->update();
    }
    m_selectionShown = true;
    // Set even after a cancel or for an empty box, because RenderText draws only into a placed
    // one.
    m_placed = true;
    return result;
}

// The common end of tracking, reached from the left release, a right press or Escape. The
// selection changes only on success; until then m_selection still holds the old rectangle, which
// the cancel paths rely on.
void clsPaintCtrl::EndTracking(bool tracked) {
    const bool result = m_trackingText ? EndTrackTextBox(tracked) : EndTrackSelection(tracked);
    if (result) {
        m_selection = m_tracker->GetResult();
        ShowSelectionStatus();
    }
    m_tracker.reset();
    viewport()->update();
    // The editor is told last, when the selection is final and the tracker is gone, so
    // TextBoxOnScreen already gives it the new box.
    if (m_trackingText && m_editor) {
        m_editor->TextBoxPlaced();
    }
}

QRect clsPaintCtrl::TextBoxOnScreen() const {
    // While a new box is being dragged out, m_selection is still the old one, so the mouse
    // position stands in as a one-pixel rectangle.
    if (m_tracker && m_trackingText && m_tracker->GetHit() == clsSelectionTracker::hitNothing) {
        return QRect(viewport()->mapToGlobal(m_mouseClient.ToQPoint()), QSize(1, 1));
    }
    return ScreenRectOf(m_selection);
}

// ---- Mouse

void clsPaintCtrl::UpdateCursor(Point client) {
    // A cancelled stroke and the places outside the selection tools' reach keep the arrow.
    Qt::CursorShape shape = Qt::ArrowCursor;
    unsigned id = 0;
    const bool cancelPending = m_cancelled && m_strokeUnderWay;
    if (!cancelPending && UsesSelectionTracker(m_tool)) {
        Rect bounds = ImageClientRect();
        // Widened by the handle size so that handles on the image's edge can still be reached.
        bounds.InflateRect(clsSelectionTracker::kHandleSize, clsSelectionTracker::kHandleSize);
        if (m_selectionShown && bounds.PtInRect(client)) {
            const Rect selection(ImageToClient(m_selection.TopLeft()),
                                 ImageToClient(m_selection.BottomRight()));
            const bool whole = m_selection == Rect(0, 0, m_image.GetWidth(), m_image.GetHeight());
            shape = CursorForHit(clsSelectionTracker::HitTest(selection, client, whole));
            id = shape == Qt::BitmapCursor ? unsigned(clsCursorSet::kPaintCross) : 0;
        }
    } else if (!cancelPending) {
        id = ToolCursorId(m_tool);
    }
    SetPointer(id != 0 ? Qt::BitmapCursor : shape, id);
}

void clsPaintCtrl::SetPointer(Qt::CursorShape shape, unsigned id) {
    // Drawn once for each change: the mouse moves far more often than the pointer changes.
    const qreal ratio = devicePixelRatioF();
    // The pixel ratio is compared too: on a screen with another scale, the same pointer has to be
    // fetched again.
    if (shape == m_pointerShape && id == m_pointerId && ratio == m_pointerRatio) {
        return;
    }
    m_pointerShape = shape;
    m_pointerId = id;
    m_pointerRatio = ratio;
    viewport()->setCursor(id != 0 ? clsCursorSet::Get(id, ratio) : QCursor(shape));
}

void clsPaintCtrl::mousePressEvent(QMouseEvent* event) {
    m_mouseClient = ClientPoint(event);
    // During tracking, a right press cancels and other buttons are ignored, so no second stroke
    // can start.
    if (m_tracker) {
        if (event->button() == Qt::RightButton) {
            EndTracking(m_tracker->Cancel());
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(m_mouseClient, event->modifiers());
    }
}

void clsPaintCtrl::OnLButtonDown(Point client, Qt::KeyboardModifiers modifiers) {
    m_cancelled = false;
    // Picking a color needs nothing at the press; OnLButtonUp takes the sample.
    if (m_zoom == 0 || m_tool == kToolNone || m_tool == kToolSelectColor) {
        return;
    }
    const Point point = ClientToImage(client);
    m_startPoint = m_lastPoint = point;
    if (UsesSelectionTracker(m_tool)) {
        Rect area(0, 0, m_image.GetWidth(), m_image.GetHeight());
        area.InflateRect(clsSelectionTracker::kHandleSize, clsSelectionTracker::kHandleSize);
        if (!m_selectionShown || !area.PtInRect(point)) {
            return;
        }
        m_tracker = std::make_unique<clsSelectionTracker>(*this, client);
        // Fixed at the press, since BeginTrackSelection changes m_tool while EndTracking still has
        // to choose the matching end.
        m_trackingText = m_tool == kToolAddText;
        if (m_trackingText) {
            BeginTrackTextBox();
        } else {
            BeginTrackSelection(modifiers.testFlag(Qt::ControlModifier));
        }
        return;
    }
    m_strokeUnderWay = true;
    switch (m_tool) {
    case kToolPen:
    case kToolEraser:
        // Held from the press to the release, for the tools that draw from move to move.
        m_everyMove.emplace();
        [[fallthrough]];
    case kToolFloodFill:
        // Saved once, before the first pixel. The moves that follow save nothing, so the whole
        // stroke is one undo step.
        SaveUndoState();
        DrawShape(m_startPoint.x, m_startPoint.y, point.x, point.y);
        SetModified(true);
        break;
    case kToolAirbrush:
        m_everyMove.emplace();
        SaveUndoState();
        // The press itself draws nothing; dots come from the timer and from mouse moves.
        m_airbrushTimer->start();
        break;
    default:
        if (IsFigureTool()) {
            // A figure gets only a snapshot here. Its undo record is made at the release, so a
            // cancelled figure leaves none.
            TakeSnapshot();
            DrawShape(m_startPoint.x, m_startPoint.y, point.x, point.y);
        }
        break;
    }
    viewport()->update();
}

void clsPaintCtrl::mouseMoveEvent(QMouseEvent* event) {
    const Point client = ClientPoint(event);
    m_mouseClient = client;
    if (m_tracker) {
        m_tracker->OnMouseMove(client);
        viewport()->update();
        return;
    }
    UpdateCursor(client);
    // The keyboard follows the mouse.
    if (m_tool == kToolAddText && m_editor && m_editor->IsEditorShown()) {
        m_editor->TakeFocus();
    } else if (!hasFocus()) {
        setFocus();
    }
    // After Escape the button may still be down; the remaining moves are ignored until the
    // release.
    if (!(event->buttons() & Qt::LeftButton) || m_cancelled || m_zoom == 0) {
        return;
    }
    const Point point = ClientToImage(client);
    if (IsFigureTool()) {
        // The previous preview is wiped before the figure is drawn from the start point to the
        // mouse.
        if (!RestoreSnapshot(false)) {
            return;
        }
        DrawShape(m_startPoint.x, m_startPoint.y, point.x, point.y);
    } else if (m_tool == kToolPen || m_tool == kToolEraser) {
        // Each move adds one segment from the last point: moves from (10, 10) to (14, 12) and (20,
        // 12) draw two joined lines.
        DrawShape(m_lastPoint.x, m_lastPoint.y, point.x, point.y);
        SetModified(true);
    } else if (m_tool == kToolAirbrush) {
        Spray(point, kAirbrushRadiusFactor * m_lineWidth);
        SetModified(true);
    } else {
        return;
    }
    m_lastPoint = point;
    viewport()->update();
}

void clsPaintCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_mouseClient = ClientPoint(event);
    if (m_tracker) {
        // The tracking step takes the release; the tool's own release does not run.
        if (event->button() == Qt::LeftButton) {
            EndTracking(m_tracker->Finish(m_mouseClient));
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(m_mouseClient);
    }
}

void clsPaintCtrl::OnLButtonUp(Point client) {
    m_strokeUnderWay = false;
    m_everyMove.reset();
    if (m_tool == kToolAirbrush) {
        m_airbrushTimer->stop();
    }
    const Point point = ClientToImage(client);
    if (m_zoom != 0 && !m_cancelled) {
        if (m_tool == kToolSelectColor) {
            const COLORREF sampled = m_image.GetPixel(point.x, point.y);
            // Without a valid sample the picker stays active for another try.
            if (sampled != kInvalidColor) {
                SetDrawColor(sampled);
                emit ColorSampled();
                SetTool(m_previousTool);
            }
        } else if (IsFigureTool() && RestoreSnapshotAsUndoState()) {
            DrawShape(m_startPoint.x, m_startPoint.y, point.x, point.y);
            SetModified(true);
            viewport()->update();
        }
    }
    // Reached when no tracker took the release, for example after a press outside the image's
    // reach; the present selection then serves as the text box.
    if (m_tool == kToolAddText) {
        if (m_editor) {
            m_editor->ShowEditor();
        }
        m_placed = true;
    }
    m_cancelled = false;
}

// Sprays at the last known mouse position, so a resting mouse with the button down goes on adding
// dots.
void clsPaintCtrl::OnAirbrushTimer() {
    Spray(ClientToImage(m_mouseClient), kAirbrushRadiusFactor * m_lineWidth);
    viewport()->update();
    SetModified(true);
}

// ---- Keyboard

void clsPaintCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Escape) {
        OnEscape();
        return;
    }
    // With the text tool, Delete is left for the editor.
    if (key == Qt::Key_Delete && m_tool != kToolAddText) {
        OnEditCut();
        ResetSelection();
    }
    // Shortcuts wait until the stroke ends, since an undo in the middle would take away the state
    // the stroke is drawn on.
    if (modifiers.testFlag(Qt::ControlModifier) && !m_strokeUnderWay) {
        switch (key) {
        case Qt::Key_Z:
            OnEditUndo();
            break;
        case Qt::Key_Y:
            OnEditRedo();
            break;
        case Qt::Key_X:
            OnEditCut();
            break;
        case Qt::Key_C:
            OnEditCopy();
            break;
        case Qt::Key_V:
            OnEditPaste();
            break;
        default:
            break;
        }
        if (m_tool == kToolAddText && m_editor) {
            m_editor->ClearText();
        }
    } else if (m_tool == kToolAddText && m_placed && m_editor && m_editor->IsEditorShown()) {
        m_editor->ForwardKey(*event);
    }
    // Not tied to the branches above: with Control held, an arrow key matches no shortcut and
    // still resizes the selection here.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        OnArrowKey(key, modifiers);
    }
}

// Plain arrows move the selection by one pixel, Shift widens it toward the arrow and Control
// narrows it from the opposite side. With left 10 and right 20, the Left key gives 9 to 19, 9 to
// 20 with Shift and 10 to 19 with Control. Shift wins if both are held.
void clsPaintCtrl::OnArrowKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    Rect r = m_selection;
    switch (key) {
    case Qt::Key_Left:
        if (shift) {
            r.left = std::max(0, r.left - 1);
        } else if (ctrl) {
            // Keeps the selection at least one pixel wide: from 10 to 11, the right edge stays at
            // 11.
            r.right = std::max(r.left + 1, r.right - 1);
        } else if (r.left > 0) {
            r.OffsetRect(-1, 0);
        }
        break;
    case Qt::Key_Up:
        if (shift) {
            r.top = std::max(0, r.top - 1);
        } else if (ctrl) {
            r.bottom = std::max(r.top + 1, r.bottom - 1);
        } else if (r.top > 0) {
            r.OffsetRect(0, -1);
        }
        break;
    case Qt::Key_Right:
        // At the image's edge moving and widening stop, while Control may go on because it only
        // narrows.
        if (r.right >= m_image.GetWidth() && !ctrl) {
            return;
        }
        if (shift) {
            r.right += 1;
        } else if (ctrl) {
            r.left = std::min(r.right - 1, r.left + 1);
        } else {
            r.OffsetRect(1, 0);
        }
        break;
    default: // down
        if (r.bottom >= m_image.GetHeight() && !ctrl) {
            return;
        }
        if (shift) {
            r.bottom += 1;
        } else if (ctrl) {
            r.top = std::min(r.bottom - 1, r.top + 1); // at least one pixel high
        } else {
            r.OffsetRect(0, 1);
        }
        break;
    }
    SetSelectionRect(r, true);
    // The source and the copied pixels follow the new rectangle, so a later drag moves what is now
    // inside it.
    m_sourceRect = m_selection;
    CopySelectionImage(m_selection);
}

void clsPaintCtrl::OnEscape() {
    if (m_tracker) {
        EndTracking(m_tracker->Cancel());
        return;
    }
    // A second Escape before the release would otherwise undo one more step, older than the
    // stroke.
    if (m_cancelled) {
        return;
    }
    if (m_strokeUnderWay) {
        m_cancelled = true;
    }
    // These tools have made no undo record yet, so going back to the snapshot is enough.
    if (IsFigureTool() || m_tool == kToolSelectColor) {
        RestoreSnapshot(true);
        viewport()->update();
        return;
    }
    if (m_tool == kToolAirbrush) {
        m_airbrushTimer->stop();
        // With no stroke under way the airbrush has nothing to take back, and an undo would remove
        // earlier work.
        if (!m_strokeUnderWay) {
            return;
        }
    }
    // Freehand strokes and fills saved their state at the press, so this undo takes out all they
    // have drawn since.
    OnEditUndo();
}
