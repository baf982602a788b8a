#include "UserSession.h"

#include "ImageEditorPen.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/PropertySheetWindow.h"
#include "objects/DrawingTools.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <sstream>

using platform::Point;
using platform::Rect;

namespace {

struct ActionInfo {
    SessionAction action;
    const char* name;
    int weight; // how often a user takes the step, against the others
};

const ActionInfo kActions[] = {
    {SessionAction::Draw, "draw", 14},
    {SessionAction::Zoom, "zoom", 3},
    {SessionAction::Move, "move", 6},
    {SessionAction::Resize, "resize", 3},
    {SessionAction::Delete, "delete", 3},
    {SessionAction::Copy, "copy", 3},
    {SessionAction::Cut, "cut", 2},
    {SessionAction::Paste, "paste", 4},
    {SessionAction::Undo, "undo", 5},
    {SessionAction::Redo, "redo", 3},
    {SessionAction::UndoAll, "undo all", 1},
    {SessionAction::Group, "group", 2},
    {SessionAction::Ungroup, "ungroup", 1},
    {SessionAction::Arrange, "arrange", 3},
    {SessionAction::Rotate, "rotate", 2},
    {SessionAction::EditText, "edit text", 2},
    {SessionAction::Property, "property", 3},
    {SessionAction::AddFrame, "add frame", 3},
    {SessionAction::DuplicateFrame, "duplicate frame", 2},
    {SessionAction::MoveFrame, "move frame", 1},
    {SessionAction::DeleteFrame, "delete frame", 2},
    {SessionAction::GoToFrame, "go to frame", 4},
    {SessionAction::Transition, "transition", 1},
    {SessionAction::InsertPicture, "insert picture", 2},
    {SessionAction::InsertAnimatedGif, "insert animated gif", 1},
    {SessionAction::EditImage, "edit image", 2},
    {SessionAction::Save, "save", 1},
    {SessionAction::SaveAs, "save as", 1},
    {SessionAction::OpenWhileOpen, "open while open", 1},
    {SessionAction::CloseAndReopen, "close and reopen", 1},
    {SessionAction::ExportGif, "export gif", 1},
};

const std::vector<unsigned> kDrawTools = {kToolRectangle, kToolEllipse, kToolLine,
                                          kToolPolyline,  kToolBrush,   kToolText};

std::string KindOf(const clsLumenObj* object) {
    return object->GetRuntimeClass().name;
}

// The kinds of the objects a frame holds.
SessionModel::Frame KindsHeld(clsPage& frame) {
    SessionModel::Frame held;
    clsOwnedObjArray& objects = frame.GetObjects();
    for (int k = 0; k < objects.GetSize(); ++k) {
        ++held[KindOf(objects[k])];
    }
    return held;
}

std::string KindOfTool(unsigned tool) {
    switch (tool) {
    case kToolRectangle:
        return "clsRectObj";
    case kToolEllipse:
        return "clsCircleObj";
    case kToolLine:
        return "clsLineObj";
    case kToolPolyline:
        return "clsPolyLineObj";
    case kToolBrush:
        return "clsBrushObj";
    case kToolText:
        return "clsTextObj";
    default:
        return "clsBitmapObj";
    }
}

// Where two byte strings first differ, for the report.
std::string FirstDifference(const QByteArray& a, const QByteArray& b) {
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           " bytes, first differing at " + std::to_string(i);
}

std::string Describe(const SessionModel::Frame& frame) {
    std::ostringstream out;
    out << "{";
    for (const auto& [kind, count] : frame) {
        out << " " << kind << ":" << count;
    }
    out << " }";
    return out.str();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const char* ActionName(SessionAction action) {
    for (const ActionInfo& info : kActions) {
        if (info.action == action) {
            return info.name;
        }
    }
    return "?";
}

std::set<SessionAction> AllActions() {
    std::set<SessionAction> all;
    for (const ActionInfo& info : kActions) {
        all.insert(info.action);
    }
    return all;
}

bool UserSession::RunSession(uint32_t seed, int steps, const std::set<SessionAction>& actions,
                             SessionStart start) {
    m_rng.seed(seed);
    m_failuresBefore = FailuresSoFar();
    m_actions = actions;
    m_model = SessionModel{};
    m_clipboard.clear();
    m_steps.clear();
    m_pathCounter = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<testsupport::ScriptedPrompts>();
    QGuiApplication::clipboard()->clear();

    // The pictures the user inserts, made in memory and written where the dialog finds them.
    m_picture = m_folder->filePath(QStringLiteral("stripes.png"));
    QImage stripes(24, 18, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y) {
        for (int x = 0; x < stripes.width(); ++x) {
            stripes.setPixel(x, y, (x / 4) % 2 ? qRgb(220, 40, 40) : qRgb(30, 90, 200));
        }
    }
    stripes.save(m_picture, "PNG");
    // Three images of 16 by 12, each of one colour, shown 0.2, 0.3 and 0.4 s.
    testsupport::GiflibFile gif;
    gif.width = 16;
    gif.height = 12;
    gif.globalPalette = {qRgb(0, 0, 0), qRgb(250, 200, 0), qRgb(0, 160, 80), qRgb(90, 0, 160)};
    gif.loopCount = 0;
    for (int i = 0; i < 3; ++i) {
        testsupport::GiflibImage image;
        image.width = 16;
        image.height = 12;
        image.indices.assign(16 * 12, uint8_t(i + 1));
        image.hasControl = true;
        image.delay = 20 + 10 * i;
        gif.images.push_back(image);
    }
    m_animatedGif = m_folder->filePath(QStringLiteral("blink.gif"));
    QFile gifFile(m_animatedGif);
    gifFile.open(QIODevice::WriteOnly);
    gifFile.write(testsupport::WriteWithGiflib(gif));
    gifFile.close();

    // The sessions use no object library: its bar, shown as the program comes, is closed
    // to give the view the room to show the whole frame at 1:1 (the pictures compared).
    Store("ShowLibBar", 0);
    if (start == SessionStart::Sample) {
        // A copy, so that the session's saves leave the installed sample as it is.
        const QString sample = m_folder->filePath(QStringLiteral("Sample.qlr"));
        EXPECT_TRUE(QFile::copy(platform::DataFolder() + QLatin1String(platform::kSampleAnimation),
                                sample));
        Start({sample});
        // The user starts once the opened animation shows its first frame: until then the
        // program still makes frame 1 current and clears the undo history.
        SettleAfterOpen();
    } else {
        Start();
    }
    bool clean = FailuresSoFar() == m_failuresBefore && Document() != nullptr;
    if (clean) {
        ModelFromDocument();
        Log("start: " + std::to_string(m_model.frames.size()) + " frames");
        if (!Main()->IsBirdsEyeBarVisible()) {
            Press(Qt::Key_F1, Qt::ShiftModifier);
        }
        m_model.undoLimit = 11;
        ResetBaseline();
        clean = Check("start");
    }
    std::vector<ActionInfo> chosen;
    int total = 0;
    for (const ActionInfo& info : kActions) {
        if (actions.count(info.action)) {
            chosen.push_back(info);
            total += info.weight;
        }
    }
    for (int i = 0; clean && i < steps && total > 0; ++i) {
        int roll = Random(1, total);
        SessionAction action = chosen.front().action;
        for (const ActionInfo& info : chosen) {
            roll -= info.weight;
            if (roll <= 0) {
                action = info.action;
                break;
            }
        }
        Log(ActionName(action));
        if (QApplication::focusWidget() == nullptr) {
            // Back from a dialog, the user clicks into the window first.
            Log("  back to the view");
            BackToView();
        }
        Step(action);
        clean = Check(ActionName(action));
        if (Document() != nullptr && View() != nullptr) {
            Log("  frame " + std::to_string(m_model.current + 1) + "/" +
                std::to_string(m_model.frames.size()) + ", undo " +
                std::to_string(m_model.undo.size()) +
                (View()->GetInPlaceEdit().IsEditing() ? ", text editor open" : ""));
        }
    }
    if (!clean) {
        std::ostringstream out;
        out << "session seed " << seed << " failed after " << m_steps.size() << " steps:\n";
        for (size_t i = 0; i < m_steps.size(); ++i) {
            out << "  " << m_steps[i] << "\n";
        }
        ADD_FAILURE() << out.str();
    }
    app.reset();
    m_prompts.reset();
    m_folder.reset();
    AppFixture::Clean();
    return clean;
}

int UserSession::FailuresSoFar() {
    // The failures of the running test: several sessions run in one test.
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    }
    return failures;
}

void UserSession::Log(const std::string& line) {
    // Details of the step being taken go on its line.
    if (line.rfind("  ", 0) == 0 && !m_steps.empty()) {
        m_steps.back() += ";" + line.substr(1);
        return;
    }
    std::ostringstream out;
    out << m_steps.size() + 1 << ". " << line;
    m_steps.push_back(out.str());
}

int UserSession::Random(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_rng);
}

