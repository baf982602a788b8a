#pragma once
// How the frame view answers the mouse, worked out for the sessions' model from the rules the
// view follows, never read back from the program: which object a press picks (its hit test
// with handles, thin lines' tolerance, unfilled boxes, ellipses and turned outlines), what
// the tracker's drag leaves of a moved or resized rectangle, and what a press with the
// Select tool dragged to another point does to the page. Coordinates on the screen are the
// view's client coordinates; the view's own mapping between page and client is given.

#include "ObjectRules.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace rules {

// How the view maps page and client points at its zoom and scroll position.
struct ViewMap {
    int zoom = 100;
    std::function<Point(Point)> toClient;
    std::function<Point(Point)> toPage;
    // The grid's steps on the page while the grid is shown; 1 by 1, which snaps nothing,
    // while it is hidden.
    platform::Size grid{1, 1};
    Rect ToClient(const Rect& r) const {
        return Rect(toClient(r.TopLeft()), toClient(r.BottomRight()));
    }
    Rect ToPage(const Rect& r) const { return Rect(toPage(r.TopLeft()), toPage(r.BottomRight())); }
};

// The zooms Zoom In and Zoom Out step through, in per cent, for a page far smaller than the
// largest zoom could show; each goes to the next step past the zoom shown, and stops at the
// ends.
inline constexpr std::array<int, 12> kZoomSteps = {10,  25,  50,  75,  100, 125,
                                                   150, 200, 300, 400, 600, 1000};
int NextZoom(int zoom);
int PreviousZoom(int zoom);

// The smallest size a drag leaves of a new object of the kind on the screen (its tracker's
// minimum size): a box twice its border and one, a line or stroke a pixel, else 10 by 10.
platform::Size MinimumSize(const std::string& kind, const OrvexOptions& options);
// The box a new object drawn by a drag takes: the box dragged out (turned the right way unless
// it is a line), or, when that is smaller both ways than the object's smallest size, the
// object's default box centred on the press, kept at the page's corner and its corner put on
// the grid, as a click gives.
Rect DrawnBox(const Rect& dragged, Point press, const std::string& kind,
              const OrvexOptions& options, platform::Size grid);
// The value rounded to the nearest multiple of the step (halves away from the page's
// origin for positive values; the integer division truncates toward zero).
int SnapToGrid(int value, int step);
// The tracker's snapping of a rectangle on the page to the grid's steps as a handle drags
// it: the edges the handle moves go onto the grid, except a right or bottom edge left at the
// tracker's smallest size; a move puts the top-left corner on the grid and keeps the size
// the object had; an object being drawn (`drawn`) also puts its press corner on the grid.
void SnapEdgesToGrid(Rect& r, int handle, platform::Size grid, bool drawn, const Rect& saved,
                     platform::Size minimum);
// The tracker's minimum size kept by moving the dragged edge of the handle away from the
// other (a line keeps its direction).
void KeepMinimumSize(Rect& r, int handle, platform::Size minimum, bool allowInvert);

// The object's answer to a press at the page point (its HitTest): -1 nothing, 0 to 7 a handle
// (only while it is selected), 8 inside.
int HitTest(const Object& object, Point page, bool selected, const ViewMap& view,
            const OrvexOptions& options);
// The handle the tracker's loop takes for a press at the client point on a selected object
// (the loop's own hit test of the rectangle on the screen, with the handles' plain squares):
// -1 outside, 0 to 7 a handle, 8 a move; a line's side handles are its corners.
int LoopHandle(const Object& object, Point client, const ViewMap& view);
// The rectangle a drag of the handle leaves, pressed at the client point and released at
// the other: the tracker keeps the minimum size on the screen, a move keeps the size and a
// turned shape its aspect ratio. A line dragged alone by a corner (`alone`, the page it is
// on) has the corner caught by the anchors at each step. Nothing when the rectangle comes
// back unchanged.
std::optional<Rect> TrackedRect(const Object& object, int handle, Point from, Point to,
                                const ViewMap& view, PageEdit* alone);

