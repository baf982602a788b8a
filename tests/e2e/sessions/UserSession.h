#pragma once
// Random user sessions on the real main window: a seeded series of steps a user takes
// (drawing, editing, the clipboard, frames, the Property Sheet, files, export), each driven
// by mouse and key events, with the animation checked after every step against a model of
// what it must hold (SessionModel), and saved files reopened and compared after every save.
// The driver (UserSession.cpp) runs the steps and compares; the steps (SessionSteps.cpp)
// do what a user does and tell the model what that changes.

#include "BarRules.h"
#include "E2eFixture.h"
#include "FrameListRules.h"
#include "GifClips.h"
#include "LibraryRules.h"
#include "SessionModel.h"
#include "ViewRules.h"
#include "common/OrvexOptions.h"
#include "library/CatalogWnd.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QByteArray>
#include <QPoint>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;
class clsLineObj;
class clsLumenObj;
class clsPropSheetWnd;
class clsUndoSnapshot;

// The kinds of step a session takes.
enum class SessionAction {
    Draw,
    Zoom,
    Move,
    Resize,
    Delete,
    Copy,
    Cut,
    Paste,
    Undo,
    Redo,
    UndoAll,
    Group,
    Ungroup,
    Arrange,
    Rotate,
    EditText,
    Property,
    AddFrame,
    DuplicateFrame,
    MoveFrame,
    DeleteFrame,
    GoToFrame,
    Transition,
    InsertPicture,
    InsertAnimatedGif,
    ImportAndExportGif,
    EditImage,
    Save,
    SaveAs,
    OpenWhileOpen,
    CloseAndReopen,
    ExportGif,
    FrameProperty,
    Order,
    Nudge,
    SelectAll,
    FreeRotate,
    Unrotate,
    RotationBox,
    Regroup,
    AnimationProperties,
    ExportHtml,
    ContextMenu,
    Background,
    EditPoints,
    OpenClosePolyline,
    DoubleClick,
    FrameList,
    Options,
    Grid,
    FileNew,
    Bars,
    Preview,
    PreviewInBrowser,
    Help,
    Print,
    Library,
};

const char* ActionName(SessionAction action);
// Every kind of step.
std::set<SessionAction> AllActions();

// What the program shows when the session starts: the new animation of a later run, or
// the sample animation of the first run opened from the command line, as a user opens a
// file they were given.
enum class SessionStart { NewAnimation, Sample };

class clsPage;

// The class name of the object: the kind the model gives it.
std::string KindOf(const clsLumenObj* object);
// The values of the options that Tools > Options edits and the sessions follow, for the
// report.
std::string OptionsEdited(const OrvexOptions& options);
// Where two byte strings first differ, for the report.
std::string FirstDifference(const QByteArray& a, const QByteArray& b);
QByteArray ReadBytes(const QString& path);

class UserSession : public E2eTest {
protected:
    // Starts the program, takes the steps and ends the program; false after the first
    // failure, which is reported with the seed and the steps taken so far.
    bool RunSession(uint32_t seed, int steps, const std::set<SessionAction>& actions,
                    SessionStart start = SessionStart::NewAnimation);
    // The same for a kept session: the steps of the file, each choosing the numbers it
    // chose when the session was first run.
    bool ReplaySession(const QString& path);

private:
    bool TakeSteps(const std::string& name, SessionStart start,
                   const std::function<std::optional<SessionAction>()>& next);
    // Writes the session's steps where QUILLARET_SOAK_KEEP says.
    void KeepSteps(const std::string& name, bool clean);
    // The pictures the user inserts.
    void MakePictures();
    void Step(SessionAction action);
    static int FailuresSoFar();
    // Compares the animation with the model after a step, first taking into the model what
    // the step left unknown; false after a difference, which fails the test.
    bool Check(const char* where);
    // The frame (or the background frame) against its model: its properties, then its
    // objects front to back; where names it in the report.
    void CompareFrame(SessionModel::Frame& frame, const std::string& where, clsPage& held,
                      std::ostream& problems);
    // How the report names the page shown: the current frame or the background.
    std::string PageShown() const;
    // A line's corners, direction and ends against its model.
    void CompareLineLink(clsLineObj& line, SessionModel::Object& object, bool first,
                         const std::string& what, std::ostream& problems);
    // What the object holds beside its values, as the model has it: a text's font, how
    // many line ends its anchors hold, and a picture of one colour's pixels.
    void CompareHeld(clsLumenObj& shown, const SessionModel::Object& object,
                     const std::string& what, std::ostream& problems);
    // The record the next Undo brings back against the model's latest.
    void CompareLatestRecord(std::ostream& problems);
    // What the view draws of the model's objects where the model knows the colour.
    void CompareDrawn(std::ostream& problems);

