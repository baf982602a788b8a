#pragma once
// The base of every object on a frame: the drawing objects and the frame's root object.
// It holds what all objects share (name, flags, colours, font, group membership, styles,
// outline) and a tracker with the position rectangle, the unrotated rectangle and the
// rotation angle; the class-specific behaviour is reached through its virtual operations.

#include "objects/FontDesc.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Serializable.h"

#include <QString>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class LayoutPage;
class clsExtDib;
class LayoutViewServices;
class clsAnchorFmt;
class clsAnchorHolder;
class clsGroupInfo;
class clsLineEndLink;
class clsObjRotTracker;
class clsPropCombo;
class clsPropList;
class clsPropObj;
struct HandleColors;

// Drag feedback that an object draws itself: a band through points and square frames
// centred on points, all in page coordinates.
struct TrackFeedback {
    std::vector<platform::Point> band;
    std::vector<platform::Point> markers;
};

class clsLumenObj : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsLumenObj)

public:
    static constexpr int kObjectVersion = 400;
    // The separator between outlines in a gathered point list.
    static constexpr platform::Point kOutlineSeparator{-999, -999};
    // Line corner code of an object that is not a line.
    static constexpr int kNoLineCorner = 24;

    enum DrawingStyle { kOpaque = 0, kTranslucent = 1 };
    enum LineStyle { kSolid = 0, kDot = 1, kDash = 2 };

    // Property ids (string ids of the names).
    enum PropertyId : unsigned {
        kPropName = 27142,
        kPropLeft = 27136,
        kPropTop = 27138,
        kPropWidth = 27140,
        kPropHeight = 27141,
        kPropRotationAngle = 27049,
        kPropFillColor = 27154,
        kPropLineColor = 27155,
        kPropFont = 27158,
    };

    clsLumenObj();
    ~clsLumenObj() override;
    clsLumenObj(const clsLumenObj&) = delete;
    clsLumenObj& operator=(const clsLumenObj&) = delete;

    // The object record; see the archive layout in Serialize's definition.
    void Serialize(platform::Archive& ar) override;

    // Creation and copying.
    virtual void InitNew(LayoutViewServices* view, const platform::Rect* rect, bool useDefaults);
    virtual void CopyFrom(const clsLumenObj& src);
    // A new object of the same class into which CopyFrom copied this one.
    std::unique_ptr<clsLumenObj> Clone() const;
    // The per-class default file: one untagged record of the class, named by the class
    // name, in the user's configuration folder.
    virtual QString GetDefaultFileName() const;
    QString GetDefaultFilePath() const;
    static constexpr int kStoreDefault = 0;
    static constexpr int kLoadDefault = 1;
    // kStoreDefault writes this object's record as its class's default file (through a
    // temporary file, so a failed write keeps the old one). kLoadDefault reads the file
    // into this object, all or nothing: a file that is missing, too large, damaged, cut
    // short or holding more than one record of the class changes nothing (a damaged file
    // is noted in the log). True when the file was written or read.
    virtual bool SerializeDefault(int mode);
    // A new object's values: its class's default file when there is a sound one, then the
    // options, which win for the fields they cover.
    virtual void SetDefaults();
    // Completes a new object before it goes on the page; false refuses it.
    virtual bool AcquireContent() { return true; }
    // Names the file a new object takes its content from when it is completed; only an
    // image has such content.
    virtual void SetImageFile(bool /*pending*/, const QString& /*name*/) {}
    // Gives a new image the picture it is completed with in place of a file, with the
    // picture's pixels as it decodes them; nothing for the other objects.
    virtual void SetImagePicture(const clsExtDib& /*picture*/, const QImage& /*decoded*/) {}
    // Replaces the text of an object that shows text; nothing for the others.
    virtual void SetTextContent(const QString& /*text*/) {}
    // The text of an object whose text can be edited; false for the others.
    virtual bool GetTextContent(QString* /*out*/) const { return false; }
    // How the text is aligned while it is edited in place: 0 left, 1 centred, 2 right.
    virtual int GetEditStyle() const { return 1; }
    // Whether its text may hold line breaks.
    virtual bool AllowsLineBreaks() const { return false; }

    // Hit testing and painting.
    virtual int HitTest(platform::Point pt);
    // Draws the object (and nothing else: the selection marks are the tracker's).
    virtual void Paint(QPainter& painter);
    virtual void Draw(QPainter& /*painter*/) {}
    virtual bool ShowStatusHint(const QString& text);
    // Draws the drawn points with the object's pen and fill, moved by the view's canvas
    // origin unless noCanvasOffset.
    virtual void DrawOutline(QPainter& painter, bool noCanvasOffset);

    // Properties.
    virtual std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full);
    virtual void GetProperties(clsPropList& list, bool full);
    virtual void OnPropertyChanged(unsigned id);
    // Eight cursor choices of a cursor property.
    virtual void AddCursorChoices(clsPropCombo& choice);

    // View binding and repaint bookkeeping.
    virtual void SetView(LayoutViewServices* view);
    // The bound view, else the active layout view, else null.
    virtual LayoutViewServices* GetView() const;
    virtual void InvalidateArea(platform::Rect* out);
    virtual void InvalidateOldRect(platform::Rect* out);
    virtual void Update(bool full, int hint);
    void UpdateNow(bool full) { Update(full, 0); }
    void Redraw() { Update(true, 0); }
    virtual void RefreshLinkedInArea();

    // Geometry.
    virtual void SetRect(const platform::Rect& rect);
    virtual void SaveRects();
    virtual void EnsureTracker();
    virtual void UpdateRectFromPoints();
    clsObjRotTracker* GetTracker() const { return m_tracker.get(); }
    virtual platform::Rect GetPaintRect(bool device);
    virtual platform::Rect GetBoundRect(bool device) const;
    virtual platform::Rect GetStatusRect(bool own);
    virtual bool IntersectsRect(const platform::Rect& rect) const;
    virtual bool IsStatusRectHidden() const { return false; }
    virtual bool GetRect(platform::Rect* out) const;
    virtual void SetUnrotatedRect(const platform::Rect& rect);
    virtual void SetAngle(double degrees);
    virtual void SetTrackerRect2(const platform::Rect& rect);
    virtual void OnRectChanged(const platform::Rect& old);
    virtual bool IsRotationFitted() const { return true; }
    // Scales the unrotated rectangle to the new bounding width; returns the angle.
    virtual double FitToRect(const platform::Rect& old);
    // Makes the points follow the rectangle a move or resize has just given the object;
    // nothing for objects whose points are built from the rectangle.
    virtual void FitPointsToRect() {}

    // Outline and rotation.
    virtual void BuildOutline();
    virtual void FitOutline();
    virtual void RebuildPoints();
    // The outline, or for a rotated shape the drawn points relative to the rotation centre.
    virtual std::vector<platform::Point> GetOutlinePoints() const;
    const std::vector<platform::Point>& GetPoints() const { return m_outline; }
    int GetPointCount() const { return static_cast<int>(m_outline.size()); }
    const std::vector<platform::Point>& GetDrawnPoints() const { return m_drawn; }
    platform::Rect GetPointsRect() const;
    static platform::Rect BoundsOfPoints(const platform::Point* points, int count);
    // Whether the point lies in the pixel region of the polygon through the points, filled
    // by the winding rule.
    static bool PolygonContains(const std::vector<platform::Point>& points, platform::Point pt);
    // Turns count points by the angle (degrees, clockwise on the screen) about (cx, cy),
    // each coordinate truncated toward zero after adding 0.5. The same array may be given
    // as source and destination: its points are then taken relative to (cx, cy) first.
    static void RotatePoints(const platform::Point* source, platform::Point* destination, int count,
                             double degrees, int cx, int cy);

    // Shape queries.
    virtual bool IsRotatedShape() const;
    virtual bool IsPlainRect() const;
    virtual bool IsLineShape() const { return GetLineCornerCode() != kNoLineCorner; }
    virtual int GetLineCornerCode() const { return kNoLineCorner; }
    virtual bool IsEnabled() const { return m_enabled; }
    virtual bool IsVisible() const { return m_visible; }
    virtual void LatchVisible() { m_shown = m_visible; }
    virtual bool IsMovable() const { return m_movable; }
    virtual bool IsResizable() const;
    virtual bool IsRotatable() const { return false; }
    virtual bool HasEditableText() const { return m_editableText; }
    virtual bool IsClosed() const { return true; }
    virtual bool IsEditable();
    // Whether the object's size is its content's own (an image's picture), so that it stands
    // on a page however small, where a drawn object of at most 1 x 1 pixel is refused.
    virtual bool IsSizedByContent() const { return false; }

    // Tracking with the mouse: called before and after a tracker loop runs on the object.
    virtual void OnBeginTrack() {}
    virtual void OnEndTrack(int /*reason*/) {}
    // At each step of a drag while the view has no selection: the object may adjust the
    // dragged rectangle (page coordinates, the handle's edges); 0 when it leaves it.
    virtual int OnTrackRect(int /*handle*/, platform::Rect* /*rect*/) { return 0; }
    // The feedback the object shows itself for the dragged rectangle (page coordinates)
    // instead of its outline; false when the tracker shows the outline.
    virtual bool DrawTrackFeedback(const platform::Rect& /*rect*/, TrackFeedback* /*out*/) {
        return false;
    }

    // Point editing. A press in the view's point-edit mode (client point): true when it
    // changed the points (the view records the change as one undo step); false when the
    // object edits no points or the press changed nothing, and the view then leaves the mode.
    virtual bool OnPointEditPress(platform::Point /*client*/, bool /*shift*/) { return false; }
    // The cursor the view sets over a page point in point-edit mode; 0 for none.
    virtual int SetVertexCursor(platform::Point /*pt*/, bool /*shift*/) const { return 0; }
    // Opens a closed outline or closes an open one; false when nothing changed (always in
    // the base).
    virtual bool ToggleClosed(platform::Point /*pt*/) { return false; }

    // Selection.
    // Draws the selection marks with a painter in device coordinates: the tracker's handles.
    virtual void DrawTracker(QPainter& painter, const HandleColors& colors, bool freeRotate,
                             bool viewHasSelection);
    bool IsSelected() const;
    virtual void Select(bool primary);
    virtual void Deselect(bool repaint);
    virtual void MarkAttachedHandles() {}

    // Naming.
    // Names the object: its own name when free on the page; else (n < 0) the base;
    // else base followed by the first free number from n. Returns the next number to try.
    int MakeUniqueName(const QString& base, int n);
    virtual QString GetTypeName() const;
    virtual QString GetName() const { return m_name; }
    static QString LoadTypeName(unsigned id);

    // Groups and anchors.
    virtual std::unique_ptr<clsGroupInfo> NewGroupInfo() const;
    // Its own group record; for a selected grouped object without one, the record of the
    // first object of the selection list of the same group that carries one.
    virtual clsGroupInfo* GetGroupInfo();
    clsGroupInfo* GetOwnGroupInfo() const { return m_groupInfo.get(); }
    void SetGroupInfo(std::unique_ptr<clsGroupInfo> group);
    // Detaches the own group record and hands it over.
    std::unique_ptr<clsGroupInfo> TakeGroupInfo();
    virtual clsAnchorHolder* GetAnchorHolder(int kind) { return GetAnchorHolderOr(kind, nullptr); }
    virtual clsAnchorHolder* GetAnchorHolderOr(int kind, clsAnchorHolder* fallback);
    clsAnchorFmt* GetAnchorList(int kind);
    // The group frame when the object's group record offers anchors, else the bounds.
    virtual platform::Rect GetAnchorRect() const;
    // Written at the link-or-extra place of the object record; the line family fills it.
    virtual void SerializeExtra(platform::Archive& /*ar*/) {}
    // The straight line's link of its two ends; null for every other object.
    virtual clsLineEndLink* GetLineEndLink() { return nullptr; }
    const clsLineEndLink* GetLineEndLink() const {
        return const_cast<clsLumenObj*>(this)->GetLineEndLink();
    }
    // Frees both ends of its own link by name and clears the attached counts of its
    // kind-0 anchors.
    virtual bool DetachLinks();
    // Before the object goes: gives its own ends back to their anchors and frees every
    // line end on the page that names it.
    virtual bool DetachFromAnchors();

    // Colours, font and line.
    virtual platform::COLORREF GetPageColor(LayoutPage* page) const;
    virtual const platform::LogFont& GetFontRef(const platform::LogFont* candidate) const;
    virtual void SetLogFont(const platform::LogFont& font) { m_font.LogFont() = font; }
    virtual void SetLineColor(platform::COLORREF color) { m_lineColor = color; }
    virtual void SetFillColor(platform::COLORREF color) { m_fillColor = color; }
    virtual bool GetLogFont(platform::LogFont* out, bool resolve) const;
    virtual bool GetLineColor(platform::COLORREF* out) const;
    virtual bool GetFillColor(platform::COLORREF* out, bool always) const;
    virtual bool IsFillTransparent() const;
    virtual bool GetLineWidth(int* /*out*/) const { return false; }
    virtual bool GetPenStyle(int* /*out*/) const { return false; }
    virtual void SetLineWidth(int /*width*/) {}
    virtual void SetPenStyle(int /*style*/) {}
    virtual platform::COLORREF* GetCustomColors() const;

    // Fields, in the order of the object's record where archived.
    int m_version = kObjectVersion;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_shown = false;
    platform::COLORREF m_fillColor = platform::kColorNone;
    platform::COLORREF m_lineColor = platform::kColorNone;
    clsFontDesc m_font;
    int m_groupId = -1;
    bool m_changed = false;
    int m_drawingStyle = kOpaque;
    int m_lineStyle = kSolid;
    platform::Rect m_textRect;
    platform::Rect m_editRect;
    // The mirror flag: the object's rectangle may run from any corner, so that it keeps its
    // direction. Set only by the straight line's constructor; neither archived nor copied.
    // The view hands it to the tracker as a drag's allow-invert flag, leaves the tracked
    // rectangle of such an object as it is, and the drag outline flips only for it.
    bool m_lineTracking = false;
    platform::Rect m_savedBoundRect;
    platform::Rect m_savedPaintRect;
    int m_width = 0;
    int m_height = 0;
    bool m_movable = true;
    bool m_resizable = true;
    bool m_rotatable = true;
    bool m_editableText = true;
    bool m_vertexEditing = true;
    QString m_name;

protected:
    // The outline relative to the centre of the unrotated rectangle.
    std::vector<platform::Point> m_outline;
    // The outline rotated and moved to page coordinates.
    std::vector<platform::Point> m_drawn;
    std::unique_ptr<clsObjRotTracker> m_tracker;
    std::unique_ptr<clsGroupInfo> m_groupInfo;
    LayoutViewServices* m_view = nullptr; // not owned
    // While the preview plays, a non-zero word draws the object only when its latched
    // visible flag is set. Nothing sets it yet: every object is drawn.
    int m_previewVisibility = 0;

    // The frame root answers true; its record stores no rectangle and no rotation.
    virtual bool IsFrameRoot() const { return false; }
    // Makes the tracker when there is none, leaving an existing one as it is.
    void EnsureTrackerKeepingState();
    // The Font value bound to the font record, applied at once; null when the object has
    // no font (GetLogFont answers false).
    std::unique_ptr<clsPropObj> CreateFontProperty();
    bool PreviewPlays() const;
    int ViewZoom() const;
};
