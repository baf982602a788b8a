#pragma once
// How the program's objects answer what a user does, worked out for the sessions' model from
// the rules the program follows, never read back from the program: the values of a new
// object and its default name, the rectangles, turned outlines and anchors of objects, how
// a line's ends snap to anchors and follow them, how a text grows to its words, how a
// picture keeps its aspect ratio, which object a press picks and what a drag does with it,
// and the arrange, order, group and turn commands. Each rule says which of the program's
// rules it computes; where the model allows for the program instead of computing a value,
// the allowance is in ModelAllowances.h.

#include "SessionModel.h"
#include "common/OrvexOptions.h"

#include <QRgb>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rules {

using Object = SessionModel::Object;
using Frame = SessionModel::Frame;
using LineEnd = SessionModel::LineEnd;
using platform::Point;
using platform::Rect;

// --- an object's values ----------------------------------------------------------------

// The fields of an object's values, as SessionModel::Object::properties keys them.
inline const std::string kName = "name";
inline const std::string kFill = "fill";
inline const std::string kLine = "line";
inline const std::string kWidth = "width";
inline const std::string kDrawingStyle = "drawing style";
inline const std::string kLineStyle = "line style";
inline const std::string kTextColour = "text colour";
inline const std::string kText = "text";
inline const std::string kAlignment = "alignment";
inline const std::string kArrowhead = "arrowhead";
inline const std::string kArrowheadType = "arrowhead type";
inline const std::string kArrowheadHeight = "arrowhead height";
inline const std::string kArrowheadLength = "arrowhead length";
inline const std::string kOpacity = "opacity";
inline const std::string kTransparent = "transparent";
inline const std::string kKeepAspect = "keep aspect";
inline const std::string kLayout = "layout";

// The fields an object of the kind holds.
std::vector<std::string> FieldsOf(const std::string& kind);
// The field a row of the Property Sheet sets; empty for the rows that set the object's
// position, size or angle.
std::string FieldOfRow(const std::string& row);
int IntField(const Object& object, const std::string& field);

// The type name of the kind, which its default names start with.
std::string TypeName(const std::string& kind);
bool IsThin(const std::string& kind);
bool IsLine(const Object& object);
bool IsPolyline(const Object& object);
// IsTooSmallToAdd: at most one pixel each way, which the view never puts on a page; a
// picture, sized by its content, is never too small.
bool IsTooSmallToAdd(const Object& object);
// A polyline or stroke whose last vertex is its first, with three vertices or more.
bool IsClosed(const Object& polyline);
// Its vertices on the page: relative to the middle of its rectangle (GetVertex).
std::vector<Point> PageVertices(const Object& polyline);
// The first vertex whose editing handle (the 4 by 4 square about it) holds the page point;
// -1 when none.
int VertexAt(const Object& polyline, Point page);
// A vertex can go (CanDeleteVertex): more than two remain, and one more closing it.
bool CanDeleteVertex(const Object& polyline);

// A new object of the kind as the drawing tools, the joining of lines or a picture's
// insertion make it: the values the options give it (the object defaults, then its
// class's own), at the rectangle, unnamed.
Object NewObject(const std::string& kind, const OrvexOptions& options, const Rect& rect);
// An object as it is read from a file or the clipboard: its tracker's minimum size the
// general 10 by 10 until an update sets its own.
void AsRead(Object& object);
// An object put back from an undo record: a copy no drag has touched, its rectangle worked
// out again from its points as the page is read back (a box keeps its border inside).
void AsRestored(Object& object);
// The colour the object draws at the middle of its box when the model knows it: an opaque
// box's or ellipse's fill, where its border and smoothed edge are far, or a picture of one
// colour drawn opaque over its box.
std::optional<QRgb> DrawnAtMiddle(const Object& object, const OrvexOptions& options);
// A polyline or stroke through the page points: its rectangle their bounds, its vertices
// relative to that rectangle's centre.
Object NewPolyline(const std::string& kind, const OrvexOptions& options,
                   const std::vector<Point>& points);

// An object not on a page given the position rectangle as SetRect gives it: a turned
// shape's unturned rectangle moves along (its size kept), and the frame of the group it
// carries moves with it.
void MoveObject(Object& object, const Rect& r, const OrvexOptions& options);

// The name an object added to the page takes (the view's default naming): its own when no
// object of the page has it, else its type name followed by the first free number from
// the view's number for the kind, which then moves past the number used.
void NameOnAdding(Object& object, const Frame& page, std::map<std::string, int>& nextNumber);

// --- geometry ----------------------------------------------------------------------------