    // --- the steps ---
    void Draw();
    // The rectangle of a new object dragged out from the page point through the client
    // points the pointer moves to, the last one where it is released.
    platform::Rect DraggedOut(rules::PageEdit& page, const std::string& kind, platform::Point start,
                              const std::vector<QPoint>& moves, bool snaps);
    // After a brush stroke: the editing points the program shows are hidden again.
    void EndPointEditing();
    void Zoom();
    // View > Grid, which shows the grid and snaps to it or hides it, or View > Grid
    // Settings, whose steps are typed into its boxes, some past their range.
    void Grid();
    // The grid shown or hidden by a command: a change to save, not one Undo takes back.
    void GridToggled();
    // A bar of the main window or the Property Sheet shown or hidden by its key or by the
    // View menu with the mouse; now and then the program quit and started again after it.
    void Bars();
    // The bar's item of the View menu chosen with the mouse.
    void ChooseBarInViewMenu(rules::Bar bar);
    // A step that works in the bar: when the user hid it, they show it again by the View
    // menu first.
    void BarNeeded(rules::Bar bar);
    // After an animation was opened: the bars that show otherwise than before (the toolbox
    // of the new frame window) toggled back by the View menu, so that the view and the
    // Frame List have the room they had.
    void BarsAsBefore(const rules::BarsShown& before);
    // The program quit (the animation saved first when it has changes or no file) and
    // started again with the animation's file.
    void Restart();
    // Every bar's visibility and its check mark in the View menu against the model.
    void CompareBars(std::ostream& problems);
    void Move();
    void Resize();
    void Delete();
    void Copy();
    void Cut();
    void Paste();
    // What a paste of the clipboard does to the model.
    void Pasted();
    // The right button on the page and an item of the menu it opens, chosen with the mouse:
    // of the object's menu Delete, Cut, Copy or Paste, of the frame's Paste, Add New Frame
    // or Duplicate Frame.
    void ContextMenu();
    // The menu a press of the right button at the point of the widget opens, null for none.
    QMenu* RightButtonMenu(QWidget* widget, QPoint at);
    // The item of the menu with the text (its key left out), null when it has none, and the
    // item chosen by a click on it.
    static QAction* MenuItem(QMenu* menu, const QString& text);
    static void ChooseWithMouse(QMenu* menu, QAction* action);
    void Undo();
    void Redo();
    void UndoAll();
    void Group(bool group);
    // What Group or Ungroup, enabled, does to the selection in the model.
    void Grouped(bool group, const rules::ViewSelection& selection);
    // Object > Group > Regroup: the objects the latest Ungroup set free, grouped again.
    void Regroup();
    // What Regroup, enabled, does with the selection it found.
    void Regrouped(const SessionModel::Selection& before);
    void Arrange();
    void Rotate();
    // One object picked (a whole group when it is a member) or several.
    bool SelectForTurning();
    // The turns of Free Rotate, Un-rotate and the Layout bar's rotation box, each on one
    // object picked (a whole group when it is a member) or on several: the selection, and
    // whether it may turn by the rotation box or else by the Object menu's commands; nothing
    // when nothing was picked.
    struct TurnPick {
        rules::ViewSelection selection;
        bool enabled;
    };
    std::optional<TurnPick> PickForTurning(bool byBox);
    // The same, then the Object menu's command chosen by its keys, enabled as the model says.
    std::optional<TurnPick> TurnCommand(unsigned id, const QString& keys);
    // Object > Rotate > Free Rotate, a handle dragged round, and the mode ended again by the
    // menu or by a press off the handles.
    void FreeRotate();
    // Free-rotate mode, chosen on the pick: the handle's drag and the mode's end.
    void FreeRotating(const TurnPick& pick);
    void Unrotate();
    // What Un-rotate, enabled, does to the selection in the model.
    void Unrotated(const rules::ViewSelection& selection);
    // An angle typed into the Layout bar's rotation box, or an entry of its list picked.
    void RotationBox();
    void EditText();
    // A polyline or stroke of the frame picked by a click on one of its vertices (the middle
    // of its box may lie off its segments); null when it is not left selected alone.
    clsLumenObj* SelectPolyline();
    // A polyline or stroke picked by a vertex, or now and then another selection: the place
    // of the polyline alone selected, for which the commands on its points are enabled, else
    // -1; nothing when nothing is selected.
    std::optional<int> SelectForPointCommands();
    // Object > Edit Polyline Points on a polyline or stroke picked, or on another selection
    // where it is disabled: a vertex dragged with the mouse, then the editing points hidden
    // by the menu or a press off the object.
    void EditPoints();
    // Point editing, chosen on the polyline at the place: a gesture, then the editing points
    // hidden again.
    void EditingPoints(const rules::ViewSelection& selection, int place);
    // Object > Open/Close Polyline on a polyline or stroke picked, or on another selection.
    void OpenClosePolyline();
    // What Open/Close Polyline, enabled, does to the polyline at the place in the model.
    void PolylineOpenedOrClosed(int place);
    // A double-click on the middle of an object alone selected and in no group: a text large
    // enough at the zoom opens its text editor (ended with Return or Esc), a picture that is
    // not turned the Image Editor (left with Cancel) while the options say a double-click
    // edits pictures; on any other object it changes nothing.
    void DoubleClickObject();
    // A row of the Property Sheet for one picked object: a position or size typed, a
    // width or opacity typed, a colour, layout or flag chosen.
    void Property();
    // A row of the Property Sheet with nothing selected: the frame's name, display time
    // or colour.
    void FrameProperty();
    // Object > Order on one picked object.
    void Order();
    // The arrow keys pressed on a picked object.
    void Nudge();
    // Edit > Select All by its key, and sometimes the arrow keys on what it selects.
    void SelectAll();
    // An arrow key pressed a few times on the selection: each press moves it by a step.
    void NudgeSelection();
    void AddFrame();
    void DuplicateFrame();
    // What adding a new frame after the current one, or a copy of it, does to the model.
    void FrameAdded();
    void FrameDuplicated();
    void MoveFrame();
    void DeleteFrame();
    // Delete Frames chosen by `choose` on the current frame alone: the warning answered, the
    // frame gone from the model.
    void DeleteCurrentFrame(const std::function<void()>& choose);
    void GoToFrame();
    // View > Background, by its key or the menu: the background frame edited, or the frame
    // again.
    void Background();
    // The background edited in place of the frame, or the frame again, in the model.
    void BackgroundToggled();
    // A frame command the background frame does not take, chosen from the Frame menu by its
    // key while the background is edited: it is disabled and does nothing; true then.
    bool DisabledOnTheBackground(unsigned id, const QString& keys);
    // Clicks on the Frame List's thumbnails, with Ctrl or Shift, then Duplicate Frame or
    // Delete Frames from its menu on the frames they select, Add New Frame, Previous Frame,
    // Next Frame or Move Frame, or nothing; at the end the user leaves the current frame
    // selected alone.
    void FrameList();
    // The thumbnail of the frame scrolled into view: its middle, in the list's client points.
    QPoint FrameListCell(int frame);
    void ClickFrameList(rules::FrameListSelection& list, int frame,
                        Qt::KeyboardModifiers modifiers);
    // The item of the Frame List's menu, opened by the right button on a thumbnail.
    void FrameListMenuItem(rules::FrameListSelection& list, const QString& text);
    // What Duplicate Frame and Delete Frames do with the frames of the list's selection.
    void FramesDuplicated(rules::FrameListSelection& list, const std::vector<int>& selected);
    void FramesDeleted(rules::FrameListSelection& list, const std::vector<int>& selected);
    void Transition();
    // Go > Preview, by F5 or the Go menu, stopped by Esc.
    void Preview();
    // The frame's properties brought to the Property Sheet by `choose` (Frame Properties
    // from a menu, a double-click in the Frame List), then one of them changed there.
    void FramePropertiesChosen(const std::function<void()>& choose);
    // The display time, name or colour of the frame the Property Sheet shows, changed there.
    void EditFrameProperties();
    // A transition given to the current frame through its dialog, opened by `choose`.
    void InsertTransition(const std::function<void()>& choose);
    // Move Frame's dialog, on the current frame, after the user chose the command as
    // `choose` does.
    void MoveCurrentFrame(const std::function<void()>& choose);
    void InsertPicture(bool animated);
    // Clicks the Image tool, which places the picture file the dialog gives (the prompts
    // expect its path) at once; the box it places the picture in.
    platform::Rect PlacePicture(const QString& path);
    // An image of a GIF the user imports: its delay, and its pixels when the model knows them.
    struct GifImageShown {
        int delay;
        std::optional<QImage> pixels;
        // The transparent colour the picture made of it takes.
        platform::COLORREF transparent = platform::kColorNone;
    };
    // What importing a GIF of the images and the screen's size does to the
    // animation beside its first picture: the further images' frames, the current frame's
    // display time, the history.
    void ImportGifFrames(const std::vector<GifImageShown>& images, QSize screen);
    // The picture of the size (and the pixels, when known) placed in the box, as one undo
    // step; an animated GIF's first picture where the file puts it.
    void AddImportedPicture(const platform::Rect& box, QSize size,
                            const std::optional<QImage>& pixels, bool animated,
                            platform::COLORREF transparent);
    // A new frame, one of the clips imported into it, the transparent-colour question
    // answered when it comes, and the animation saved as a GIF: the frames from the new one
    // on show what a viewer shows of the clip.
    void ImportAndExportGif();
    // What the viewers show of each clip, read the first time one is imported.
    const std::vector<QImage>& ClipShown(size_t clip);
    // Yes to the transparent-colour question: the animation takes the colour until a new
    // animation is made or another one opened.
    void TakeImportedTransColor(platform::COLORREF colour);
    void EditImage();
    // The Image Editor, opened by `choose` on the picture selected: a tool drawn with or a
    // command of its bars, then OK or Cancel.
    void EditPicture(const std::function<void()>& choose);
    void Save(bool as);
    void OpenWhileOpen();
    void CloseAndReopen();
    void FileNew();
    // Expects the question closing the animation after an edit asks, answered at random (No
    // only where the changes may be dropped); a Yes for an animation without a file names
    // one in path. Returns the button clicked.
    int ExpectSaveQuestion(QString& path, bool mayDrop);
    // The animation as it was just saved: what No to the closing question brings back.
    void NoteSaved();
    // The Animation Properties dialog, opened by `choose` (File > Animation Properties by
    // default): the looping (forever, or a number of times typed) and the display time new
    // frames take, typed, now and then the frame's size typed or the GIF's transparent colour
    // chosen; a number past the dialog's range is taken at its bound.
    void AnimationProperties(const std::function<void()>& choose = {});
    // File > Export to HTML File, and the GIF the page names saved beside it: the page
    // shows that GIF at the animation's size, and the GIF shows the model's frames.
    void ExportHtml();
    // The animation saved as a GIF; the file's bytes. Its frames are checked against the
    // model: their display times, and what each shows where the model knows its colours.
    QByteArray ExportGif();
    // The Options dialog, opened by `choose` (Tools > Options by default): on its General
    // page the switches for the editing points shown after a brush stroke and for the
    // delete warning, on Default New Object Values the defaults new objects take; ended
    // with OK or Cancel.
    void Options(const std::function<void()>& choose = {});
    // A colour chosen with the mouse in the colour box: a swatch, "Transparent" when
    // offered, or a colour of the dialog "More Colors..." opens; the colour.
    platform::COLORREF ChooseInPicker(QWidget* control, bool transparentOffered);
    QByteArray ExportGifTo(const QString& path);
    // An exported GIF against the model: its display times and looping as both the
    // program's reader and giflib read them, and its frames' pixels.
    void CheckExportedGif(const QByteArray& bytes);
    // Go > Preview in Web Browser: the page handed to the browser shows a GIF of the
    // animation at its size, and that GIF shows the model's frames.
    void PreviewInBrowser();
    // An item of the Help menu chosen: the five steps shown, or the help's contents, its
    // index or the maker's page handed to the browser.
    void Help();
    // The About box, opened by `choose`: one of its buttons pressed, or none, then OK.
    void About(const std::function<void()>& choose);
    // File > Print Preview, or File > Print cancelled or printed to a PDF file named.
    void Print();
    // The library pane: a library opened, made, activated or closed by the Tools menu, a
    // click on its row or the rows' menu; an item selected, copied, pasted from the
    // clipboard, renamed in place or removed, or the view changed, by a click or the item
    // window's menu.
    void Library();
    // A click on the part of the library item (its icon's box, name or cell), which selects it.
    void ClickLibraryItem(clsCatalogWnd* window, int item, clsCatalogWnd::ItemPart part);
    // The selected item renamed by a click on its name: words typed and Enter, or Esc.
    void RenameLibraryItem(clsCatalogWnd* window);
    // Open Library chosen by `choose`, answered with a file the session saved, a copy of the
    // sample library, Cancel, a read-only copy or a damaged file.
    void LibraryOpened(const std::function<void()>& choose);
    std::optional<QString> LibraryToOpen();
    // A copy of the program's sample library in the session's folder, made once, which the
    // user may write to or not; and a damaged library file.
    QString SampleLibraryCopy(const QString& name, bool locked);
    QString DamagedLibrary();
    // The item of the pane's menu that a right press at the point opens, chosen with the
    // mouse when enabled, else the menu closed; it is there, enabled as expected.
    void ChooseInPaneMenu(QWidget* widget, QPoint at, const QString& text, bool expected,
                          const char* menuName);
    // Whether the user changes the library: one of the session's folder, or untitled.
    bool LibraryWritable(const rules::LibraryRow& row) const;
    // The libraries open as the program starts, taken into the model once.
    void LibrariesFromProgram();
    // The program started again: the libraries of the options' list open.
    void LibrariesRestarted();
    // The pane and the library files against the model.
    void CompareLibraries(std::ostream& problems);
    // The file name of the one picture an exported page shows, at the animation's size;
    // nothing (a failure) when it shows another number of pictures.
    std::optional<QString> PagePicture(const QByteArray& text);
    // The frames a viewer shows for the exported GIF against the model's frames.
    void CompareExported(const std::vector<QImage>& shown);
    // The groups of colours the GIF writer fitted into the palette of an exported frame.
    int ExportedColourGroups(int frame);
    // The animation's transparent colour as 0xRRGGBB; nothing when it has none.
    std::optional<QRgb> TransparentColour() const;