void UserSession::Step(SessionAction action) {
    switch (action) {
    case SessionAction::Draw:
        return Draw();
    case SessionAction::Zoom:
        return Zoom();
    case SessionAction::Move:
        return Move();
    case SessionAction::Resize:
        return Resize();
    case SessionAction::Delete:
        return Delete();
    case SessionAction::Copy:
        return Copy();
    case SessionAction::Cut:
        return Cut();
    case SessionAction::Paste:
        return Paste();
    case SessionAction::Undo:
        return Undo();
    case SessionAction::Redo:
        return Redo();
    case SessionAction::UndoAll:
        return UndoAll();
    case SessionAction::Group:
        return Group(true);
    case SessionAction::Ungroup:
        return Group(false);
    case SessionAction::Arrange:
        return Arrange();
    case SessionAction::Rotate:
        return Rotate();
    case SessionAction::EditText:
        return EditText();
    case SessionAction::Property:
        return Property();
    case SessionAction::AddFrame:
        return AddFrame();
    case SessionAction::DuplicateFrame:
        return DuplicateFrame();
    case SessionAction::MoveFrame:
        return MoveFrame();
    case SessionAction::DeleteFrame:
        return DeleteFrame();
    case SessionAction::GoToFrame:
        return GoToFrame();
    case SessionAction::Transition:
        return Transition();
    case SessionAction::InsertPicture:
        return InsertPicture(false);
    case SessionAction::InsertAnimatedGif:
        return InsertPicture(true);
    case SessionAction::EditImage:
        return EditImage();
    case SessionAction::Save:
        return Save(false);
    case SessionAction::SaveAs:
        return Save(true);
    case SessionAction::OpenWhileOpen:
        return OpenWhileOpen();
    case SessionAction::CloseAndReopen:
        return CloseAndReopen();
    case SessionAction::ExportGif:
        return ExportGif();
    default:
        ADD_FAILURE() << "no such step";
    }
}

