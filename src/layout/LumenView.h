#pragma once
// The scrolling view in which one layout page is edited: it shows the page being edited
// at a zoom from 10 to 1000 per cent over the page's background, paints the objects back
// to front and the selection marks of the active view, and keeps the selection, the
// focused object, the group ids and the map from tool ids to object classes.

#include "layout/ZoomMath.h"
#include "objects/LayoutViewServices.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Document.h"

#include <QAbstractScrollArea>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QKeyEvent;
class QMimeData;
class QPainter;
class FormatControlSink;
class LayoutFrameSink;
class clsPropObj;
struct CharFormat;
class clsGroupInfo;
class clsInPlaceEdit;
class clsTrackingLoop;
class clsUndoSnapshot;
class clsLumenDoc;
class PropertySheetWindow;
class clsPropList;

namespace platform {
class Archive;
}

// Appends to the result the page objects that are in the set, from the back-most to the
// front-most, stopping once it holds as many objects as the set.
void CollectInPageOrder(const clsOwnedObjArray& page, const clsObjArray& set, clsObjArray& out);

class clsLumenView : public QAbstractScrollArea,
                     public platform::DocumentView,
                     public platform::CommandTarget,
                     public LayoutViewServices {
    Q_OBJECT
    // Opens, records and puts back the view's edit steps.
    friend class clsEditStep;

public:
    enum Command : unsigned {
        kSnapPoints = 60443,
    };
    // The first and last of the Layout bar's drop-down buttons (enabled, like the arrange,
    // group and rotation commands, while the view is editable).
    enum ArrangeCommand : unsigned {
        kFirstLayoutDropDown = cmd::kAlignBox,
        kLastLayoutDropDown = cmd::kOrderBox,
    };
    // How ApplyAlign changes each object's rectangle; any other mode moves by a given offset.
    enum AlignMode : int {
        kModeBottom = 0,
        kModeLeft = 1,
        kModeRight = 2,
        kModeTop = 3,
        kModeHorzMiddle = 6,
        kModeVertMiddle = 7,
        kModeBoth = 8,
        kModeHeight = 9,
        kModeWidth = 10,
        kModeOffset = -1,
    };
    // Toolbox tools the view itself tells apart.
    enum Tool : unsigned {
        kToolConnector = 60481,
    };
    // The cursors the view sets.
    enum CursorId : int {
        kCursorOpenHand = 171,
        kCursorClosedHand = 174,
        kCursorMoveMember = 27912,
        kCursorCross = 180,
        kCursorBrush = 188,
        kCursorPencil = 107,
    };
    // Status-bar prompts.
    enum Prompt : unsigned {
        kPromptAddObject = 373,
        kPromptDragToCreate = 374,
        kPromptFreehand = 375,
        kPromptPolyline = 376,
        kPromptMultiSelection = 380,
        kPromptSelect = 381,
        kPromptGroup = 28560,
    };
    enum : unsigned {
        kStrObjectFont = 26645,
        kStrFixedFont = 26646,
        kStrZoomPrompt = 384, // "The frame is centered in the window when not zoomed."
    };
    // Tool ids that never make an object.
    static constexpr unsigned kFirstNonObjectTool = 60496;
    static constexpr unsigned kLastNonObjectTool = 60526;
    // Grid flag bits.
    static constexpr int kGridOn = 2;
    static constexpr int kSnapRect = 12;
    // The view settings' archive schema.
    static constexpr uint16_t kSchema = 1;
    // The largest group id a page can store (the archive keeps 16 signed bits).
    static constexpr int kMaxGroupId = 0x7FFF;

    explicit clsLumenView(QWidget* parent = nullptr);
    ~clsLumenView() override;

    // Set-up once the view shows its document: scroll sizes, the framework's view list,
    // every object's saved rectangles.
    void OnInitialUpdate();
    // Selection marks are painted only while the view is active. Activated, a view without
    // a Property Sheet window takes the docked one; one that has it refills it when another
    // view was the active one (otherView).
    void OnActivateView(bool activate, bool otherView = true);
    // Leaves the framework's view list and drops the page state (objects of the current
    // page, selection, focus, pending group).
    virtual void OnViewDestroyed();

    clsLumenDoc* GetLumenDocument() const;
    // Whether this is an animation's frame view (the kind GetActivePageView finds).
    virtual bool IsPageView() const { return false; }

    // --- zoom and scrolling ---
    int GetMinZoom() const;
    int GetMaxZoom() const;
    int GetNextZoom(int z) const;
    int GetPrevZoom(int z) const;
    // The zoom steps, ascending.
    const ZoomList& GetZoomList() const { return m_arrZoom; }
    // Sets the zoom (ignored outside the limits) keeping the page point at the centre of
    // the client area there, or scrolling to the device position when one is given.
    void SetZoom(int z, std::optional<platform::Point> position = std::nullopt);
    // Zooms so that a rectangle in device coordinates fills the client area (or by the
    // factor), its top-left corner at the client's top-left. An empty rectangle changes
    // nothing.
    void ZoomToRect(const platform::Rect& rect, std::optional<double> factor = std::nullopt);
    // Scroll sizes for a page of cx by cy pixels at the zoom; both 0: the page size at 100.
    virtual void SetPageScrollSizes(int cx, int cy);
    platform::Point GetScrollPosition() const;
    void ScrollToPosition(platform::Point position);
    platform::Size GetTotalSize() const { return m_totalSize; }
    // Message 0x8100: zoom, then a queued size update and the zoom prompt.
    void OnZoomMessage(int zoom);
    // The scroll sizes follow the page size once the events waiting are handled, as a
    // posted size message would have them.
    void PostSizeUpdate();

    // --- coordinates (client = device pixels of the viewport) ---
    platform::Point ClientToDoc(platform::Point point) const override;
    platform::Rect ClientToDocRect(const platform::Rect& rect) const;
    platform::Point DocToClient(platform::Point point) const override;
    platform::Rect DocToClientRect(const platform::Rect& rect, bool addOrigin) const;
    // The painter transformation of the zoom and scroll position (page to client).
    void OnPrepareDC(QPainter& painter) const;

    // --- painting ---
    // Paints a page (the current page when none) with its background page beneath it.
    virtual void PaintPage(QPainter& painter, const platform::Rect& rect,
                           clsLumenDoc* page = nullptr);
    // Fills a rectangle white when the current page has a root object.
    virtual bool FillBackground(QPainter& painter, const platform::Rect& rect);
    // Paints the objects scaled into a target size: the page rectangle maps onto the
    // target height (a zero-height rectangle paints nothing).
    void RenderObjectsScaled(QPainter& painter, const clsObjArray& objects, platform::Size target,
                             platform::Rect pageRect);
    virtual void OnScaledRender(int /*stage*/) {}

    // The page background steps.
    void FillFrameBackground(QPainter& painter, clsLumenDoc* page);
    void FillTransparentBackground(QPainter& painter, clsLumenDoc* page);
    // The page's decoration: a frame captured while a GIF is written starts from the
    // transparent colour; the screen shows the grid's marks over the objects.
    void DrawGridMarks(QPainter& painter, clsLumenDoc* page);
    void DrawCheckerboard(QPainter& painter, const platform::Rect& rect);
    void DrawTransparencyCheckerboard(QPainter& painter, clsLumenDoc* first, clsLumenDoc* second);

    // --- grid ---
    virtual int GetGridX() const;
    virtual int GetGridY() const;
    virtual bool IsGridOn() const { return (m_nGridFlags & kGridOn) != 0; }
    virtual bool IsSnapRectOn() const { return (m_nGridFlags & kSnapRect) == kSnapRect; }
    int GetGridFlags() const { return m_nGridFlags; }

    // --- selection state ---
    bool IsEditable() const override;
    bool HasSelection() const { return !m_arrSelection.IsEmpty(); }
    void SetFocusIndex(int index) { m_nFocus = index; }
    virtual void DeselectAll(bool keepFocus);
    virtual void RefreshAllObjects();
    // Between Begin and Commit, a selection change ended is counted, and the Property Sheet
    // is refilled once, at the commit.
    virtual bool BeginSelectionChange(bool certain);
    virtual bool EndSelectionChange(bool certain);
    virtual bool CommitSelectionChange();
    bool IsSelectionChangeOpen() const { return m_bChangeOpen; }
    virtual int InvalidateGroups();
    // Deselects every object, empties the selection, focus -1; tells nobody.
    void ClearSelection();
    // Message 0x8103: selects the page object at the index (none for a negative index).
    void OnSelectFromPropertySheet(int index);

    // --- Property Sheet ---
    // The Properties command (Alt+Enter): shows or hides the main frame's Property Sheet
    // bar; without the bar, closes the view's floating window or makes and fills one.
    void OnProperties();
    // Makes or attaches the Property Sheet window and shows it; fills it when it was new to
    // the view.
    virtual void SyncPropertySheet();
    // Fills the window with the properties of the selection: several objects, the focused
    // object, or the frame. Without the bar a floating window that shows something is
    // closed instead, unless its updates are suspended.
    virtual void UpdatePropertySheet();
    // Makes the view's Property Sheet window through the installed factory; null when
    // there is none.
    virtual PropertySheetWindow* CreatePropertySheet(QWidget* parent);
    // Message 0x8102: without the bar the view's floating window is destroyed and the view
    // takes the focus; with it the window is only asked to hide.
    void ClosePropertySheet();
    PropertySheetWindow* GetPropertySheet() const { return m_pPropWnd; }
    // The view made or showed a Property Sheet window of its own.
    // Every view forgets the window (it is being destroyed).
    static void ForgetPropertySheet(const PropertySheetWindow* sheet);
    // Names a group record "Group" and the group id of the selection member at the index,
    // when the record's name is empty. Without a record, the record of that member's group.
    void MakeDefaultName(clsGroupInfo* record, int index);

    // --- groups ---
    using GroupMap = std::map<int, clsObjArray>;
    void BuildGroupMap(const clsOwnedObjArray& objects, GroupMap& map, bool onlyChanged);
    void FocusGroupLeader();
    void MakeGroup(const clsObjArray& objects, bool dropAnchors);
    bool DisableIfGroupLocked(platform::CommandUpdate& update);
    int RegroupSelection();
    bool SelectionHasGroupedObject() const;
    static int GetSelectionGroup(const clsObjArray& objects);
    void AssignNewGroupIds();
    int GetGroupCounter() const { return m_nGroupCounter; }
    // A group record to be used by the next group made (taken over).
    void SetPendingGroup(std::unique_ptr<clsGroupInfo> group);

    // --- objects of the page ---
    // The current page's objects meeting the rectangle, in index order; -1 without a page
    // or objects.
    int GetObjectsInRect(clsObjArray& out, const platform::Rect& rect, bool group);
    // The first page object of that name (exact) and class, else the root when named so.
    clsLumenObj* FindObjectByName(const QString& name, const platform::RuntimeClass* cls) override;
    void RegisterTool(unsigned toolId, const platform::RuntimeClass* cls);
    std::unique_ptr<clsLumenObj> CreateObjectForTool(unsigned toolId) const;
    // Whether the tool makes an object of a registered class.
    bool HasTool(unsigned toolId) const { return ObjectClassForTool(toolId) != nullptr; }
    // Marks the document modified when the flag is set and the document has a path.
    void SetModifiedIfNamed(bool flag);

    // The view settings archive: grid flags and size, custom colours, group counter.
    void SerializeSettings(platform::Archive& ar);

    // --- commands ---
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // --- arranging (align, size, centre, space, order) ---
    // The rectangle an object gets in the mode from the reference: 0 with a move (out is
    // the object moved by *offset), 1 with a resize (out is the new rectangle). Modes
    // outside 0 to 10 move by the given offset.
    static int ComputeAlignedRect(int mode, const platform::Rect& reference,
                                  const platform::Rect& object, platform::Rect* out,
                                  platform::Point* offset, platform::Point given);
    // Aligns or sizes the selection to the focused object (or its group), or, with an
    // offset, moves every selected object and group by it. One "Aligning" step.
    void ApplyAlign(int mode, const platform::Point* offset);
    // Centres the selection in the frame: kModeHorzMiddle across, kModeVertMiddle down.
    void CenterInFrame(int mode);
    // Equal gaps between three or more ungrouped objects, across or down. One "Spacing" step.
    void SpaceEvenly(bool across);
    // Bring to Front / Send to Back (the command id), and one place forward / backward.
    void ChangeOrder(unsigned command);
    void ChangeOrderStep(unsigned command);

    // --- grouping and rotation commands ---
    void OnGroup();
    void OnUngroup();
    void OnRegroup();
    void OnFreeRotate();

    // --- undo and redo ---
    virtual bool CanMergeUndo(const clsUndoSnapshot* record, const clsUndoSnapshot* current) const;
    // Takes the record over; none empties the undo side.
    virtual void AddUndo(std::unique_ptr<clsUndoSnapshot> record, bool keepRedo);
    // An edit of the action's kind was made: the document is modified, and an edit that adds,
    // deletes or reorders objects forgets what the last Ungroup kept.
    void NoteEdit(unsigned actionCode);
    // Takes the record over; none empties the redo side.
    virtual void AddRedo(std::unique_ptr<clsUndoSnapshot> record);
    // Puts the current page back as the record holds it.
    void ApplyUndoRecord(std::unique_ptr<clsUndoSnapshot> record);
    void OnEditUndo();
    void OnEditRedo();
    // Empties both histories and forgets what the last Ungroup kept, also while recording
    // is off.
    void ClearUndoHistory();
    void SetUndoEnabled(bool enabled) { m_bUndoEnabled = enabled; }
    bool CanUndo() const;
    bool CanRedo() const;
    // The record the next Undo gives back; none when there is nothing to undo.
    const clsUndoSnapshot* GetUndoRecord() const { return m_pUndoRecord.get(); }
    // The older records behind the current one on each side.
    int GetUndoDepth() const;
    int GetRedoDepth() const;
    // The objects and the group record the last Ungroup left for Regroup.
    clsObjArray& GetRegroupList() { return m_arrWork; }
    bool HasPendingGroup() const { return m_pPendingGroup != nullptr; }

    // --- edit commands, clipboard, drag and drop ---
    // The tools whose objects take dropped text and pictures.
    static constexpr unsigned kTextToolId = cmd::kToolText;
    static constexpr unsigned kImageToolId = cmd::kToolImage;
    void OnEditDelete();
    void OnEditCut();
    void OnEditSelectAll();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    // Places the layout objects of the data at the client point (none: a clipboard paste);
    // false when the data has none, they are damaged or none may be added, which changes
    // nothing.
    virtual bool PasteObjectsFromData(const QMimeData& data, const platform::Point* point);
    // Puts read objects on the page, selected, as one "Insert" step (see the definition);
    // false when none of them could be added, which changes nothing.
    virtual bool PlacePastedObjects(std::vector<std::unique_ptr<clsLumenObj>> objects,
                                    const platform::Point* point);
    // Offers the selected objects (else the focused one) as layout objects, as whatever
    // PrepareDragItem adds, and as a picture.
    virtual void FillDataSource(QMimeData& source);
    // A hook of the library-aware view, which adds the objects as a library item; the
    // base adds nothing.
    virtual bool PrepareDragItem(QMimeData& /*source*/, const clsObjArray& /*objects*/,
                                 uint32_t /*format*/, const QByteArray& /*data*/) {
        return true;
    }
    // The objects drawn at 100 per cent over the page background, their common bounds at
    // the picture's origin; offered as an image.
    virtual void CopyAsPicture(QMimeData& source, const clsObjArray& objects);
    // Whether the data offers text or a picture that a registered tool turns into an object.
    virtual bool CanDropData(const QMimeData& data) const;
    // Text becomes a text object and a picture an image object at (10, 10); "!" and a tool
    // id inserts an object of that tool at the point.
    virtual void DropData(const QMimeData& data, const platform::Point* point);
    // The tool id of a text "!<id>"; 0 when the data holds no such text or the id names
    // no tool of the view.
    int32_t GetDragItemId(const QMimeData& data) const;
    // Alt held with an object focused: a press drags the selection out of the view. Other
    // keys may be held with Alt: Ctrl+Alt is the form for desktops whose window manager
    // takes Alt+drag for moving windows (openbox, GNOME, KDE and Xfce by default).
    virtual bool IsLibraryDragKey() const;
    virtual bool BeginDragObjects();
    // The drop target steps (client points).
    virtual Qt::DropAction OnDragEnter(const QMimeData& data, Qt::KeyboardModifiers keys,
                                       platform::Point point);
    virtual Qt::DropAction OnDragOver(const QMimeData& data, Qt::KeyboardModifiers keys,
                                      platform::Point point);
    virtual void OnDragLeave();
    virtual bool OnDrop(const QMimeData& data, platform::Point point);
    // Runs the drag of the data (copy only) and answers what the target did; tests
    // replace it.
    virtual Qt::DropAction ExecDrag(std::unique_ptr<QMimeData> source);

    // --- selection on the page (client points unless said) ---
    void OnLButtonDown(Qt::KeyboardModifiers modifiers, platform::Point point);
    void HandleLButtonDown(Qt::KeyboardModifiers modifiers, platform::Point point);
    // The right button at a client point (nothing while the preview plays): the Select
    // tool comes back when the options ask for it; unless polyline points are pending, a
    // press beside the selection drops it and focuses the front-most object under the
    // point; the Property Sheet follows.
    void OnRButtonDown(platform::Point point);
    // Page coordinates from here on.
    virtual bool PressOnFocus(int* tracked, int x, int y);
    virtual bool SelectAndTrackAt(int start, int x, int y);
    virtual void TrackSelectionBand(int x, int y);
    // Runs a rubber band from the page point; its normalised page rectangle, or nothing
    // when it was cancelled.
    std::optional<platform::Rect> TrackBandInPage(int x, int y);
    virtual bool ToggleSelectionAt(int x, int y, int hitMember);
    bool CycleFocusObject(bool backward);
    clsLumenObj* GetFocusedObject() const;
    // Further selection operations (page coordinates; members are positions in the
    // selection list). The member takes the first place and the focus.
    virtual bool MakeFirstSelected(int x, int y, int member);
    // The member takes the focus; a position outside the list clears the selection.
    virtual bool FocusSelectedAt(int x, int y, int member);
    // The page index of the first page object (from the front, or from the back) that is
    // in the selection list from position from on; -1 for none.
    virtual int FindSelectedIndex(int from, bool backward) const;
    // The nearest object in the arrow key's direction becomes the single focused object.
    virtual void FindObjectInDirection(clsLumenObj* from, int key);
    // Whether b lies in the arrow key's direction from a (beside it, or within 45 degrees),
    // with the distance along the direction.
    virtual bool DirectionalDistance(const platform::Rect& a, const platform::Rect& b, int key,
                                     int* distance) const;
    // A rubber band that toggles the objects with a corner inside it.
    virtual void TrackToggleBand(int x, int y);
    // The property lists of the selected objects, appended to lists, the first reduced to
    // the properties all of them have; for each of those whether all hold the same value.
    std::vector<int> BuildCommonProperties(std::vector<std::unique_ptr<clsPropList>>& lists);

    // --- moving, resizing and rotating ---
    virtual bool OnKeyAction(int key, int repeat, Qt::KeyboardModifiers modifiers);
    virtual bool DragSelection(int x, int y);
    virtual void MoveSelectionBy(int dx, int dy, bool skipFocus);
    // After objects moved together: every object is updated, then each line among them
    // outside a group attaches its ends to their objects' anchors again, so that the order
    // of the list does not matter.
    void ReattachLineLinks(const clsObjArray& objects);
    virtual void ScaleSelection(const clsObjArray& objects, const platform::Rect& from,
                                const platform::Rect& to, bool keepGroupRecord);
    // A plain object over the union of the model and the selection, owned by the caller.
    std::unique_ptr<clsLumenObj> MakeSelectionProxy(clsLumenObj* model, bool snap);
    bool RotateByDrag(platform::Point clientPoint, int x, int y);
    // The focused object and the selection take the angle (delta 0) or turn by delta; a
    // selection that is one group turns as a whole about the centre of its frame.
    void RotateSelection(double angle, double delta);
    void SetFreeRotateMode(bool on) { m_bFreeRotate = on; }
    // Runs a modal loop of a tracker; false when it could not start. Tests script it.
    virtual bool RunTrackingLoop(clsTrackingLoop& loop);
    // The outline shown while a loop runs (client points, strokes split by the separator),
    // and the frames round line ends that would attach (their page centres).
    void SetTrackFeedback(std::vector<platform::Point> points,
                          std::vector<platform::Point> markers = {});
    void ClearTrackFeedback();
    const std::vector<platform::Point>& GetTrackFeedback() const { return m_trackFeedback; }
    const std::vector<platform::Point>& GetTrackMarkers() const { return m_trackMarkers; }

    // --- inserting and removing ---
    virtual void InsertObject(int x, int y, unsigned tool, bool multiPoint, bool noTrack);
    // Inserts an object of the tool in the rectangle its initialisation and completion give
    // it; an image takes its picture from the file. The point is not used.
    void InsertObjectAt(int x, int y, unsigned tool, const QString& file);
    // As InsertObjectAt, with an image taking the picture given (and its decoded pixels)
    // as it would take a file's.
    void InsertPictureAt(unsigned tool, const clsExtDib& picture, const QImage& decoded);
    // The first step of an insertion: a new object of the tool bound to the view with its
    // defaults (the selection is dropped unless a polyline is being drawn); none when the
    // tool makes no object.
    std::unique_ptr<clsLumenObj> StartNewObject(unsigned tool);
    // Puts the object at the front of the page, named and selected; a refused object is
    // deleted.
    virtual bool AddObject(std::unique_ptr<clsLumenObj> object, bool select);
    // A drawn object of at most 1 x 1 pixel, which AddObject never puts on a page; an
    // object sized by its content (an image) is never too small.
    static bool IsTooSmallToAdd(const clsLumenObj& object);
    virtual bool RemoveObjectAt(int index);
    // Whether the object may leave the page: not when its selected group forbids it.
    bool CanRemoveObject(const clsLumenObj& object) const;
    // Whether the tool draws point by point: no tool in the base view; the frame view
    // answers yes for its Polyline tool.
    virtual bool IsMultiPointTool(unsigned /*tool*/) const { return false; }
    // The object a tool draws from a chain of lines; none in the base view.
    virtual std::unique_ptr<clsLumenObj> CreatePointObject(const clsObjArray& lines, unsigned tool);
    void FinishPolylineInsert(unsigned tool);
    bool JoinSelection(unsigned tool);
    int GetMultiPointCount() const { return m_nMultiPointCount; }
    bool IsAddingObjects() const { return m_bAddingObjects; }

    // --- tools, cursors, prompts ---
    LayoutFrameSink* GetFrame() const;
    unsigned GetCurrentTool() const;
    void ReturnToSelectTool();
    // Sets the cursor for a client point; true when the view chose it for the point.
    bool OnSetCursor(platform::Point client);
    int GetCursorId() const { return m_nCursorId; }
    void TrackAnchorHover(int x, int y);
    bool IsAnchorMarkShown() const { return m_bMarker; }
    platform::Point GetAnchorMarkPoint() const { return m_ptMarker; }
    bool AreSnapPointsShown() const { return m_bSnapPoints; }
    void ShowSelectionPrompt();
    bool IsSelectionOneGroup() const;
    void HandleDoubleClick(platform::Point point);
    // The in-place text editor of the view.
    clsInPlaceEdit& GetInPlaceEdit() const { return *m_inPlaceEdit; }
    // A character typed onto the page: without Shift and with no selection, the focused
    // object that takes typed text starts editing in place with it. True when it began.
    bool OnTypedCharacter(QChar ch, Qt::KeyboardModifiers modifiers);

    // --- grid and points ---
    void SetGridOn(bool on);
    clsLumenObj* GetSingleSelectedObject() const;
    // The single selected object is an image object, whose picture can be edited.
    bool IsEditableImage() const;
    // Edits the picture of the single selected image object in the Image Editor; an
    // accepted edit is one undo step of the page and keeps the object's rectangle.
    bool EditFocusedImage();
    platform::Rect GetSelectionBounds(clsLumenObj* object, bool grow) const;
    void OnEditPoints();
    // Open/Close: the single selected object opens or closes its outline.
    void OnOpenClosePolyline();
    bool IsPointEditMode() const override { return m_bPointEdit; }
    // The page area objects may lie in: the whole area, or the visible part.
    platform::Rect GetWorkArea(bool whole) const;
    // Grid Settings: asks for the spacing, stores it and repaints.
    void OnGridSettings();
    // Whether the single selected object is a polyline (brush and pen strokes included).
    bool IsPolylineSelected() const;
    // The Grid Settings dialog: on OK the options hold the new spacing and the word the
    // height (high 16 bits) and width; false when cancelled.
    virtual bool AskGridSettings(uint32_t* gridSize);
    uint32_t GetGridSize() const { return m_dwGridSize; }

    // --- format bars ---
    enum FormatBar : unsigned {
        kFormattingBar = 28560, // the bar whose font combos report focus and fonts
        kLastFormatBar = 28564,
    };
    // Property ids the format handlers read and write.
    enum FormatProperty : unsigned {
        kPropTextColor = 27153,
        kPropFillColor = 27154,
        kPropLineColor = 27155,
        kPropFont = 27158,
        kPropAlignment = 27160,
        kPropLayout = 27265,
    };
    // Messages of the colour combos.
    enum FormatMessage : unsigned { kMsgBackColor = 0x8201, kMsgForeColor = 0x8202 };
    // Notification codes of the Formatting bar's font combos.
    enum FormatNotify : int { kNotifyReturn = -4, kNotifySetFocus = -7, kNotifyKillFocus = -8 };
    enum class FontModifier { None, ToggleBold, ToggleItalic };

    // Compares one target's property value with the first target's (first set for the
    // first target): 0, 1 or 2 as a command's check state. It may keep what it read.
    using FormatCallback = std::function<int(const clsPropObj& value, bool first)>;

    // The update query of a format bar's control: the view tells the control its value and
    // enables or disables it. False for a bar or control it does not serve.
    bool OnFormatControlUpdate(unsigned barId, unsigned controlId, FormatControlSink& control);
    // The font combos' query (0x1001) and choice (0x1000); false for another bar.
    bool OnFontQuery(unsigned barId, CharFormat& format);
    bool OnFontChoice(unsigned barId, const CharFormat& format);
    // Focus notifications of the font combos (kNotify...).
    void OnFormatBarNotify(unsigned barId, int code);
    // Messages 0x8201 (Fill Color) and 0x8202 (Line Color, else Text Color) of the colour
    // combos.
    void OnColorMessage(unsigned message, platform::COLORREF color);
    // Message 0x8212 of the rotation combo: sets the angle, or turns by it when relative.
    void OnRotationAngle(bool relative, float value);
    // Runs the callback over the targets of the property ids (second id 0: none); the check
    // state, also given to the update, with whether a target offers a property in found.
    int OnFormatUpdate(platform::CommandUpdate* update, const FormatCallback& callback,
                       unsigned firstId, unsigned secondId, bool* found);
    // Applies a colour or choice to the targets as one "Property" step; with query, only
    // answers the first target's value (0 when none offers the property).
    int OnFormatApply(int value, unsigned firstId, unsigned secondId, bool query);
    void ApplyFontToSelection(FontModifier modifier, const CharFormat* format);
    // The frame's own property values: its font and its colour; none for other ids.
    virtual std::unique_ptr<clsPropObj> CreateFrameProperty(unsigned id, bool full);
    bool HasFormatFocus() const { return m_bFormatFocus; }

    // --- LayoutViewServices ---
    int GetZoom() const override { return m_nZoom; }
    bool IsFreeRotateMode() const override { return m_bFreeRotate; }
    bool CanSnapHandles() const override;
    bool IsGridCellMode() const override { return IsSnapRectOn(); }
    int GetGridWidth() const override;
    int GetGridHeight() const override;
    bool GetSingleFocusState() const override;
    bool IsUndoEnabled() const override { return m_bUndoEnabled; }
    // Set while the view settings are stored and while pasted objects are placed.
    bool IsInBatchOperation() const override { return m_bArchiving; }
    // From the insertion of a chain's first segment until the chain is finished.
    bool IsDrawingChain() const override { return m_bInsertingSegment || m_nMultiPointCount > 0; }
    clsObjArray& GetSelectionList() override { return m_arrSelection; }
    int GetFocusIndex() const override { return m_nFocus; }
    platform::COLORREF* GetCustomColors() override { return m_custColors.data(); }
    void ObjectsInRect(clsObjArray& out, const platform::Rect& rect) override;
    platform::Rect DocToClientRect(const platform::Rect& rect) const override;
    platform::Point GetCanvasOrigin() const override { return {0, 0}; }
    void InvalidateClientRect(const platform::Rect& rect) override;
    void InvalidateAll() override;
    void RefitZoom() override;
    void ReportPosition(const platform::Rect& statusRect) override;
    void ShowStatusHint(const QString& text) override;
    void PostOverlapNotice(clsLumenObj* /*object*/) override {}
    void NotifyObjectChanged(int hint) override { SetModifiedIfNamed(hint != 0); }
    void SetUpdating(bool updating) override { m_bInObjectUpdate = updating; }
    void RefreshThumbnails() override;
    std::optional<platform::Point> DragVertex(const VertexDrag& drag) override;
    void RefreshPropertySheet() override { UpdatePropertySheet(); }
    // Through a Property Sheet window made for the purpose (CreatePropertySheet).
    bool EditBitmapValue(clsExtDib& picture) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Draws an object's selection handles (its tracker draws them).
    virtual void DrawSelectionMarks(QPainter& painter, clsLumenObj& object);
    // The Property Sheet window the view uses; null while it has none.
    PropertySheetWindow* m_pPropWnd = nullptr;
    // The Properties command works only while this is below 0 (the frame view sets it to 0
    // around its own right-button handling).
    int m_nCommandLock = -1;

private:
    // Runs the work with the Property Sheet window's updates suspended, unless they already
    // are: a change of the selection then refills the window instead of closing a floating
    // one.
    void WithSheetUpdatesSuspended(const std::function<void()>& work);
    // Delete, Cut, Copy, Paste and Select All, and their updates.
    bool OnEditCommand(unsigned id);
    bool OnUpdateEditCommand(platform::CommandUpdate& update);
    // The arrange commands and the group and rotation commands, with their updates.
    bool OnArrangeCommand(unsigned id);
    bool OnUpdateArrangeCommand(platform::CommandUpdate& update);
    bool OnGroupCommand(unsigned id);
    bool OnUpdateGroupCommand(platform::CommandUpdate& update);
    // The format commands (Bold, Italic, text alignment) and Un-rotate's update.
    bool OnFormatCommand(unsigned id);
    bool OnUpdateFormatCommand(platform::CommandUpdate& update);
    // The object's property value for the first id, else for the second.
    static std::unique_ptr<clsPropObj> CreateTargetProperty(clsLumenObj& object, unsigned firstId,
                                                            unsigned secondId);
    // The frame's property value for the first id, else for the second.
    std::unique_ptr<clsPropObj> CreateFramePropertyOf(unsigned firstId, unsigned secondId);
    // Whether some target offers a property value for one of the ids.
    bool AnyTargetOffers(unsigned firstId, unsigned secondId);
    void ApplyFontToObject(clsLumenObj* object, std::unique_ptr<clsPropObj> property,
                           FontModifier modifier, const CharFormat* format);
    // Rotation from the format bar: the single object or a selection that is one group
    // can turn; with sameAngles the group's angles must also agree. The angle of the
    // single object or the first member.
    bool IsRotationAvailable(bool sameAngles, double* angle) const;
    // Completes a new object and puts it on the page (selected, or joining a multi-point
    // drawing); false, with the object gone, when it is refused.
    bool CompleteAndAdd(std::unique_ptr<clsLumenObj> object);
    // The end of InsertObjectAt and InsertPictureAt: the object completed and added in the
    // rectangle it has, and the tool given back.
    void AddInsertedObject(std::unique_ptr<clsLumenObj> object);
    // Turns a one-group selection about the centre of its frame; false when no member
    // holds the group record.
    bool RotateGroup(double angle, double delta);
    // The last member of the selection that holds its group's record; null when none does.
    clsLumenObj* SelectionGroupLeader() const;
    // A press into the text of a member of the selected group starts editing it in place
    // when the group allows that; true when the editing began.
    bool EditGroupMemberText(platform::Point page);
    // Moving or resizing the focused object by a handle, and moving a just-picked object.
    bool TrackFocusedHandle(clsLumenObj& focused, int x, int y);
    // Runs the object's tracker from the page point; the object's rectangle afterwards
    // (normalised unless it is a straight line), or nothing when the loop changed nothing.
    std::optional<platform::Rect> TrackObject(clsLumenObj& object, int x, int y);
    void TrackPicked(clsLumenObj& target, int x, int y);
    // The stored anchor mark is shown and painted, or hidden.
    void SetAnchorMark(bool shown, platform::Point point);
    // In point-edit mode, the cursor at the mouse position for the keys now held.
    void RefreshPointEditCursor();
    // The modifier keys held once a key event has taken effect (platforms differ in whether
    // a modifier key's own event reports it).
    static Qt::KeyboardModifiers ModifiersAfter(const QKeyEvent& event);
    void PaintOverlay(QPainter& painter);
    bool IsKeyHeld(Qt::KeyboardModifier key) const { return (m_modifiers & key) != 0; }
    void ShowPrompt(unsigned id);
    void DrawPage(QPainter& painter, const platform::Rect& rect, clsLumenDoc* page,
                  clsLumenDoc* pageArgument, bool backgroundMode);
    void UpdateScrollBars();
    // With nothing selected the status bar shows the frame's size (through the frame).
    void ShowPageSizeIfEditable();
    bool IsPrinting(const QPainter& painter) const;
    // The page rectangle (0, 0, PageSizeX, PageSizeY), at the canvas origin of the active
    // page view unless a bitmap is being rendered.
    platform::Rect PageRect() const;
    // The canvas origin of the active frame view; (0, 0) without one.
    static platform::Point ActiveCanvasOrigin();
    // A group id no object of the current page uses, above the counter when it can be.
    int NextGroupId();
    // The layout object class the tool makes; null for a tool that makes none.
    const platform::RuntimeClass* ObjectClassForTool(unsigned toolId) const;

    bool m_bShowMarks = true;
    bool m_bTracking = false;
    int m_nGridFlags = 6;
    uint32_t m_dwGridSize = 0x000A000A;
    bool m_bInObjectUpdate = false;
    std::array<platform::COLORREF, 16> m_custColors{};
    std::map<unsigned, const platform::RuntimeClass*> m_mapTools;
    bool m_bArchiving = false;
    bool m_bFirstUpdate = true;
    int m_nZoom = 100;
    ZoomList m_arrZoom = DefaultZoomList();
    bool m_bUndoEnabled = true;
    // An edit step is open on the view (clsEditStep): steps opened meanwhile join it.
    bool m_bEditStepOpen = false;
    platform::Point m_ptDrag;
    int m_nFocus = -1;
    clsObjArray m_arrSelection;
    // Selection-change transaction: open flag, changes counted while open, and the
    // selection count (low half) and focus index (high half) when it began.
    bool m_bChangeOpen = false;
    int m_nChangeCount = 0;
    uint32_t m_dwSelChange = 0xFFFF0000u;
    int m_nGroupCounter = 0;
    bool m_bRegrouping = false;
    std::unique_ptr<clsGroupInfo> m_pPendingGroup;
    bool m_bFreeRotate = false;
    bool m_bPointEdit = false;
    bool m_bSnapPoints = false;
    // Set while a font combo of the Formatting bar holds the keyboard focus.
    bool m_bFormatFocus = false;

    // Undo and redo.
    std::unique_ptr<clsUndoSnapshot> m_pUndoRecord;
    std::vector<std::unique_ptr<clsUndoSnapshot>> m_arrUndo; // oldest first
    std::unique_ptr<clsUndoSnapshot> m_pRedoRecord;
    std::vector<std::unique_ptr<clsUndoSnapshot>> m_arrRedo; // oldest first
    clsObjArray m_arrWork;

    // Insertion.
    int m_nMultiPointCount = 0;
    bool m_bInsertingSegment = false; // a multi-point insertion is running
    platform::Point m_ptLastPoint;
    bool m_bAddingObjects = false;
    std::map<const platform::RuntimeClass*, int> m_mapPtrWord;

    // Interaction state: the keys held at the event being handled, the cursor set, the
    // anchor mark and the outline of a running loop.
    Qt::KeyboardModifiers m_modifiers;
    int m_nCursorId = kCursorOpenHand;
    bool m_bMarker = false;
    // Set while a single connector line is dragged over the view.
    bool m_bDragLine = false;
    platform::Point m_ptMarker{-1, -1};
    std::vector<platform::Point> m_trackFeedback;
    std::vector<platform::Point> m_trackMarkers;
    HandleColors m_handleColors;

    std::unique_ptr<clsInPlaceEdit> m_inPlaceEdit;
    // Set while objects are rendered scaled (no selection marks, as on a printer).
    bool m_bScaledRender = false;
    platform::Size m_totalSize;
    platform::Size m_pageStep;
    platform::Size m_lineStep;
};