// The first segment of the polyline (its index is its first vertex's) that passes within
// the point-edit tolerance of the page point at the zoom: 500 / zoom pixels of the page, as
// the polyline's HitTestSegment takes it (with no floor of one); -1 when none does.
int SegmentAt(const Object& polyline, Point page, int zoom);
// Whether a press at the client point lands on the segment alone, with room to spare: the
// segment is the one the press takes (no vertex's handle holds it, no earlier segment is in
// reach), and no vertex lies within 8 pixels of the page and no other segment within 3
// pixels past the tolerance, so that a pixel either way would not change what it takes.
bool ClearlyOnSegment(const Object& polyline, const ViewMap& view, Point client, int segment);

// A press in point-edit mode at the client point on the polyline alone selected, dragged to
// the other (the polyline's EditVertexAt with the view's point drag): the vertex whose
// handle holds the press (-1 none), else the segment the press is on (-1 none), where a new
// vertex is put at the press; and the page point the vertex is dropped on, the release point
// kept in the client area (a pixel inside its right and bottom edges) and drawn to the line
// of a neighbour of the vertex (the segment's ends for a new one) within 4 pixels across or
// down on the screen (the previous one first), or onto the grid steps when the grid's steps
// are both 2 or more. Nothing is dropped where the drop lands on the vertex's or the press's
// page point: the press is then declined, which ends point-edit mode.
struct VertexDrop {
    int vertex = -1;
    int segment = -1;
    std::optional<Point> dropped;
};
VertexDrop DropVertex(const Object& polyline, const ViewMap& view, Point from, Point to,
                      const Rect& client);

// The selection of the view: the focused object's place and the selection list (focused
// first), empty when one object alone is selected.
struct ViewSelection {
    int focus = -1;
    std::vector<int> listed;
};

// What a press with the Select tool at `from`, dragged to `to`, did to the page.
struct DragOutcome {
    // The text editor opened on a group member's text (the press landed in it).
    bool editorOpens = false;
    // The view recorded the drag as a step, with this selection.
    bool recorded = false;
    SessionModel::Selection selection;
    // What the press picked and how: for the report.
    std::string what;
};
DragOutcome PressAndDrag(PageEdit& page, const ViewMap& view, const ViewSelection& selection,
                         Point from, Point to);

// The selection after a press of the right button at the page point, before its menu opens:
// kept when the point is on a selected object, else the front-most object there alone (a
// group's member too), or nothing.
ViewSelection RightButtonPick(PageEdit& page, const ViewMap& view, const ViewSelection& selection,
                              Point p);

// The arrange commands of the Object menu.
enum class Arrange {
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    AlignVertMiddle,
    AlignHorzMiddle,
    SpaceAcross,
    SpaceDown,
    CenterVertical,
    CenterHorizontal,
    SameWidth,
    SameHeight,
    SameSize,
};
// Whether the command is enabled for the selection: the alignments and sizes for a
// multiple selection, centring for a focused object, spacing for three or more objects
// of which none is grouped.
bool ArrangeEnabled(Arrange command, PageEdit& page, const ViewSelection& selection);
// The command on the selection, as the view's alignment, centring and spacing do it: to the
// focused object (its group's frame when it is grouped), groups moving or scaling whole.
void ApplyArrange(Arrange command, PageEdit& page, const ViewSelection& selection);

// Rotate Right: enabled for a focused object that turns, with no listed object grouped and
// every listed object turning; each turns a quarter clockwise.
bool RotateRightEnabled(PageEdit& page, const ViewSelection& selection);
void RotateRight(PageEdit& page, const ViewSelection& selection);

// Free Rotate, Un-rotate and the format bar's rotation box (the view's rotation
// availability): one object alone selected that turns, or a selection that is one group
// whose members all turn; the rotation box also asks that they share one angle.
bool RotationAvailable(PageEdit& page, const ViewSelection& selection, bool sameAngles);
// The view's RotateSelection with an angle and a turn (delta): a selection that is one group
// whose record a selected member carries turns by the delta, or by what brings the
// carrier's angle to the angle, each member's middle turned about the middle of the group's
// frame; any other selection's objects each take the angle, or turn by a delta that is not 0,
// their angles kept in (-180, 180].
void TurnSelection(PageEdit& page, const ViewSelection& selection, double angle, double delta);