bool UserSession::Check(const char* where) {
    if (FailuresSoFar() != m_failuresBefore) {
        return false;
    }
    clsOrvex* document = Document();
    if (document == nullptr || View() == nullptr) {
        ADD_FAILURE() << where << ": no animation is open";
        return false;
    }
    std::ostringstream problems;
    if (document->GetFrameCount() != int(m_model.frames.size())) {
        problems << "frames " << document->GetFrameCount() << ", the model has "
                 << m_model.frames.size() << "\n";
    } else {
        for (int i = 0; i < document->GetFrameCount(); ++i) {
            const SessionModel::Frame held = KindsHeld(*document->GetFrame(i));
            if (held != m_model.frames[size_t(i)]) {
                problems << "frame " << i + 1 << " holds " << Describe(held) << ", the model has "
                         << Describe(m_model.frames[size_t(i)]) << "\n";
            }
        }
    }
    if (document->GetCurrentIndex() != m_model.current) {
        problems << "frame " << document->GetCurrentIndex() + 1 << " is current, the model has "
                 << m_model.current + 1 << "\n";
    }
    if (View()->GetInPlaceEdit().IsEditing()) {
        problems << "the text editor is still open\n";
    }
    if (View()->IsPointEditMode()) {
        problems << "editing points are still shown\n";
    }
    Main()->Router().UpdateAll();
    // The steps Undo and Redo can take.
    const size_t undo = View()->CanUndo() ? size_t(View()->GetUndoDepth()) + 1 : 0;
    const size_t redo = View()->CanRedo() ? size_t(View()->GetRedoDepth()) + 1 : 0;
    if (undo != m_model.undo.size() || redo != m_model.redo.size()) {
        problems << "undo/redo steps " << undo << "/" << redo << ", the model has "
                 << m_model.undo.size() << "/" << m_model.redo.size() << "\n";
    }
    if (!problems.str().empty()) {
        QWidget* focus = QApplication::focusWidget();
        ADD_FAILURE() << "after " << where << ":\n"
                      << problems.str() << "(the focus is on "
                      << (focus ? focus->metaObject()->className() : "nothing") << ")";
        return false;
    }
    return true;
}

// --- how the user does it ---

void UserSession::Press(int key, Qt::KeyboardModifiers modifiers) {
    // What the idle pass does between a user's keys: the commands follow what changed.
    QApplication::processEvents();
    Main()->Router().UpdateAll();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QApplication::processEvents();
}

void UserSession::Menu(QChar menuKey, const QString& itemKeys) {
    Main()->Router().UpdateAll();
    ChooseMenuItem(menuKey, itemKeys);
    QApplication::processEvents();
    // The key of a disabled item leaves the menu open; the user closes it.
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

void UserSession::MenuItemWithoutKey(QChar menuKey, const QString& text) {
    Main()->Router().UpdateAll();
    QMenu* menu = MenuOfKey(menuKey);
    ASSERT_NE(menu, nullptr);
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        item = !item && action->text().startsWith(text) ? action : item;
    }
    ASSERT_NE(item, nullptr) << text.toStdString();
    menu->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    // The arrows would stop on it: it is made the active item, as they leave it.
    menu->setActiveAction(item);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

void UserSession::Tool(unsigned tool) {
    ChooseTool(tool);
    QApplication::processEvents();
}

Point UserSession::VisiblePoint() {
    const Rect r = VisibleRect(0);
    return Point(Random(r.left, r.right), Random(r.top, r.bottom));
}

Rect UserSession::VisibleRect(int minSide) {
    // The part of the page the viewport shows, less a margin for the handles.
    const QRect client = Viewport()->rect().adjusted(12, 12, -12, -12);
    const Point a = View()->ClientToDoc(Point(client.left(), client.top()));
    const Point b = View()->ClientToDoc(Point(client.right(), client.bottom()));
    const int width = 320;
    const int height = 240;
    Rect shown(std::max(a.x, 4), std::max(a.y, 4), std::min(b.x, width - 4),
               std::min(b.y, height - 4));
    if (minSide == 0) {
        return shown;
    }
    const int side = std::min({minSide, shown.Width(), shown.Height()});
    const int w = Random(side, std::max(side, std::min(shown.Width(), 120)));
    const int h = Random(side, std::max(side, std::min(shown.Height(), 90)));
    const int left = Random(shown.left, std::max(shown.left, shown.right - w));
    const int top = Random(shown.top, std::max(shown.top, shown.bottom - h));
    return Rect(left, top, left + w, top + h);
}

clsLumenObj* UserSession::RandomObject() {
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    if (objects.GetSize() == 0) {
        return nullptr;
    }
    return objects[Random(0, objects.GetSize() - 1)];
}

bool UserSession::SelectObject(clsLumenObj* object, bool add) {
    if (!Selected().empty() && !add) {
        ClickEmpty();
    }
    const Point centre = object->GetBoundRect(false).CenterPoint();
    const QPoint at = ClientOf(centre);
    if (!Viewport()->rect().contains(at)) {
        return !Selected().empty();
    }
    Click(at, add ? Qt::ControlModifier : Qt::NoModifier);
    EndEditingOpenedByPress();
    return !Selected().empty();
}

void UserSession::EndEditingOpenedByPress() {
    clsInPlaceEdit& editor = View()->GetInPlaceEdit();
    if (!editor.IsEditing()) {
        return;
    }
    // Return or a click elsewhere keeps the text, as one undo step even when unchanged;
    // Esc drops the editing without one.
    const int way = Random(0, 2);
    Log(std::string("  the press opened the text editor; ended by ") + (way == 0 ? "Return"
                                                                        : way == 1
                                                                            ? "a click elsewhere"
                                                                            : "Esc"));
    if (way == 1) {
        ClickEmpty();
    }
    if (editor.IsEditing()) {
        QTest::keyClick(editor.GetControl(), way == 2 ? Qt::Key_Escape : Qt::Key_Return);
        QApplication::processEvents();
    }
    if (way != 2) {
        m_model.Record();
    }
}

bool UserSession::SelectRandom() {
    Tool(kToolSelect);
    clsLumenObj* object = RandomObject();
    if (object == nullptr) {
        return false;
    }
    const bool selected = SelectObject(object);
    Log("  select " + KindOf(object) + " -> " + Describe(SelectedKinds()));
    return selected;
}

std::vector<clsLumenObj*> UserSession::Selected() {
    // One object picked is the focused one; several make the selection list.
    clsObjArray& list = View()->GetSelectionList();
    std::vector<clsLumenObj*> selected;
    for (int i = 0; i < list.GetSize(); ++i) {
        selected.push_back(list[i]);
    }
    if (selected.empty() && View()->GetFocusedObject() != nullptr) {
        selected.push_back(View()->GetFocusedObject());
    }
    return selected;
}

SessionModel::Frame UserSession::SelectedKinds() {
    SessionModel::Frame kinds;
    for (clsLumenObj* object : Selected()) {
        ++kinds[KindOf(object)];
    }
    return kinds;
}

SessionModel::Frame UserSession::PastableKinds() {
    SessionModel::Frame kinds;
    for (clsLumenObj* object : Selected()) {
        Rect r = object->GetBoundRect(false);
        r.NormalizeRect();
        if (r.Width() > 1 || r.Height() > 1) {
            ++kinds[KindOf(object)];
        }
    }
    return kinds;
}

void UserSession::ClickEmpty() {
    // The grey beyond the page where the view shows it, clear of the handles at the page's
    // edges: below it, above it, at its right. An object reaching past the edge may take
    // the click; the user then clicks at the next place.
    const QPoint first = ClientOf(Point(0, 0));
    const QPoint last = ClientOf(Point(320, 240));
    const int margin = 10;
    ClickUntilNothingSelected({
        last + QPoint(margin, margin),
        QPoint(first.x() + margin, last.y() + margin),
        QPoint(first.x() + margin, first.y() - margin),
        QPoint(last.x() + margin, first.y() + margin),
    });
}

void UserSession::ClickUntilNothingSelected(std::initializer_list<QPoint> places) {
    bool clicked = false;
    for (const QPoint& at : places) {
        if (Viewport()->rect().contains(at) && (!clicked || !Selected().empty())) {
            Click(at);
            clicked = true;
            // A text of the selected group reaching past the page takes the click into its
            // editor; the user leaves it with Esc, which takes no undo step.
            clsInPlaceEdit& editor = View()->GetInPlaceEdit();
            if (editor.IsEditing()) {
                Log("  the click beside the page opened the text editor; left by Esc");
                QTest::keyClick(editor.GetControl(), Qt::Key_Escape);
                QApplication::processEvents();
            }
        }
    }
}

void UserSession::SettleAfterOpen() {
    QTest::qWait(clsMainFrame::kFirstFrameDelayMs + 50);
    QApplication::processEvents();
}

QByteArray UserSession::DocumentBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        platform::Archive archive(&buffer, platform::Archive::Mode::Store);
        Document()->Serialize(archive);
    }
    return bytes;
}

