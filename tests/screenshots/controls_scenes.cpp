// Scenes of the bars and controls: the Standard toolbar, the toolbox, the customise dialog,
// the docking bars, a resizable dialog, the dialog toolbar, the buttons, and sheets of every
// icon (with its disabled form) and cursor.

#include "Scene.h"
#include "controls/ControlId.h"
#include "controls/CursorSet.h"
#include "controls/CustToolBar.h"
#include "controls/CustomizeToolBarDlg.h"
#include "controls/DialogToolBar.h"
#include "controls/DockDialogBar.h"
#include "controls/DockedDialog.h"
#include "controls/FrameStatusBar.h"
#include "controls/HoverButton.h"
#include "controls/IconSet.h"
#include "controls/ImageButtonWithStyle.h"
#include "controls/ObjectBar.h"
#include "controls/ToggleButton.h"
#include "controls/TrueColorImageList.h"
#include "objects/DrawingTools.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <initializer_list>
#include <map>
#include <set>

namespace {

// Answers every command with a fixed state: enabled unless listed as disabled.
class SceneCommands : public platform::CommandTarget {
public:
    // Holds the value handed to update.check for each command id; an id that is missing here reads
    // as 0.
    std::map<unsigned, int> checks;
    std::set<unsigned> disabled;
    bool OnCommand(unsigned) override { return true; }
    bool OnUpdateCommand(platform::CommandUpdate& update) override {
        update.enabled = !disabled.contains(update.id);
        // The lookup uses find, so asking about an unlisted command adds no entry. With
        // {kFrameList, 2} in the map that command gets 2, and one that is not listed gets 0.
        const auto it = checks.find(update.id);
        update.check = it == checks.end() ? 0 : it->second;
        return true;
    }
};

// A main window that owns the router and its target for the scene's life.
class SceneWindow : public QMainWindow {
public:
    SceneWindow() {
        // The lambda builds the target list afresh on each call and points into this window, so
        // the list always leads to the window's own commands.
        router.SetChain([this] { return std::vector<platform::CommandTarget*>{&commands}; });
        setCentralWidget(new QTextEdit);
    }
    // Declared before the router because members are destroyed in reverse order: the router, whose
    // chain points here, goes first.
    SceneCommands commands;
    platform::CommandRouter router;
};

// The first entry of the table is the number of ids after it. A table of 3, a, b, c gives the
// range from table + 1 to table + 4, which is a, b and c.
std::vector<unsigned> Tools() {
    const uint32_t* table = GetToolTable();
    return std::vector<unsigned>(table + 1, table + 1 + table[0]);
}

// Queues the hover for 50 ms later, inside the 200 ms the screenshot program waits after the
// window is shown. The rectangle is read only when the timer fires, so it reflects the layout of
// that moment. The bar is the timer's context object, so the call is dropped if the bar has been
// destroyed.
void HoverLater(clsToolBar* bar, int index) {
    QTimer::singleShot(50, bar, [bar, index] {
        QTest::mouseMove(bar->Strip(), bar->GetItemRect(index).center());
    });
}

// The window owns the returned bar, so a caller may ignore the pointer. Callers run UpdateAll on
// the router afterwards, once the bar is connected to it.
clsCustToolBar* StandardToolBar(SceneWindow* window) {
    auto* bar = new clsCustToolBar(window);
    bar->setWindowTitle(QStringLiteral("Standard"));
    bar->SetBarId(cmd::kStandardBar);
    bar->LoadToolBar(101);
    bar->LoadTrueColorToolBar(18, clsIconSet::kStandardNormal, clsIconSet::kStandardHot,
                              clsIconSet::kStandardDisabled);
    bar->SetCommandRouter(&window->router);
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// Like StandardToolBar, this connects the bar to the window's router but leaves UpdateAll to the
// caller, which can set up the command states and further bars first.
clsObjectBar* Toolbox(SceneWindow* window, Qt::ToolBarArea area) {
    auto* bar = new clsObjectBar(cmd::kToolbox, window);
    bar->SetButtons(Tools());
    bar->SetColumns(-1);
    bar->SetSizes(25, 25, 18, 18);
    bar->LoadTrueColorToolBar(18, clsIconSet::kToolboxNormal, clsIconSet::kToolboxHot,
                              clsIconSet::kToolboxDisabled);
    bar->SetCommandRouter(&window->router);
    window->addToolBar(area, bar);
    return bar;
}

// The macro registers the scene during static initialisation, so the scenes of this file are
// rendered in the order they stand here. The name becomes the PNG file name and the argument that
// selects the scene, so two scenes with one name would write the same picture.
QUILLARET_SCENE("standard-toolbar") {
    auto window = std::make_unique<SceneWindow>();
    // The states are filled in before UpdateAll, because SceneCommands answers from these two
    // containers at the moment it is asked.
    window->commands.disabled = {cmd::kFileSave, cmd::kEditRedo, cmd::kStop, cmd::kEditPaste};
    window->commands.checks = {{cmd::kGrid, 1}, {cmd::kToolbox, 1}, {cmd::kFrameList, 2}};
    clsCustToolBar* bar = StandardToolBar(window.get());
    window->router.UpdateAll();
    window->resize(820, 160);
    // The index is looked up from the command, so the hover stays on the Open button if the order
    // of the toolbar changes.
    HoverLater(bar, bar->CommandToIndex(cmd::kFileOpen));
    return window;
}

QUILLARET_SCENE("toolbox") {
    auto window = std::make_unique<SceneWindow>();
    window->commands.checks = {{cmd::kToolRectangle, 1}};
    window->commands.disabled = {cmd::kToolBrush};
    clsObjectBar* bar = Toolbox(window.get(), Qt::LeftToolBarArea);
    StandardToolBar(window.get());
    window->router.UpdateAll();
    window->resize(820, 320);
    HoverLater(bar, 4);
    return window;
}

QUILLARET_SCENE("toolbox-with-combo") {
    auto window = std::make_unique<SceneWindow>();
    auto* bar = new clsObjectBar(cmd::kToolbox, window.get());
    std::vector<unsigned> ids = Tools();
    // The 0 in front moves every tool up by one place: a, b, c becomes 0, a, b, c. The object
    // combo below is filled from a fresh Tools() list, which has no such entry.
    ids.insert(ids.begin(), 0);
    bar->SetButtons(ids);
    bar->SetColumns(4);
    bar->SetSizes(25, 25, 18, 18);
    bar->LoadTrueColorToolBar(18, clsIconSet::kToolboxNormal, clsIconSet::kToolboxHot, 0);
    bar->CreateObjectCombo();
    bar->PlaceObjectCombo();
    bar->FillObjectCombo(Tools());
    bar->SetCommandRouter(&window->router);
    window->addToolBar(Qt::TopToolBarArea, bar);
    window->router.UpdateAll();
    window->resize(520, 200);
    return window;
}

QUILLARET_SCENE("customize-toolbar") {
    // The dialog shown inside a holder that also keeps the (hidden) window with the bar;
    // the window goes after the dialog, which ends the bar's customisation.
    auto holder = std::make_unique<QWidget>();
    auto* window = new SceneWindow;
    clsCustToolBar* bar = StandardToolBar(window);
    window->router.UpdateAll();
    auto* dialog = new clsCustomizeToolBarDlg(bar, holder.get());
    // A QDialog is a window of its own even when it has a parent. The plain widget type embeds it
    // in the holder, so that it appears when the holder is grabbed.
    dialog->setWindowFlags(Qt::Widget);
    dialog->CurrentList()->setCurrentRow(0);
    dialog->Remove();
    dialog->setGeometry(0, 0, 560, 420);
    // Qt deletes children in the order they were added, so the window must join the holder after
    // the dialog was constructed with it as parent. Reparenting it earlier would delete the bar
    // while the dialog still works on it. Until this line nothing owns the window.
    window->setParent(holder.get());
    // Without its window type the reparented window is an ordinary child, which would be shown
    // together with the holder and drawn over the dialog.
    window->hide();
    holder->resize(560, 420);
    return holder;
}

QUILLARET_SCENE("status-bar") {
    auto window = std::make_unique<SceneWindow>();
    // The main window's status bar: one pane.
    auto* status = new clsFrameStatusBar;
    status->Create(window.get());
    status->SetPaneText(0, QStringLiteral("Click a tool in the Toolbox, and add an object."));
    window->resize(640, 160);
    return window;
}

// A dialog hosted in the Property Sheet bar, laid out with anchors.
class SheetDialog : public clsDockedDialog {
public:
    SheetDialog() : clsDockedDialog(27700, nullptr) {
        auto* list = new QListWidget(this);
        list->addItems({QStringLiteral("(Name)\tRectangle 1"), QStringLiteral("Fill Color"),
                        QStringLiteral("Line Color"), QStringLiteral("Line Width")});
        // The control id is what OnInitDialog passes to AddAnchor, so it has to be set here,
        // before the anchors are added.
        SetControlId(list, 1);
        list->setGeometry(4, 4, 190, 150);
        auto* pin = new QPushButton(QStringLiteral("Apply"), this);
        SetControlId(pin, kApplyId);
        pin->setGeometry(120, 160, 74, 24);
        // The size fits the geometry above: the list and the button both end at x = 194, which
        // leaves 4 pixels on the right, and the button ends at y = 184, which leaves 6 below.
        resize(198, 190);
    }

protected:
    // The base class runs first and the anchors are added after it. The list takes up the growth
    // in both directions, while the button keeps its size and moves.
    bool OnInitDialog() override {
        clsDockedDialog::OnInitDialog();
        AddAnchor(1, HorzStretch, VertStretch);
        AddAnchor(kApplyId, HorzMove, VertMove);
        return true;
    }
};

QUILLARET_SCENE("docking-bars") {
    auto window = std::make_unique<SceneWindow>();
    StandardToolBar(window.get());
    Toolbox(window.get(), Qt::LeftToolBarArea);
    auto* sheet = new clsDockDialogBar;
    // Each of the three docking bars has its own id. This one is also the number in the settings
    // group Bar-SCBar-59425 that the Property Sheet tests read.
    sheet->Create(QStringLiteral("Property Sheet"), window.get(), QSize(240, 300), true, 59425,
                  clsSizingControlBar::kAlignRight);
    sheet->SetDialog(new SheetDialog);
    auto* navigator = new clsSizingControlBar2;
    navigator->setWidget(new QLabel(QStringLiteral("  frames")));
    navigator->Create(QStringLiteral("Frames"), window.get(), QSize(200, 110), true, 59429,
                      clsSizingControlBar::kAlignBottom);
    auto* library = new clsSizingControlBar2;
    library->setWidget(new QLabel(QStringLiteral("  library")));
    library->Create(QStringLiteral("Library"), window.get(), QSize(160, 200), true, 59430,
                    clsSizingControlBar::kAlignLeft);
    window->router.UpdateAll();
    window->resize(980, 640);
    // The focus is set once the scene has been shown, and early enough to settle before the
    // picture is taken. The dialog is fetched from the bar when the timer fires.
    QTimer::singleShot(20, sheet, [sheet] { sheet->Dialog()->setFocus(); });
    return window;
}

// A resizable dialog grown beyond its first size: the list stretches, the buttons follow.
class GrownDialog : public clsFlexDialog {
public:
    GrownDialog() : clsFlexDialog(600, nullptr) {
        setWindowTitle(QStringLiteral("Resizable dialog"));
        auto* list = new QTextEdit(this);
        SetControlId(list, 1);
        list->setGeometry(10, 10, 220, 120);
        list->setPlainText(QStringLiteral("Stretches with the dialog"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        SetControlId(ok, 2);
        ok->setGeometry(10, 140, 75, 25);
        auto* apply = new QPushButton(QStringLiteral("&Apply"), this);
        SetControlId(apply, kApplyId);
        apply->setGeometry(155, 140, 75, 25);
        // This is the starting size that the control positions above are laid out for; the later
        // resize grows the dialog from here.
        resize(240, 175);
    }

protected:
    bool OnInitDialog() override {
        clsFlexDialog::OnInitDialog();
        AddAnchor(1, HorzStretch, VertStretch);
        AddAnchor(2, HorzFixed, VertMove);
        AddAnchor(kApplyId, HorzMove, VertMove);
        // The zero timer runs only after this method has returned to the event loop, when all
        // three anchors are in place. Going from 240 by 175 to 380 by 260 gives them 140 pixels of
        // width and 85 of height to distribute. Resizing in the constructor would make the larger
        // size the starting one.
        QTimer::singleShot(0, this, [this] { resize(380, 260); });
        return true;
    }
};

QUILLARET_SCENE("flex-dialog") {
    return std::make_unique<GrownDialog>();
}

QUILLARET_SCENE("dialog-toolbar") {
    auto window = std::make_unique<SceneWindow>();
    auto* bar = new clsDialogToolBar(window.get());
    // The first buttons of the Standard toolbar, whose pictures come first in its bitmap.
    bar->SetButtons({cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, 0, cmd::kAddNewFrame,
                     cmd::kDuplicateFrame, cmd::kDeleteFrames, 0, cmd::kEditCut, cmd::kEditCopy});
    auto images = std::make_shared<clsTrueColorImageList>();
    images->Create(clsIconSet::kStandardNormal, 16, 15);
    bar->SetImageList(clsToolBar::ImageListKind::Normal, images);
    bar->SetCommandRouter(&window->router);
    window->commands.disabled = {cmd::kFileSave, cmd::kDeleteFrames};
    window->commands.checks = {{cmd::kEditCut, 1}};
    window->addToolBar(bar);
    window->router.UpdateAll();
    window->resize(420, 120);
    // Index 1 is the Open button. It stands before the first 0 in the list, so the separators do
    // not affect the count.
    HoverLater(bar, 1);
    return window;
}

QUILLARET_SCENE("buttons") {
    auto window = std::make_unique<QWidget>();
    window->resize(360, 90);
    // Running left edge of the row. The three buttons stand at 10, 58 and 106 and leave x at 154,
    // which puts the toggle at 164 and the hover buttons at 204 and 234.
    int x = 10;
    for (unsigned id : {32879u, 32922u, 57603u}) {
        auto* button = new CImageButtonWithStyle(window.get());
        button->SetIcon(id);
        button->setIconSize(QSize(18, 18));
        button->setGeometry(x, 10, 40, 32);
        button->setEnabled(id != cmd::kFileSave);
        x += 48;
    }
    auto* toggle = new clsToggleButton(window.get());
    toggle->SetPictures(clsIconSet::Icon(cmd::kBackground).pixmap(18, 18),
                        clsIconSet::Icon(cmd::kBackground).pixmap(18, 18, QIcon::Disabled));
    toggle->setGeometry(x + 10, 16, 18, 18);
    // Four pictures of 24 by 24 side by side, starting at x = 0, 24, 48 and 72. The format has no
    // alpha channel, so the magenta fill marks the background, and the same colour is passed to
    // SetPicture below.
    QImage strip(4 * 24, 24, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    {
        // The inner block ends the painter, and with it the painting on the image, before the
        // strip is handed to the buttons.
        QPainter painter(&strip);
        const QColor shades[] = {QColor(200, 200, 200), QColor(255, 220, 120), QColor(230, 160, 60),
                                 QColor(150, 150, 150)};
        for (int i = 0; i < 4; ++i) {
            painter.setBrush(shades[i]);
            painter.drawEllipse(i * 24 + 2, 2, 19, 19);
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto* hover = new clsHoverButton(window.get());
        hover->SetPicture(strip, qRgb(255, 0, 255));
        hover->setGeometry(x + 50 + i * 30, 14, 24, 24);
        // Both buttons get the same strip; only the second is blocked, so the picture shows the
        // two states next to each other.
        hover->SetBlocked(i == 1);
    }
    return window;
}

// Every icon at 100 %, its disabled form under it, on the toolbar's background.
class IconSheet : public QWidget {
public:
    IconSheet() {
        // Commands without a named icon are left out, so they leave no empty cells in the sheet.
        for (unsigned id : platform::CommandTable::CommandIds()) {
            if (!clsIconSet::NameOf(id).isEmpty()) {
                m_ids.push_back(id);
            }
        }
        // These ids are added without the name check, after the commands, and so fill the last
        // cells of the sheet.
        for (unsigned id :
             {60447u, 60462u, 60448u, 60473u, 60471u, 60450u, 60472u, 60479u, 60482u}) {
            m_ids.push_back(id);
        }
        // Needs the complete id list, since the height follows from its length. The width is 16 *
        // 26 + 16 = 432. The row count is rounded up: 40 icons give (40 + 15) / 16 = 3 rows of 52
        // pixels each, so the height is 3 * 52 + 16 = 172.
        resize(kColumns * kCell + 16,
               ((static_cast<int>(m_ids.size()) + kColumns - 1) / kColumns) * (2 * kCell) + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button).lighter(110));
        for (size_t i = 0; i < m_ids.size(); ++i) {
            const int column = static_cast<int>(i) % kColumns;
            const int row = static_cast<int>(i) / kColumns;
            // Each row is two cells high, the normal icon above its disabled form. Icon 17 falls
            // in column 1 of row 1, so it is drawn at (37, 63) and its disabled form 26 pixels
            // lower, at (37, 89).
            const QPoint at(8 + column * kCell + 3, 8 + row * 2 * kCell + 3);
            const QIcon icon = clsIconSet::Icon(m_ids[i]);
            icon.paint(&painter, QRect(at, QSize(18, 18)));
            icon.paint(&painter, QRect(at + QPoint(0, kCell), QSize(18, 18)), Qt::AlignCenter,
                       QIcon::Disabled);
        }
    }

private:
    static constexpr int kColumns = 16;
    static constexpr int kCell = 26;
    std::vector<unsigned> m_ids;
};

QUILLARET_SCENE("icons") {
    return std::make_unique<IconSheet>();
}

class CursorSheet : public QWidget {
public:
    // Room for six cursors 48 pixels apart with a margin of 8 on each side, and for two rows of 64
    // pixels. A seventh cursor in a row would need a larger width.
    CursorSheet() { resize(6 * 48 + 16, 128); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x8C, 0xA0, 0xB8));
        // Draws one row: the names on a baseline 12 pixels below the top, and the cursors from 16
        // pixels below it. For the second row, with its top at 64, that is 76 and 80.
        const auto row = [&](int top, std::initializer_list<unsigned> ids, const QString& names) {
            int x = 8;
            for (unsigned id : ids) {
                // The widget's pixel ratio is passed on, so that the cursor is requested for the
                // scale the sheet is painted at, such as 2 for the 200 % pictures.
                const QCursor cursor = clsCursorSet::Get(id, devicePixelRatioF());
                painter.drawPixmap(x, top + 16, cursor.pixmap());
                // Marks the hot spot with a red dot on top of the picture. For the third cursor of
                // the first row, x is 104, so a hot spot of (4, 2) would be marked at (108, 18).
                painter.fillRect(x + cursor.hotSpot().x(), top + 16 + cursor.hotSpot().y(), 1, 1,
                                 Qt::red);
                x += 48;
            }
            painter.drawText(8, top + 12, names);
        };
        // The names are a single text that nothing ties to the ids, so both must be changed
        // together and kept in the same order.
        row(0, {171u, 174u, 27912u, 180u, 188u, 107u},
            QStringLiteral("open, closed, move, crosshair, brush, pencil"));
        // The Image Editor's tools.
        row(64, {28145u, 28146u, 28147u, 28149u, 28150u, 28151u},
            QStringLiteral("figures, picker, pen, airbrush, fill, eraser"));
    }
};

QUILLARET_SCENE("cursors") {
    return std::make_unique<CursorSheet>();
}

} // namespace