// Whether the object turns: rectangles and ellipses, and a text whose font scales smoothly
// (the text object's TrueType answer).
bool IsRotatable(const Object& object, const OrvexOptions& options);
// A turned shape: it turns and its angle is not 0 (never a line).
bool IsRotatedShape(const Object& object, const OrvexOptions& options);
// The object's position rectangle: the bounds of its turned outline, or its rectangle.
Rect Bounds(const Object& object);
// The outline of a turned shape on the page, as its drawn points hold it: its outline
// turned by its angle about the middle of its unturned rectangle.
std::vector<Point> TurnedOutline(const Object& object, const OrvexOptions& options);

// The page and the view an edit works on, and what the view is doing meanwhile.
struct Env {
    const OrvexOptions* options = nullptr;
    int zoom = 100;
    // The view's selection list is empty: one object or none is selected.
    bool selectionListEmpty = true;
    // The view reads a page back (a paste being placed): texts keep their size, lines
    // neither turn over nor snap and polylines keep their vertices.
    bool batch = false;
    // A polyline's segments are being drawn: they snap to no anchor.
    bool drawingChain = false;
};

// The edits of one frame's objects, each done as the program's object does it, including
// what follows from it: the lines caught by an object's anchors follow it, a text grows to
// its words, a circle gives up its angle, a picture keeps its aspect ratio.
class PageEdit {
public:
    PageEdit(Frame& frame, Env env) : m_frame(frame), m_env(env) {}
    Env& Environment() { return m_env; }
    Frame& Page() { return m_frame; }
    Object& At(int place) { return m_frame.objects[size_t(place)]; }

    // AddObject: the object, unless it is too small to add, named and put at the front of
    // the page, then updated (a turned shape standing where it was stored); false
    // when it is refused.
    bool Add(Object object, std::map<std::string, int>& nextNumber);
    // SetRect: the position rectangle becomes r; a turned shape keeps its angle (its
    // rectangle moves along, or fits the new size), a group's frame moves with the member
    // carrying it.
    void SetRect(int place, const Rect& r);
    // The object's own box dragged with the mouse: a polyline's vertices fit the box the
    // drag ends with at once, before it is set (and once more by the update after it).
    void FitPointsToDraggedBox(int place, const Rect& dragged);
    // A vertex of a polyline dragged to the page point in point-edit mode (EditVertexAt): the
    // closing vertex follows the first; then an open polyline whose last vertex came within 4
    // pixels of its first closes, else one of the first pair of neighbours within 4 pixels
    // from two before the vertex on is removed while more than the fewest remain; the
    // rectangle fits the vertices again and the object is updated.
    void MoveVertex(int place, int vertex, Point page);
    // A press on a segment in point-edit mode (not on a vertex), dragged to the page point:
    // a new vertex there after the segment's first, then one of the first pair of neighbours
    // within 4 pixels from two before the segment's first vertex on is removed while more
    // than the fewest remain (an open polyline does not close); the rectangle fits the
    // vertices again and the object is updated.
    void InsertVertex(int place, int segment, Point page);
    // A vertex pressed with Shift in point-edit mode, when the polyline can spare it: it
    // goes, and a closed polyline's closing vertex, when it is the first that goes, takes
    // the place of the second; the rectangle fits the vertices again and the object is
    // updated.
    void DeleteVertex(int place, int vertex);
    // Open/Close (ToggleClosed at the page point (-1, 1)): a closed polyline starts at the
    // vertex whose handle holds that point, if any but the first, then its first vertex moves
    // to the middle of its rectangle (rounded up), which opens it; an open one takes its first
    // vertex again at its end. The rectangle fits the vertices and the object is updated.
    // False, changing nothing, for a turned polyline.
    bool ToggleClosed(int place);
    // Update with its full work: lines caught by the object's anchors follow it, and the
    // object's rectangle is worked out again from its points (a line's ends may snap).
    // Without it (the view refreshing its focused object), only what each kind of object
    // does first: a text grows to its words (with the full work), a circle gives up its
    // angle, a polyline's points fit its box (outside a batch), a line takes its direction,
    // a picture keeps its aspect ratio.
    void Update(int place, bool full = true);
    // SetAngle as the base object does it: the angle alone.
    void SetAngle(int place, double angle);
    // The view's re-attaching of the lines among the objects: each updated, then each line's
    // caught ends put on their anchors.
    void ReattachLineLinks(const std::vector<int>& places);
    // The view's ScaleSelection: each object's rectangle mapped from one frame to the other,
    // a vertical or horizontal line kept so; the group's record held apart meanwhile, then
    // every object updated, the one carrying the record last.
    void ScaleSelection(const std::vector<int>& places, const Rect& from, const Rect& to);
    // The frames of the selected objects' groups worked out again from their selected
    // members.
    void InvalidateGroups(const std::vector<int>& selection);
    // The lines whose ends are caught by the object's anchors follow them.
    void ReRouteLines(int place);
    // The dragged corner of a line being drawn or dragged alone by a handle, caught by the
    // first anchor whose square holds it (the line's adjustment at each step of the drag):
    // the rectangle's edges that run through the corner move to the anchor.
    void SnapDraggedCorner(Rect& rect, Point corner);
    // A line's ends snapped to the anchors in reach; true when one snapped.
    bool ReSnap(int place, bool always);
    // A typed Left, Top, Width or Height of the Property Sheet as the object takes it
    // (OnPropertyChanged): the rectangle's other edge follows; a turned shape's typed side
    // moves its outline there, its unturned rectangle following as its rounded points land;
    // a turned shape keeps its size.
    void TypePosition(int place, const std::string& row, int value);
    // The object's turned outline worked out again (RebuildPoints).
    void UpdateDrawn(int place);
    // The lines caught by the object let go of it (it leaves the page).
    void DetachLines(int place);