QString UserSession::NewPath(const char* stem, const char* extension) {
    return m_folder->filePath(QStringLiteral("%1%2.%3")
                                  .arg(QLatin1String(stem))
                                  .arg(++m_pathCounter)
                                  .arg(QLatin1String(extension)));
}

void UserSession::ModelFromDocument() {
    clsOrvex* document = Document();
    m_model.frames.clear();
    for (int i = 0; i < document->GetFrameCount(); ++i) {
        m_model.frames.push_back(KindsHeld(*document->GetFrame(i)));
    }
    m_model.current = document->GetCurrentIndex();
}

void UserSession::ResetBaseline() {
    m_model.ForgetHistory();
    m_baseline = DocumentBytes();
}

// --- the steps ---

void UserSession::Draw() {
    const unsigned tool = Pick(kDrawTools);
    const Rect r = VisibleRect(tool == kToolPolyline ? 60 : 20);
    std::ostringstream out;
    out << "  " << KindOfTool(tool) << " (" << r.left << "," << r.top << ")-(" << r.right << ","
        << r.bottom << ") at " << View()->GetZoom() << "%";
    Log(out.str());
    Tool(tool);
    const QPoint a = ClientOf(r.TopLeft());
    const QPoint b = ClientOf(r.BottomRight());
    const QPoint c = ClientOf(r.CenterPoint());
    switch (tool) {
    case kToolPolyline:
        // Three segments, each longer than a click; the right button ends the drawing.
        Loops(a, {{c}, {ClientOf(Point(r.right, r.top))}, {b}, {}});
        // The segments are one undo step, their joining into the polyline another.
        m_model.Record();
        m_model.Page()["clsLineObj"] += 3;
        m_model.Record();
        SessionModel::Remove(m_model.Page(), {{"clsLineObj", 3}});
        ++m_model.Page()["clsPolyLineObj"];
        Tool(kToolSelect);
        return;
    case kToolBrush:
        Drag({a, ClientOf(Point(r.left + r.Width() / 3, r.bottom)), c,
              ClientOf(Point(r.right, r.top)), b});
        break;
    default:
        Drag({a, c, b});
        break;
    }
    m_model.Record();
    ++m_model.Page()[KindOfTool(tool)];
    if (tool == kToolBrush) {
        EndPointEditing();
    }
    Tool(kToolSelect);
}

void UserSession::EndPointEditing() {
    // The stroke's editing points are shown (as the program comes): the next press on the
    // page would only hide them, so the user hides them first.
    ASSERT_TRUE(View()->IsPointEditMode()) << "the brush stroke's editing points are shown";
    if (Random(0, 1) == 0) {
        // Where the view shows the page's surroundings.
        ClickEmpty();
    }
    if (View()->IsPointEditMode()) {
        Log("  editing points hidden by Object > Edit Polyline Points");
        Menu(QLatin1Char('o'), QStringLiteral("p"));
    } else {
        Log("  editing points hidden by a click beside the page");
    }
    EXPECT_FALSE(View()->IsPointEditMode()) << "the editing points are hidden";
}