    // --- how the user does it ---
    // A key pressed after a pause long enough for the commands' states to follow.
    void Press(int key, Qt::KeyboardModifiers modifiers = {});
    void Menu(QChar menuKey, const QString& itemKeys);
    // An item of a menu of the menu bar without a key of its own: made the active item of
    // the open menu, then chosen with Return.
    void MenuItemWithoutKey(QChar menuKey, const QString& text);
    // The same for an item of the submenu of the key.
    void SubmenuItemWithoutKey(QChar menuKey, QChar submenuKey, const QString& text);
    void Tool(unsigned tool);
    // A point of the page shown in the view, away from its edges, that a pointer can be
    // put on at the zoom (even at 50 per cent).
    platform::Point VisiblePoint();
    platform::Rect VisibleRect(int minSide);
    // The part of the view where the mouse held down leaves it still: within 30 pixels of
    // its edges the view scrolls by itself.
    QRect StillReach();
    // Page pixels per screen pixel: 2 at 50 per cent, else 1.
    int PagePixelsPerScreenPixel();
    // The page point under a client point, as the view maps it.
    platform::Point PageOf(QPoint client);
    // Clicks the object with the Select tool (Ctrl adds it to the selection); true when
    // something is selected afterwards.
    bool SelectObject(clsLumenObj* object, bool add = false);
    clsLumenObj* RandomObject();
    // A press meant to pick or drag an object may open the text editor instead (a press
    // into the text of a member of the selected group); the user ends the editing at once.
    void EndEditingOpenedByPress();
    bool SelectRandom();
    // Picks two or three objects of the frame; false when it has fewer than two.
    bool SelectSeveral();
    // An object of the kind on the frame, picked; null when there is none.
    clsLumenObj* SelectKind(const char* kind);
    // Chooses the command of the Object menu by its keys; the model says whether the
    // selection enables it.
    void ObjectCommand(unsigned id, const QString& keys, bool enabled);
    // How the view maps page and client points now, with the grid's steps.
    rules::ViewMap ViewMapping();
    // The grid's steps on the page: 1 by 1 while the grid is hidden.
    platform::Size GridSteps() const;
    // The view's selection as places on the page.
    rules::ViewSelection OnPage();
    // The edits of the model's page: the session's options and the view's zoom, and whether
    // the view's selection list is empty meanwhile.
    rules::Env Environment(bool selectionListEmpty);
    // A press with the Select tool at the client point dragged to the other: what the model
    // says it does to the page, and the step the view records for it.
    void DragWithSelectTool(QPoint from, QPoint to, const rules::ViewSelection& selection);
    // The model's page changed by a step the view records: the page before is what Undo
    // brings back.
    void RecordChange(SessionModel::Edit edit, SessionModel::Selection selection,
                      const SessionModel::Frame& before);
    // The objects at the places leave the page as one step (Delete, Cut); copies of the
    // selected ones go to the clipboard (Copy, Cut).
    void DeleteFromPage(const std::vector<int>& gone);
    void CopySelected();
    // After Undo or Redo: the page put back from its record.
    void PageStoredAgain();
    // A new frame as the animation makes it (its display time given, or the options').
    SessionModel::Frame NewFrame(int displayTime);
    // The view's selection as a record taken now holds it.
    SessionModel::Selection SelectionNow();
    // An edit of the kind that the view records, taken before the model's page changes.
    void Recorded(SessionModel::Edit edit);
    // The user turns back to the view after working in a bar or dialog.
    void BackToView();
    std::vector<clsLumenObj*> Selected();
    // The places of the selected objects on the page, front first.
    std::vector<int> SelectedPlaces();
    // The kinds of the selected objects.
    SessionModel::Kinds SelectedKinds();
    // The Property Sheet, shown.
    clsPropSheetWnd* ShowPropertySheet();
    // The row of the sheet with the name; -1 when it is not shown.
    int SheetRow(const QString& name);
    // A click into the value of the row; the control that edits it, if one opened.
    QWidget* ClickRowValue(int row);
    // The text the user types into the row of the sheet, ended with Return.
    void TypeIntoRow(int row, const QString& text);
    // A colour chosen in the dialog a click on the row's value opens, or none (transparent)
    // when the row offers it, other than the current one; the colour.
    platform::COLORREF ChooseColourInRow(int row, bool noneOffered, platform::COLORREF current);
    // An entry of the row's choice box, chosen by its place among those that set a value
    // there and then (not those that open a dialog), the next one when it holds the current
    // value; the value of the entry, or nothing when the row offers none.
    std::optional<QVariant> ChooseInRow(int row, int current);
    // A click on the page where no object is, when there is such a place in the view.
    void ClickEmpty();
    // Clicks the places within reach in turn until nothing is selected (the first always).
    void ClickUntilNothingSelected(std::initializer_list<QPoint> places, const QRect& reach);
    // Waits for the first frame an opened animation shows; the model takes the opened
    // animation's new view and the transitions the options give its frames.
    void SettleAfterOpen();
    // The model of the animation the session starts from: a new one as the program makes
    // it, or one the user did not make, known by its objects' kinds at first.
    void ModelFromDocument(SessionStart start);
    // The view of an animation shown afresh, by File > Open as by File > New: its numbers
    // afresh, the grid as the options say, its first frame shown, not the background.
    void ModelOfNewView();
    // An animation just shown, made or opened from the sample: that view, its first frame
    // current, no changes, a background frame made afresh.
    void ModelOfAnimationShown();
    // An animation File > New makes, with the model's options.
    void ModelOfNewAnimation();
    // A new path in the session's folder.
    QString NewPath(const char* stem, const char* extension);
    // What the view and the navigator show on the first frame, nothing selected.
    QImage ViewPixels();
    QImage NavigatorPixels();
    // The saved file read back twice (after Close, and by File > Open over another
    // animation): the same frames, pixels and, saved again, the same bytes.
    void CheckReopened(const QString& path);
    // The same after File > Open over another animation the user has drawn on.
    void CheckOpenedOverAnother(const QString& path, const QByteArray& saved, const QImage& view,
                                const QImage& navigator, const rules::BarsShown& bars);
    void SaveAsPath(const QString& path);
    void OpenPath(const QString& path, bool expectSaveQuestion);
    void ResetBaseline();
    int Random(int low, int high); // low..high inclusive
    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[size_t(Random(0, int(items.size()) - 1))];
    }
    // A step, or with two spaces in front a detail of the step being taken.
    void Log(const std::string& line);

    std::set<SessionAction> m_actions;
    int m_failuresBefore = 0;
    std::mt19937 m_rng;
    SessionModel m_model;
    std::vector<SessionModel::Object> m_clipboard;
    // The size of the picture the Image Editor put on the clipboard instead.
    std::optional<QSize> m_clipboardPicture;
    // The document's number for the next new frame's name.
    int m_frameNumber = 1;
    // The options the session started with, as the model follows them.
    OrvexOptions m_options;
    // The bars shown, as the model follows them.
    rules::BarsShown m_bars;
    // The libraries, as the model follows them, and the session's copy of the sample library
    // once the user opened it.
    rules::Libraries m_libraries;
    QString m_sampleLibrary;
    // The program's undo record seen for each of the model's records, and the latest seen.
    std::map<uint64_t, const clsUndoSnapshot*> m_recordsSeen;
    const clsUndoSnapshot* m_latestSeen = nullptr;
    // The frames of the animation's file as it was last saved or opened.
    std::vector<SessionModel::Frame> m_saved;
    SessionModel::Frame m_savedBackground;
    // The options the file keeps (its looping and the display time of new frames), as it
    // was last saved or opened: an opened file gives them to the options.
    OrvexOptions m_savedOptions;
    QByteArray m_baseline; // the bytes Undo all the way back reaches
    std::vector<std::string> m_steps;
    // The session as a kept step list: its start, then each step and the numbers it chose.
    std::vector<std::string> m_kept;
    bool m_inStep = false;
    // A kept session's numbers for the step being taken.
    std::optional<std::vector<int>> m_replay;
    size_t m_replayNext = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<testsupport::ScriptedPrompts> m_prompts;
    QString m_picture;
    QImage m_stripes;
    QString m_animatedGif;
    // Clips of disposal methods, offsets and transparent indices, and a picture at a place
    // of its screen (GifClips.h), their files and what the viewers show of them.
    std::vector<clips::Clip> m_clips;
    QStringList m_clipPaths;
    std::vector<std::vector<QImage>> m_clipsShown;
    // The animation's transparent colour before the import's Yes changed it.
    std::optional<platform::COLORREF> m_transColorBeforeImport;
    int m_pathCounter = 0;
};