    // A straight line's end points on the page, in the order its direction gives them.
    void EndPoints(const Object& line, Point* first, Point* second, int* firstPosition,
                   int* secondPosition) const;
    // The anchors of the object: (id, position) pairs; none for a line or polyline.
    std::vector<std::pair<int, int>> AnchorsOf(const Object& object) const;
    Point AnchorPoint(const Object& object, int position) const;

private:
    void RebuildPoints(Object& object);
    void UpdateRectFromPoints(int place);
    void UpdateLineRect(int place);
    void NormalizeOrientation(int place);
    void SetEndPoints(int place, Point first, Point second, int firstPosition, int secondPosition);
    // An anchor that catches a point: the object's place, the anchor's id and position, and
    // its point on the page.
    struct Catch {
        int place;
        int id;
        int position;
        Point at;
    };
    // The first anchor whose square (16 pixels, grown by one) holds the point, the objects
    // taken from the back-most to the front-most, the one at `except` left out.
    std::optional<Catch> AnchorCatching(Point point, int except) const;
    bool SnapEnd(int place, int end, Point* point, int* position);
    bool FollowAnchors(int line, int owner);
    void GrowText(int place);
    void KeepPictureAspect(int place);
    void FitPolylinePoints(Object& polyline, const Rect& r);
    // The rectangle made the bounds of the vertices given on the page, which are kept
    // relative to its middle (NormalizePoints), then the full update.
    void NormalizeVertices(int place, const std::vector<Point>& onPage);
    // The vertices within 4 pixels of each other about the vertex merged; `closing`: an open
    // polyline whose ends met closes instead (a moved vertex, not an inserted one).
    void MergeCloseVertices(std::vector<Point>& vertices, int vertex, bool closing);

    Frame& m_frame;
    Env m_env;
    bool m_keepingAspect = false;
};

// The text's box grown to its words as the text object measures them: the words wrapped in
// the box less its border, and the box widened and lengthened to hold them, never shrunk.
Rect GrownTextBox(const Object& text, const Rect& box, const OrvexOptions& options);

// A straight line's rectangle after its ends are set at the two points by their positions
// on the rectangle (the link's SetEndPoints).
Rect RectFromEndPoints(Rect rect, Point first, Point second, int firstPosition, int secondPosition);

// The free-hand view's stroke from the points it took: closed when its ends lie within 10
// pixels, then simplified to the inner points where it turns by 5 degrees or more between
// segments of a pixel or longer.
std::vector<Point> SimplifiedStroke(std::vector<Point> points);

// The turn of points about a centre as the program's objects turn them (RotatePoints:
// positive angles clockwise, each coordinate truncated after adding a half).
std::vector<Point> RotatePoints(const std::vector<Point>& points, double degrees, int cx, int cy);
// The smallest rectangle around the points, widened by one where it would be empty.
Rect BoundsOfPoints(const std::vector<Point>& points);

// The box of a picture given a new size in the Image Editor: the box it had, then updated
// as a picture is: at the picture's own size in the layout Fixed Original Size when not
// turned; else, keeping the aspect ratio, the height follows the width when the two differ
// from the new aspect ratio by two pixels or more, or the width follows a height too low.
Rect PictureBoxForAspect(Rect box, int keepAspect, int layout, double angle, QSize size);

} // namespace rules