void UserSession::Zoom() {
    static const int kZooms[] = {50, 100, 300};
    const int zoom = kZooms[Random(0, 2)];
    Log("  to " + std::to_string(zoom) + "%");
    Menu(QLatin1Char('v'), QStringLiteral("1"));
    while (View()->GetZoom() < zoom) {
        Menu(QLatin1Char('v'), QStringLiteral("i"));
    }
    while (View()->GetZoom() > zoom) {
        Menu(QLatin1Char('v'), QStringLiteral("o"));
    }
    EXPECT_EQ(View()->GetZoom(), zoom);
}

void UserSession::Move() {
    if (!SelectRandom()) {
        return;
    }
    clsLumenObj* focused = Selected().front();
    const QPoint from = ClientOf(focused->GetBoundRect(false).CenterPoint());
    const QPoint to = ClientOf(VisiblePoint());
    if (from == to || !Viewport()->rect().contains(from)) {
        return;
    }
    // Drags of several selected objects may merge into the step before; any other move
    // that changes the page is a step of its own.
    const bool mayMerge = Selected().size() > 1;
    const clsUndoSnapshot* latest = LatestStep();
    const QByteArray page = DocumentBytes();
    Drag({from, (from + to) / 2, to});
    if (!RecordIfTaken(latest) && DocumentBytes() != page) {
        EXPECT_TRUE(mayMerge) << "the move changed the page without an undo step";
    }
    EndEditingOpenedByPress();
}

void UserSession::Delete() {
    if (!SelectRandom()) {
        return;
    }
    const SessionModel::Frame gone = SelectedKinds();
    Press(Qt::Key_Delete);
    m_model.Record();
    SessionModel::Remove(m_model.Page(), gone);
}

void UserSession::Copy() {
    if (!SelectRandom()) {
        return;
    }
    m_clipboard = PastableKinds();
    Press(Qt::Key_C, Qt::ControlModifier);
}

void UserSession::Cut() {
    if (!SelectRandom()) {
        return;
    }
    const SessionModel::Frame gone = SelectedKinds();
    m_clipboard = PastableKinds();
    Press(Qt::Key_X, Qt::ControlModifier);
    m_model.Record();
    SessionModel::Remove(m_model.Page(), gone);
}

void UserSession::Paste() {
    Tool(kToolSelect);
    Press(Qt::Key_V, Qt::ControlModifier);
    if (!m_clipboard.empty()) {
        m_model.Record();
        SessionModel::Add(m_model.Page(), m_clipboard);
    }
}

void UserSession::Undo() {
    Press(Qt::Key_Z, Qt::ControlModifier);
    if (m_model.CanUndo()) {
        m_model.Undo();
    }
}

void UserSession::Redo() {
    Press(Qt::Key_Y, Qt::ControlModifier);
    if (m_model.CanRedo()) {
        m_model.Redo();
    }
}

void UserSession::UndoAll() {
    const QByteArray latest = DocumentBytes();
    const bool reachesStart = m_model.stepsSinceClear <= m_model.undoLimit;
    int undone = 0;
    while (m_model.CanUndo()) {
        Undo();
        ++undone;
    }
    Log("  " + std::to_string(undone) + " steps back");
    if (reachesStart) {
        const QByteArray now = DocumentBytes();
        EXPECT_TRUE(now == m_baseline)
            << "undone to the first step: " << FirstDifference(now, m_baseline);
    }
    for (int i = 0; i < undone; ++i) {
        Redo();
    }
    const QByteArray redone = DocumentBytes();
    EXPECT_TRUE(redone == latest) << "redone to the last step: " << FirstDifference(redone, latest);
}

void UserSession::AddFrame() {
    Press(Qt::Key_Insert, Qt::ControlModifier);
    m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, SessionModel::Frame{});
    m_model.Go(m_model.current + 1);
    ResetBaseline();
}

void UserSession::DuplicateFrame() {
    Menu(QLatin1Char('r'), QStringLiteral("u"));
    const SessionModel::Frame copy = m_model.Page();
    m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, copy);
    m_model.Go(m_model.current + 1);
    ResetBaseline();
}

void UserSession::MoveFrame() {
    const int count = int(m_model.frames.size());
    const int target = Random(1, count);
    Log("  to place " + std::to_string(target));
    const auto answer = [target](QDialog* dialog) {
        QSpinBox* number = dialog->findChild<QSpinBox*>();
        ASSERT_NE(number, nullptr);
        QLineEdit* edit = number->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(target));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    EXPECT_TRUE(WithDialog(answer, [this] { Menu(QLatin1Char('r'), QStringLiteral("m")); }))
        << "Move Frame asks for the place";
    const int from = m_model.current;
    if (target - 1 == from) {
        return;
    }
    const SessionModel::Frame moved = m_model.frames[size_t(from)];
    m_model.frames.erase(m_model.frames.begin() + from);
    m_model.frames.insert(m_model.frames.begin() + (target - 1), moved);
    // The frame shown is the one that now stands where the moved one stood.
    ResetBaseline();
}

void UserSession::DeleteFrame() {
    if (m_model.frames.size() < 2) {
        return;
    }
    // The program warns before it deletes (the delete warning, on as the program comes);
    // the user goes on.
    EXPECT_TRUE(WithDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("&Yes")); },
                           [this] { Menu(QLatin1Char('r'), QStringLiteral("d")); }))
        << "the delete warning";
    m_model.frames.erase(m_model.frames.begin() + m_model.current);
    m_model.current = std::min(m_model.current, int(m_model.frames.size()) - 1);
    ResetBaseline();
}

void UserSession::GoToFrame() {
    // Previous and Next go round from one end to the other.
    const int count = int(m_model.frames.size());
    struct Jump {
        int key;
        const char* name;
        int index;
    } const keys[] = {
        {Qt::Key_F7, "first", 0},
        {Qt::Key_F8, "previous", (m_model.current + count - 1) % count},
        {Qt::Key_F9, "next", (m_model.current + 1) % count},
        {Qt::Key_F10, "last", count - 1},
    };
    const Jump& key = keys[Random(0, 3)];
    Log(std::string("  ") + key.name);
    Press(key.key);
    if (key.index != m_model.current) {
        m_model.Go(key.index);
        ResetBaseline();
    }
}

