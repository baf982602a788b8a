#pragma once
// Random user sessions on the real main window: a seeded series of steps a user takes
// (drawing, editing, the clipboard, frames, the Property Sheet, files, export), each driven
// by mouse and key events, with the animation checked after every step against a model of
// what it must hold (SessionModel), and saved files reopened and compared after every save.
// The driver (UserSession.cpp) runs the steps and compares; the steps (SessionSteps.cpp)
// do what a user does and tell the model what that changes.

#include "E2eFixture.h"
#include "SessionModel.h"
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
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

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
    // The frame against its model: its properties, then its objects front to back.
    void CompareFrame(int index, clsPage& held, std::ostream& problems);

    // --- the steps ---
    void Draw();
    // After a brush stroke: the editing points the program shows are hidden again.
    void EndPointEditing();
    void Zoom();
    void Move();
    void Resize();
    void Delete();
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    void UndoAll();
    void Group(bool group);
    void Arrange();
    void Rotate();
    void EditText();
    // Whether typing on the text leaves the in-place editor closed.
    bool NotEditableInPlace(clsLumenObj& text);
    // A row of the Property Sheet for one picked object: a position or size typed, a
    // width or opacity typed, a colour, layout or flag chosen.
    void Property();
    // A row of the Property Sheet with nothing selected: the frame's name, display time
    // or colour.
    void FrameProperty();
    // Object > Order on one picked object.
    void Order();
    void AddFrame();
    void DuplicateFrame();
    void MoveFrame();
    void DeleteFrame();
    void GoToFrame();
    void Transition();
    void InsertPicture(bool animated);
    // Clicks the Image tool, which places the picture file the dialog gives (the prompts
    // expect its path) at once.
    void PlacePicture(const QString& path);
    // A new frame, a GIF of several disposal methods imported into it and the animation
    // saved as a GIF: the frames from the new one on show the GIF's frames.
    void ImportAndExportGif();
    void EditImage();
    void Save(bool as);
    void OpenWhileOpen();
    void CloseAndReopen();
    // The animation saved as a GIF; the file's bytes.
    QByteArray ExportGif();
    // After an edit that moved objects: lines follow the objects their ends are caught by.
    void LinesMayFollow();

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
    // Chooses the command of the Object menu by its keys; true when it took an undo step.
    bool ObjectCommand(unsigned id, const QString& keys);
    // The view's newest undo record before an edit: a record taken by the edit replaces it,
    // even when the history is full and its count stays the same.
    const clsUndoSnapshot* LatestStep();
    // An edit that the program may merge into the step before: the model takes a step when
    // the view took one; true then.
    bool RecordIfTaken(const clsUndoSnapshot* latestBefore);
    // The model's page, changed by a step, becomes the page after the step: the page
    // before it is what Undo brings back when the program took an undo step.
    void TakeChange(const clsUndoSnapshot* latest, const SessionModel::Frame& before);
    // The user turns back to the view after working in a bar or dialog.
    void BackToView();
    std::vector<clsLumenObj*> Selected();
    // The places of the selected objects on the page, front first.
    std::vector<int> SelectedPlaces();
    // The kinds of the selected objects.
    SessionModel::Kinds SelectedKinds();
    // The model's objects that a paste of the selected ones adds back: an object of at
    // most 1 x 1 pixel is never put on a page.
    std::vector<SessionModel::Object> PastableObjects();
    // The Property Sheet, shown.
    clsPropSheetWnd* ShowPropertySheet();
    // The row of the sheet with the name; -1 when it is not shown.
    int SheetRow(const QString& name);
    // A click into the value of the row; the control that edits it, if one opened.
    QWidget* ClickRowValue(int row);
    // The text the user types into the row of the sheet, ended with Return.
    void TypeIntoRow(int row, const QString& text);
    // A colour chosen in the dialog a click on the row's value opens, or none (transparent)
    // when the row offers it; the colour.
    platform::COLORREF ChooseColourInRow(int row, bool noneOffered);
    // An entry of the row's choice box, chosen by its place among those that set a value
    // there and then (not those that open a dialog); the value of the entry, or nothing
    // when the row offers none.
    std::optional<QVariant> ChooseInRow(int row);
    // A click on the page where no object is, when there is such a place in the view.
    void ClickEmpty();
    // Clicks the places in the view in turn until nothing is selected (the first always).
    void ClickUntilNothingSelected(std::initializer_list<QPoint> places);
    // Waits for the first frame an opened animation shows.
    void SettleAfterOpen();
    // The model of an animation the user did not make in the session: what it holds.
    void ModelFromDocument();
    // The animation as the program stores it, without touching its files.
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
                                const QImage& navigator);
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
    // The frames of the animation's file as it was last saved or opened.
    std::vector<SessionModel::Frame> m_saved;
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
    QString m_animatedGif;
    // A clip that mixes disposal methods, offsets, transparency and interlacing.
    testsupport::GiflibFile m_clip;
    QString m_clipPath;
    int m_pathCounter = 0;
};
