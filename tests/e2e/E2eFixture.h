#pragma once
// The program as a user meets it: the real application object and main window, driven
// only by mouse and key events on its widgets, menus chosen by their keys and dialogs
// answered as a user answers them.

#include "app/AppFixture.h"
#include "platform/Geometry.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>

class QMenu;
class QWidget;
class clsCoolCombo;
class clsMainFrame;
class clsOrvex;
class clsPageView;
class clsBirdsEye;
class clsPropListModel;

class E2eTest : public AppFixture {
protected:
    // The program ends before the options of the run are cleaned away.
    void TearDown() override;

    // Starts the program with the command line as a user who has run it before: the first
    // start stores the options the program's first run saves (its own defaults), under
    // what the scenario stored for itself; a later run keeps the stored options of the
    // earlier one (a user who quits and starts again). A new animation at start is taken
    // with the settings the program offers.
    void Start(const QStringList& arguments = {});
    // File > New; the new animation's settings, which the program asks for first (the
    // options ask for them before a new file), are taken with OK as offered.
    void NewAnimation();
    // Runs the action, taking the settings of a new animation with OK when the program
    // asks for them; whether it asked.
    static bool TakeNewAnimationSettingsDuring(const std::function<void()>& action);
    // Runs the action, answering the first modal dialog of the kind that it opens; false
    // when it opened none.
    static bool WithDialog(const std::function<void(QDialog*)>& answer,
                           const std::function<void()>& action,
                           const QMetaObject& kind = QDialog::staticMetaObject);
    // Closes the main window as a user does (the application ends with it).
    void Quit();

    clsMainFrame* Main() const;
    clsOrvex* Document() const;
    // The animation as it would be saved.
    QByteArray DocumentBytes() const;
    clsPageView* View() const;
    QWidget* Viewport() const;
    clsBirdsEye* Navigator() const;

    // A click on the toolbox button of the tool.
    void ChooseTool(unsigned tool);
    // A press at the first client point, moves through the others, a release at the last;
    // the events are queued so that the view's own mouse loop receives them.
    void Drag(const std::vector<QPoint>& points, Qt::KeyboardModifiers modifiers = {});
    // A press at a client point that starts several mouse loops one after the other (a
    // polyline's segments): each loop gets its moves and a release at its last point; an
    // empty loop is ended with the right button.
    void Loops(QPoint press, const std::vector<std::vector<QPoint>>& loops);
    void Click(QPoint client, Qt::KeyboardModifiers modifiers = {});
    // A click on the toolbox's Image button: once the click has finished the picture is
    // asked for and placed at the page's top left, and the events that follow are handled.
    void InsertWithImageTool();
    void DoubleClick(QPoint client);
    // A key pressed in the main window (its shortcuts and the focused widget see it).
    void Key(int key, Qt::KeyboardModifiers modifiers = {});
    // Opens the menu bar's menu by its key and chooses the item by the keys of the submenus
    // and the item ("rt": the submenu &Rotate, then its item Righ&t).
    void ChooseMenuItem(QChar menuKey, const QString& itemKeys);
    // Opens the menu bar's menu by its key and chooses an item that has no key of its own
    // (its text starts with the given one) with the arrow keys and Return.
    void ChooseMenuItemWithArrows(QChar menuKey, const QString& itemText);
    // The menu of the menu bar whose title has the key; null when none has.
    QMenu* MenuOfKey(QChar menuKey) const;
    // The next modal dialog is handed to the function (which answers it) once it is shown.
    void AnswerDialog(std::function<void(QDialog*)> answer);
    // A click on the dialog's push button of the text; a dialog without it fails the test
    // and is cancelled.
    static void ClickButton(QDialog* dialog, const QString& text);
    // A click on the drop-down box's arrow, then on the first extra button of the list it
    // drops down ("More Colors..." of a colour box, the Arrow Settings of the arrow styles).
    static void ClickExtraButton(clsCoolCombo* box);
    // View > Frame List and Object Properties, for the bars that are hidden.
    void ShowFrameListAndPropertySheet();
    // A file dragged from a file manager over the frame view and dropped there; false when
    // no window took the drag.
    bool DropFileOnView(const QString& path);

    // A rectangle (20, 20)-(100, 80), an ellipse (180, 20)-(260, 80) and a line from the
    // rectangle's right side to the ellipse's left side, its ends on their anchors; each
    // with its tool.
    void DrawJoinedShapes();

    // The first row of the Property Sheet whose value is edited in place with a choice
    // list; the row count when none is.
    static int FirstChoiceRow(const clsPropListModel& rows);

    // The client point of a page point.
    QPoint ClientOf(platform::Point page) const;
    // What the view shows now.
    QImage Screen() const;
    // What the view shows at the page point, scrolled into sight first when it is not.
    QRgb PixelAt(platform::Point page) const;

    std::unique_ptr<clsOrvexApp> app;
    // Where the program finds its installed data (samples, help); empty for the build's.
    QString programFolder;

private:
    static void StoreFirstRunOptions();
};