void UserSession::InsertPicture(bool animated) {
    const Point at = VisiblePoint();
    const QString path = animated ? m_animatedGif : m_picture;
    Log("  " + QFileInfo(path).fileName().toStdString());
    m_prompts->ExpectPath(path);
    QWidget* viewport = Viewport();
    const QPoint client = ClientOf(at);
    QTimer::singleShot(0, viewport, [viewport, client] {
        QTest::mouseMove(viewport, client);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, client);
    });
    ChooseTool(kToolImage);
    QApplication::processEvents();
    if (animated) {
        // The further images of the GIF become frames after the current one, which stays
        // current with the first image inserted afresh.
        SessionModel::Frame image;
        image["clsBitmapObj"] = 1;
        m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, 2, image);
        m_model.ForgetHistory();
        // The page before the picture came is not known here: Undo all the way back is
        // not compared with it.
        m_model.stepsSinceClear = m_model.undoLimit + 1;
    }
    m_model.Record();
    ++m_model.Page()["clsBitmapObj"];
    Tool(kToolSelect);
}

void UserSession::Save(bool as) {
    const bool untitled = Document()->GetPathName().isEmpty();
    QString path = Document()->GetPathName();
    if (as || untitled) {
        path = NewPath("session", "qlr");
        m_prompts->ExpectPath(path);
    }
    if (as) {
        MenuItemWithoutKey(QLatin1Char('f'), QStringLiteral("Save as Quillaret"));
    } else {
        Press(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_TRUE(m_prompts->AllAnswered());
    ASSERT_FALSE(Document()->IsModified());
    ASSERT_EQ(Document()->GetPathName(), path);
    ASSERT_TRUE(QFile::exists(path));
    CheckReopened(path);
}

QImage UserSession::ViewPixels() {
    // At 1:1 the whole frame shows, nothing selected.
    Menu(QLatin1Char('v'), QStringLiteral("1"));
    ClickEmpty();
    if (!Selected().empty()) {
        // Objects reach past the page at every place beside it: the view's corners.
        const QRect corners = Viewport()->rect().adjusted(2, 2, -2, -2);
        ClickUntilNothingSelected(
            {corners.bottomRight(), corners.bottomLeft(), corners.topLeft(), corners.topRight()});
    }
    // The selection is not stored: it is left out of what is compared.
    EXPECT_TRUE(Selected().empty()) << "a click beside the page leaves nothing selected";
    EXPECT_TRUE(
        Viewport()->rect().contains(QRect(ClientOf(Point(0, 0)), ClientOf(Point(320, 240)))))
        << "the view shows the whole frame";
    return Screen();
}

QImage UserSession::NavigatorPixels() {
    QApplication::processEvents();
    clsBirdsEye* navigator = Navigator();
    if (navigator == nullptr || !navigator->isVisible()) {
        return {};
    }
    return navigator->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void UserSession::SaveAsPath(const QString& path) {
    m_prompts->ExpectPath(path);
    MenuItemWithoutKey(QLatin1Char('f'), QStringLiteral("Save as Quillaret"));
    ASSERT_TRUE(m_prompts->AllAnswered());
}

void UserSession::OpenPath(const QString& path, bool expectSaveQuestion) {
    // The file is asked for first; then whether the open animation's changes are saved.
    m_prompts->ExpectPath(path);
    if (expectSaveQuestion) {
        m_prompts->ExpectMessageBox(platform::IDNO);
    }
    Menu(QLatin1Char('f'), QStringLiteral("o"));
    SettleAfterOpen();
    ASSERT_TRUE(m_prompts->AllAnswered());
    ASSERT_NE(Document(), nullptr);
    ASSERT_EQ(Document()->GetPathName(), path);
}

void UserSession::CheckReopened(const QString& path) {
    const QByteArray saved = ReadBytes(path);
    // What the user sees of the first frame.
    Press(Qt::Key_F7);
    m_model.Go(0);
    const QImage view = ViewPixels();
    const QImage navigator = NavigatorPixels();

    // From a closed state.
    Menu(QLatin1Char('f'), QStringLiteral("c"));
    ASSERT_EQ(Document(), nullptr) << "File > Close";
    OpenPath(path, false);
    m_model.ForgetHistory();
    ASSERT_TRUE(Check("reopening after Close"));
    EXPECT_TRUE(ViewPixels() == view) << "the view after Close and Open";
    EXPECT_TRUE(NavigatorPixels() == navigator) << "the navigator after Close and Open";
    const QString again = NewPath("again", "qlr");
    SaveAsPath(again);
    const QByteArray resaved = ReadBytes(again);
    EXPECT_TRUE(resaved == saved) << "saved again after Close and Open: "
                                  << FirstDifference(resaved, saved);
    if (m_actions.count(SessionAction::OpenWhileOpen) != 0) {
        CheckOpenedOverAnother(path, saved, view, navigator);
    }
    ResetBaseline();
}

void UserSession::CheckOpenedOverAnother(const QString& path, const QByteArray& saved,
                                         const QImage& view, const QImage& navigator) {
    // Over another animation the user has started and drawn on.
    TakeNewAnimationSettingsDuring([this] { Press(Qt::Key_N, Qt::ControlModifier); });
    ASSERT_NE(Document(), nullptr) << "File > New";
    Tool(kToolRectangle);
    Drag({ClientOf(Point(10, 10)), ClientOf(Point(40, 40))});
    Tool(kToolSelect);
    OpenPath(path, Document()->IsModified());
    ASSERT_TRUE(Check("opening over another animation"));
    EXPECT_TRUE(ViewPixels() == view) << "the view after Open over another animation";
    EXPECT_TRUE(NavigatorPixels() == navigator)
        << "the navigator after Open over another animation";
    const QString third = NewPath("over", "qlr");
    SaveAsPath(third);
    const QByteArray resaved = ReadBytes(third);
    EXPECT_TRUE(resaved == saved) << "saved again after Open over another animation: "
                                  << FirstDifference(resaved, saved);
}

void UserSession::OpenWhileOpen() {
    const QString path = Document()->GetPathName();
    if (path.isEmpty() || Document()->IsModified()) {
        return Save(path.isEmpty());
    }
    OpenPath(path, false);
    m_model.Go(0);
    ResetBaseline();
}

void UserSession::CloseAndReopen() {
    QString path = Document()->GetPathName();
    if (path.isEmpty() || Document()->IsModified()) {
        Save(path.isEmpty());
        path = Document()->GetPathName();
    }
    Menu(QLatin1Char('f'), QStringLiteral("c"));
    ASSERT_EQ(Document(), nullptr);
    // The file is the first of the recent files.
    Menu(QLatin1Char('f'), QStringLiteral("1"));
    SettleAfterOpen();
    ASSERT_NE(Document(), nullptr);
    m_model.Go(0);
    ResetBaseline();
}

void UserSession::ExportGif() {
    const QString path = NewPath("export", "gif");
    m_prompts->ExpectPath(path);
    Menu(QLatin1Char('f'), QStringLiteral("g"));
    ASSERT_TRUE(m_prompts->AllAnswered());
    const QByteArray bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    std::vector<int> delays;
    for (int i = 0; i < Document()->GetFrameCount(); ++i) {
        delays.push_back(Document()->GetFrame(i)->GetRootObject()->m_displayTime);
    }
    platform::imagekit::ImageBudget budget;
    platform::imagekit::GifDecoder decoder(bytes, budget);
    std::vector<int> read;
    while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
        read.push_back(image->state.delay);
    }
    EXPECT_EQ(read, delays) << "the program's reader";
    const std::optional<testsupport::GiflibFile> giflib = testsupport::ReadWithGiflib(bytes);
    ASSERT_TRUE(giflib.has_value()) << "giflib reads the GIF";
    std::vector<int> giflibDelays;
    for (const testsupport::GiflibImage& image : giflib->images) {
        giflibDelays.push_back(image.delay);
    }
    EXPECT_EQ(giflibDelays, delays) << "giflib";
}

// --- steps on several objects, through menus, bars and dialogs ---

bool UserSession::SelectSeveral() {
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    if (objects.GetSize() < 2) {
        return false;
    }
    Tool(kToolSelect);
    const int first = Random(0, objects.GetSize() - 1);
    SelectObject(objects[first]);
    const int more = Random(1, std::min(2, objects.GetSize() - 1));
    for (int i = 0; i < more; ++i) {
        SelectObject(objects[Random(0, objects.GetSize() - 1)], true);
    }
    Log("  selected " + Describe(SelectedKinds()));
    return !Selected().empty();
}

clsLumenObj* UserSession::SelectKind(const char* kind) {
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    std::vector<clsLumenObj*> found;
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (KindOf(objects[i]) == kind) {
            found.push_back(objects[i]);
        }
    }
    if (found.empty()) {
        return nullptr;
    }
    Tool(kToolSelect);
    clsLumenObj* object = Pick(found);
    if (!SelectObject(object)) {
        return nullptr;
    }
    const std::vector<clsLumenObj*> selected = Selected();
    return selected.size() == 1 && selected.front() == object ? object : nullptr;
}

bool UserSession::ObjectCommand(unsigned id, const QString& keys) {
    Main()->Router().UpdateAll();
    const bool enabled = Main()->Router().Query(id).enabled;
    Log("  Object > " + keys.toStdString() + (enabled ? "" : " (disabled)"));
    const clsUndoSnapshot* latest = LatestStep();
    Menu(QLatin1Char('o'), keys);
    return RecordIfTaken(latest);
}

const clsUndoSnapshot* UserSession::LatestStep() {
    return View()->GetUndoRecord();
}

bool UserSession::RecordIfTaken(const clsUndoSnapshot* latestBefore) {
    // An edit of the same kind on the same selection as the step before merges into it;
    // when the history is full, the oldest step goes.
    const clsUndoSnapshot* latest = LatestStep();
    if (latest != nullptr && latest != latestBefore) {
        m_model.Record();
        return true;
    }
    if (!View()->CanRedo()) {
        m_model.redo.clear();
    }
    return false;
}

void UserSession::BackToView() {
    Main()->activateWindow();
    Viewport()->setFocus();
    QApplication::processEvents();
}

void UserSession::Resize() {
    if (!SelectRandom() || Selected().size() != 1) {
        return;
    }
    clsLumenObj* object = Selected().front();
    const std::string kind = KindOf(object);
    if (kind == "clsLineObj" || kind == "clsPolyLineObj" || kind == "clsBrushObj" ||
        object->m_groupId >= 0) {
        return;
    }
    const QPoint handle = object->GetTracker()
                              ->GetHandleRect(clsObjRotTracker::kHitBottomRight, true)
                              .ToQRect()
                              .center();
    const QPoint to = ClientOf(VisiblePoint());
    if (!Viewport()->rect().contains(handle) || (to - handle).manhattanLength() < 8) {
        return;
    }
    const clsUndoSnapshot* latest = LatestStep();
    Drag({handle, (handle + to) / 2, to});
    RecordIfTaken(latest);
}

void UserSession::Group(bool group) {
    if (group ? !SelectSeveral() : !SelectRandom()) {
        return;
    }
    ObjectCommand(group ? 60565 : 60566, group ? QStringLiteral("gg") : QStringLiteral("gu"));
}

void UserSession::Arrange() {
    struct Command {
        unsigned id;
        const char* keys;
    } static const kCommands[] = {
        {60417, "al"}, {60418, "ar"}, {60419, "at"}, {60420, "ab"}, {60426, "av"},
        {60425, "ah"}, {60421, "ea"}, {60422, "ed"}, {60424, "cv"}, {60423, "ch"},
        {60427, "mw"}, {60428, "mh"}, {60429, "mb"},
    };
    const Command& command = kCommands[Random(0, int(std::size(kCommands)) - 1)];
    if (!SelectSeveral()) {
        return;
    }
    ObjectCommand(command.id, QString::fromLatin1(command.keys));
}

void UserSession::Rotate() {
    if (!SelectRandom()) {
        return;
    }
    ObjectCommand(60558, QStringLiteral("rt"));
}

bool UserSession::NotEditableInPlace(clsLumenObj& text) {
    // A member of a group (even a group of one) takes no typing; the view's in-place editor
    // says whether the text shows large enough at the zoom to be edited.
    return !text.IsEditable() || !View()->GetInPlaceEdit().CanEdit(text);
}

void UserSession::EditText() {
    clsLumenObj* text = SelectKind("clsTextObj");
    if (text == nullptr) {
        return;
    }
    // Typing starts the editor with the character; Return ends it.
    const clsUndoSnapshot* latest = LatestStep();
    const QByteArray page = DocumentBytes();
    Press(Qt::Key_Q);
    if (!View()->GetInPlaceEdit().IsEditing() && NotEditableInPlace(*text)) {
        // The key changes nothing.
        Log("  the text is not edited in place (a group member, or too small at this zoom)");
        ASSERT_EQ(LatestStep(), latest);
        ASSERT_EQ(DocumentBytes(), page);
        return;
    }
    QPlainTextEdit* control = View()->GetInPlaceEdit().GetControl();
    ASSERT_TRUE(View()->GetInPlaceEdit().IsEditing()) << "typing on a selected text";
    QTest::keyClicks(control, QStringLiteral("uill"));
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(View()->GetInPlaceEdit().IsEditing());
    RecordIfTaken(latest);
}

void UserSession::Property() {
    if (!SelectRandom()) {
        return;
    }
    PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
    ASSERT_NE(bar, nullptr);
    if (!bar->IsBarVisible()) {
        Press(Qt::Key_Return, Qt::AltModifier);
    }
    ASSERT_TRUE(bar->IsBarVisible());
    auto* sheet = dynamic_cast<clsPropSheetWnd*>(bar->GetSheet());
    ASSERT_NE(sheet, nullptr);
    QAbstractItemView* list = sheet->ListBox();
    const QAbstractItemModel* rows = list->model();
    const QString name = Random(0, 1) ? QStringLiteral("Left") : QStringLiteral("Top");
    int row = 0;
    while (row < rows->rowCount() && rows->index(row, 0).data().toString() != name) {
        ++row;
    }
    if (row == rows->rowCount()) {
        return; // a group's sheet shows no position
    }
    const Rect bounds = Selected().front()->GetBoundRect(false);
    const int old = name == QStringLiteral("Left") ? bounds.left : bounds.top;
    int value = Random(0, 200);
    value = value == old ? value + 7 : value;
    Log("  " + name.toStdString() + " " + std::to_string(value));
    const clsUndoSnapshot* latest = LatestStep();
    // The sheet may be too short to show every row: the user scrolls to the row first.
    list->scrollTo(rows->index(row, 0));
    QApplication::processEvents();
    const QRect cell = list->visualRect(rows->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    QTest::keyClicks(list, QString::number(value));
    QApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "typing on a row starts its edit";
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    RecordIfTaken(latest);
    BackToView();
}

void UserSession::Transition() {
    if (m_model.current == 0) {
        // The first frame takes no transition: the program says so.
        m_prompts->ExpectMessageBox(platform::IDOK);
        Menu(QLatin1Char('r'), QStringLiteral("i"));
        EXPECT_TRUE(m_prompts->AllAnswered());
        return;
    }
    const char letter = "BCDSW"[Random(0, 4)];
    Log(std::string("  effect ") + letter);
    const auto answer = [letter](QDialog* dialog) {
        auto* effects = dialog->findChild<QComboBox*>(QStringLiteral("effectList"));
        ASSERT_NE(effects, nullptr);
        effects->setFocus();
        QTest::keyClick(effects, letter);
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Insert")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    };
    const int before = Document()->GetFrameCount();
    EXPECT_TRUE(WithDialog(answer, [this] { Menu(QLatin1Char('r'), QStringLiteral("i")); }))
        << "the transition dialog";
    QApplication::processEvents();
    const int steps = Document()->GetFrameCount() - before;
    Log("  " + std::to_string(steps) + " steps");
    SessionModel::Frame step;
    step["clsBitmapObj"] = 1;
    m_model.frames.insert(m_model.frames.begin() + m_model.current, size_t(steps), step);
    m_model.Go(m_model.current + steps - 1);
    ResetBaseline();
}

void UserSession::EditImage() {
    if (SelectKind("clsBitmapObj") == nullptr) {
        return;
    }
    const QPoint from(Random(1, 10), Random(1, 8));
    const QPoint to(Random(11, 22), Random(9, 16));
    const QByteArray page = DocumentBytes();
    bool taken = false;
    EXPECT_TRUE(
        WithDialog([from, to](QDialog* dialog) { DrawPenStrokeAndAccept(dialog, from, to); },
                   [this, &taken] { taken = ObjectCommand(33063, QStringLiteral("i")); }))
        << "Edit Image opens the Image Editor on the picture picked";
    const bool changed = DocumentBytes() != page;
    Log(changed ? "  the stroke changed the picture" : "  the stroke left the picture as it was");
    // OK ends the editing as an undo step of its own, never merged into the step before.
    if (changed) {
        EXPECT_TRUE(taken) << "the edit changed the page without an undo step";
    }
    BackToView();
}
