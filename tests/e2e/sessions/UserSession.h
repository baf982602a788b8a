#pragma once
// Random user sessions on the real main window: a seeded series of steps a user takes
// (drawing, editing, the clipboard, frames, files, export), each driven by mouse and key
// events, with the animation checked against a model of what it must hold after every
// step, and saved files reopened and compared after every save.

#include "E2eFixture.h"
#include "SessionModel.h"
#include "support/ScriptedPrompts.h"

#include <QByteArray>
#include <QPoint>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class clsLumenObj;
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
    EditImage,
    Save,
    SaveAs,
    OpenWhileOpen,
    CloseAndReopen,
    ExportGif,
};

const char* ActionName(SessionAction action);
// Every kind of step.
std::set<SessionAction> AllActions();

// What the program shows when the session starts: the new animation of a later run, or
// the sample animation of the first run opened from the command line, as a user opens a
// file they were given.
enum class SessionStart { NewAnimation, Sample };

class UserSession : public E2eTest {
protected:
    // Starts the program, takes the steps and ends the program; false after the first
    // failure, which is reported with the seed and the steps taken so far.
    bool RunSession(uint32_t seed, int steps, const std::set<SessionAction>& actions,
                    SessionStart start = SessionStart::NewAnimation);

private:
    void Step(SessionAction action);
    static int FailuresSoFar();
    bool Check(const char* where);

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
    void Property();
    void AddFrame();
    void DuplicateFrame();
    void MoveFrame();
    void DeleteFrame();
    void GoToFrame();
    void Transition();
    void InsertPicture(bool animated);
    void EditImage();
    void Save(bool as);
    void OpenWhileOpen();
    void CloseAndReopen();
    void ExportGif();

    // --- how the user does it ---
    // A key pressed after a pause long enough for the commands' states to follow.
    void Press(int key, Qt::KeyboardModifiers modifiers = {});
    void Menu(QChar menuKey, const QString& itemKeys);
    // An item of a menu of the menu bar without a key of its own: made the active item of
    // the open menu, then chosen with Return.
    void MenuItemWithoutKey(QChar menuKey, const QString& text);
    void Tool(unsigned tool);
    // A point of the page shown in the view, away from its edges.
    platform::Point VisiblePoint();
    platform::Rect VisibleRect(int minSide);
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
    // The user turns back to the view after working in a bar or dialog.
    void BackToView();
    std::vector<clsLumenObj*> Selected();
    // The kinds of the selected objects.
    SessionModel::Frame SelectedKinds();
    // The kinds of the selected objects that a paste of them adds back: an object of at
    // most 1 x 1 pixel is never put on a page.
    SessionModel::Frame PastableKinds();
    // A click on the page where no object is, when there is such a place in the view.
    void ClickEmpty();
    // Clicks the places in the view in turn until nothing is selected (the first always).
    void ClickUntilNothingSelected(std::initializer_list<QPoint> places);
    // Waits for the first frame an opened animation shows.
    void SettleAfterOpen();
    // The model of an animation the user did not make in the session: what it holds.
    void ModelFromDocument();
    // The animation as the program stores it, without touching its files.
    QByteArray DocumentBytes();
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
    SessionModel::Frame m_clipboard;
    QByteArray m_baseline; // the bytes Undo all the way back reaches
    std::vector<std::string> m_steps;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<testsupport::ScriptedPrompts> m_prompts;
    QString m_picture;
    QString m_animatedGif;
    int m_pathCounter = 0;
};