// A press with the Select tool while free-rotate mode is on, dragged through client points:
// a press on a handle of the object alone selected, or of the whole frame of a selection
// that is one group, turns it by the angle from the middle of its unturned rectangle on the
// screen to the point released at, less the angle to the point pressed; any other press
// ends the mode.
struct FreeRotateDrag {
    // The press was on a handle: the mode stays on.
    bool onHandle = false;
    // The view turned the selection (a move changed the angle and the release left it
    // changed).
    bool turned = false;
    // The angle the object alone takes, or the turn of the group.
    double angle = 0.0;
    bool group = false;
};
// The rectangle whose handles a free-rotate press grips, and its unturned rectangle: the
// object alone's, or the selection's bounds for one group with its record among the
// selected; nothing when neither.
std::optional<std::pair<Rect, Rect>> FreeRotateFrame(PageEdit& page,
                                                     const ViewSelection& selection);
// The client point in the middle of the handle of that rectangle, when the rectangle answers
// the handle there.
std::optional<Point> FreeRotateHandle(PageEdit& page, const ViewSelection& selection,
                                      const ViewMap& view, int handle);
FreeRotateDrag PressFreeRotate(PageEdit& page, const ViewSelection& selection, const ViewMap& view,
                               const std::vector<Point>& clientPoints);
// The turn the view applies after a free-rotate drag (RotateSelection): the object alone
// takes the angle, the group turns by it.
void ApplyFreeRotate(PageEdit& page, const ViewSelection& selection, const FreeRotateDrag& drag);

// Group: enabled for a multiple selection that is not one group already; Ungroup for a
// multiple selection that is one group.
bool GroupEnabled(bool group, PageEdit& page, const ViewSelection& selection);
// The selection becomes one group under a new id, its focused object carrying the group's
// frame; or its group's members become free.
void Group(PageEdit& page, const ViewSelection& selection, int id);
void Ungroup(PageEdit& page, const ViewSelection& selection);

// --- what a frame shows ------------------------------------------------------------------

// A place whose colour the model knows: the object whose colour it is (its place on the
// page, front first; -1 for the frame's background), the page point and the colour; behind
// when the object is one of the background frame's.
struct KnownColour {
    int object = -1;
    Point page;
    QRgb colour = 0;
    bool behind = false;
};
// The part of the screen the object's drawing reaches: its position rectangle grown by its
// smoothed edges, its border and a line's arrowheads at the view's zoom, and for a text
// narrower or lower than its words, by as much as the words wrapped in its width stand out
// of it (a text draws all its words, whatever its box).
Rect DrawnReach(const Object& object, const ViewMap& view, const OrvexOptions& options);
// Whether a mark of the grid may cover the screen's pixel of the page point: while the
// grid is shown with a step across of 5 or more, the view draws a small cross over the
// objects at every grid point, reaching a page pixel to its left and above it (below 100
// per cent a screen pixel shows more than one page pixel).
bool UnderGridMark(Point page, const ViewMap& view);
// The middles of the frame's objects whose colour the model knows there (DrawnAtMiddle),
// inside the page, where no object in front reaches: what the view and the exported GIF
// both show.
std::vector<KnownColour> MiddlesShown(const Frame& frame, const OrvexOptions& options,
                                      const ViewMap& view);
// What a frame of the exported GIF shows where the model knows it, drawn at 100 per cent
// without the selection's marks: the middles, of the frame's objects and of the background
// frame's where none of the frame's reaches; the frame's background where no object
// reaches, at the page's corners and on a grid across it; and every pixel of a picture
// drawn at its own size (not stretched), opaque and with no transparent colour, where
// nothing in front reaches. The page is drawn first: the frame's colour, else the background
// frame's, else the transparent colour's fill; then the background frame's objects under the
// frame's own.
std::vector<KnownColour> ColoursExported(const Frame& frame, const Frame& background,
                                         const OrvexOptions& options);

} // namespace rules
