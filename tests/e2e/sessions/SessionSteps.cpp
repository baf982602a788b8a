#include "UserSession.h"

#include "ImageEditorErrands.h"
#include "ImageEditorPen.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/PropertySheetWindow.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"
#include "paint/PaintToolsBar.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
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
#include <algorithm>
#include <iostream>
#include <sstream>

using platform::Point;
using platform::Rect;

namespace {

const std::vector<unsigned> kDrawTools = {kToolRectangle, kToolEllipse, kToolLine,
                                          kToolPolyline,  kToolBrush,   kToolText};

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

// A line, polyline or stroke: hit near its path, within the view's tolerance, rather than
// inside its rectangle, and without handles to resize it by.
bool IsThin(const std::string& kind) {
    return kind == "clsLineObj" || kind == "clsPolyLineObj" || kind == "clsBrushObj";
}

// An object the model knows only by its kind until the next comparison.
SessionModel::Object Unplaced(const std::string& kind) {
    return SessionModel::Object{kind, {}, {}, {}, {}};
}

// A frame the program made (a transition's steps, a GIF's further images): one picture.
SessionModel::Frame FrameOfOnePicture() {
    SessionModel::Frame frame;
    frame.objects.push_back(Unplaced("clsBitmapObj"));
    return frame;
}

} // namespace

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
        for (int segment = 0; segment < 3; ++segment) {
            m_model.AddInFront(Unplaced("clsLineObj"));
        }
        m_model.Record();
        m_model.RemoveAt({0, 1, 2});
        m_model.AddInFront(Unplaced("clsPolyLineObj"));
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
    // A box or an ellipse fills the rectangle dragged; a text fits its words, a line's ends
    // may be caught by anchors and a stroke is as wide as its pen.
    SessionModel::Object drawn = Unplaced(KindOfTool(tool));
    if (tool == kToolRectangle || tool == kToolEllipse) {
        drawn.rect = r;
        drawn.angle = 0.0;
    }
    m_model.AddInFront(drawn);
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
    const Point target = VisiblePoint();
    const QPoint to = ClientOf(target);
    if (from == to || !Viewport()->rect().contains(from)) {
        return;
    }
    // A press on a small object may land on one of its handles and resize it; the middle of
    // a line or stroke may miss it and pick what lies behind; a text fits its words anew
    // where it lands.
    const QRect shown = View()->DocToClientRect(focused->GetBoundRect(false), true).ToQRect();
    const std::string kind = KindOf(focused);
    bool byTheMiddle = shown.width() >= 24 && shown.height() >= 24 &&
                       (kind == "clsRectObj" || kind == "clsCircleObj" || kind == "clsBitmapObj");
    const std::vector<int> places = SelectedPlaces();
    // The view moves the box around the selected objects on the screen with the pointer
    // and takes the page place under the box's corner: at 50 per cent an odd place goes to
    // the even one left of or above it.
    Rect box = focused->GetBoundRect(false);
    for (clsLumenObj* selected : Selected()) {
        box.UnionRect(box, selected->GetBoundRect(false));
    }
    const Point corner = box.TopLeft();
    const Point movedCorner = PageOf(ClientOf(corner) + (to - from));
    const Point by(movedCorner.x - corner.x, movedCorner.y - corner.y);
    Log("  by (" + std::to_string(by.x) + "," + std::to_string(by.y) + ")" +
        (byTheMiddle ? "" : " (small)"));
    // Drags of several selected objects may merge into the step before; any other move
    // that changes the page is a step of its own.
    const bool mayMerge = places.size() > 1;
    // The press picks the frontmost object under it, which may lie in front of the one
    // picked before; a member of a group picks the whole group, and the drag moves it. A
    // thin shape is hit up to the tolerance (500 / zoom per cent page pixels, at least 1)
    // beyond its rectangle.
    std::vector<int> underThePress = places;
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    const int tolerance = std::max(500 / View()->GetZoom(), 1);
    std::set<int> groups;
    for (int k = 0; k < objects.GetSize(); ++k) {
        Rect reach = objects[k]->GetBoundRect(false);
        if (IsThin(KindOf(objects[k]))) {
            reach.InflateRect(tolerance, tolerance);
        }
        if (reach.PtInRect(PageOf(from))) {
            underThePress.push_back(k);
            byTheMiddle = byTheMiddle && k >= places.front();
            if (objects[k]->m_groupId >= 0) {
                groups.insert(objects[k]->m_groupId);
            }
        }
    }
    for (int k = 0; k < objects.GetSize(); ++k) {
        if (groups.count(objects[k]->m_groupId) != 0) {
            underThePress.push_back(k);
        }
    }
    const clsUndoSnapshot* latest = LatestStep();
    const QByteArray page = DocumentBytes();
    Drag({from, (from + to) / 2, to});
    const bool editing = View()->GetInPlaceEdit().IsEditing();
    if (!RecordIfTaken(latest) && DocumentBytes() != page) {
        EXPECT_TRUE(mayMerge) << "the move changed the page without an undo step";
    }
    if (!editing && byTheMiddle) {
        // The selection moves with the pointer.
        m_model.MoveBy(places, by);
        m_model.modified = m_model.modified || by != Point(0, 0);
    } else if (!editing) {
        // Whichever object lay under the press may have been dragged.
        for (int place : underThePress) {
            m_model.Page().objects[size_t(place)].rect.reset();
        }
    }
    LinesMayFollow();
    EndEditingOpenedByPress();
}

void UserSession::LinesMayFollow() {
    m_model.ForgetLines();
}

void UserSession::Delete() {
    if (!SelectRandom()) {
        return;
    }
    const std::vector<int> gone = SelectedPlaces();
    Press(Qt::Key_Delete);
    m_model.Record();
    m_model.RemoveAt(gone);
}

void UserSession::Copy() {
    if (!SelectRandom()) {
        return;
    }
    m_clipboard = PastableObjects();
    Press(Qt::Key_C, Qt::ControlModifier);
}

void UserSession::Cut() {
    if (!SelectRandom()) {
        return;
    }
    const std::vector<int> gone = SelectedPlaces();
    m_clipboard = PastableObjects();
    Press(Qt::Key_X, Qt::ControlModifier);
    m_model.Record();
    m_model.RemoveAt(gone);
}

void UserSession::Paste() {
    Tool(kToolSelect);
    // The copies land where they were copied from when the view shows all of that place;
    // else they are centred in the view, their common rectangle's corner on the grid.
    const QSize size = Viewport()->size();
    const Rect visible(PageOf(QPoint(0, 0)), PageOf(QPoint(size.width(), size.height())));
    Press(Qt::Key_V, Qt::ControlModifier);
    if (m_clipboard.empty()) {
        return;
    }
    m_model.Record();
    std::optional<Rect> united;
    for (const SessionModel::Object& copy : m_clipboard) {
        if (!copy.rect || copy.angle.value_or(1.0) != 0.0) {
            united.reset();
            break;
        }
        Rect r = *copy.rect;
        r.NormalizeRect();
        united = united ? Rect::Hull(*united, r) : r;
    }
    const bool oneLine = m_clipboard.size() == 1 && m_clipboard.front().kind == "clsLineObj";
    Point offset(0, 0);
    if (united && Rect::Hull(visible, *united) != visible) {
        const Point middle = PageOf(QPoint(size.width() / 2, size.height() / 2));
        const int left = middle.x - (united->left + united->right) / 2 + united->left;
        const int top = middle.y - (united->top + united->bottom) / 2 + united->top;
        offset = Point(left - united->left, top - united->top);
        if (View()->IsGridOn()) {
            // Where the grid puts them is not worked out here.
            united.reset();
        }
    }
    std::vector<SessionModel::Object> copies = m_clipboard;
    if (!united || oneLine) {
        for (SessionModel::Object& copy : copies) {
            copy.rect.reset();
        }
    }
    Log("  by (" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")");
    m_model.PasteInFront(copies, offset);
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
    // A new frame's name, colour and display time follow the program's options.
    m_model.InsertAfterCurrent({SessionModel::Frame{}});
    ResetBaseline();
}

void UserSession::DuplicateFrame() {
    Menu(QLatin1Char('r'), QStringLiteral("u"));
    // The copy is the frame as it is: its name, display time, colour, transition and
    // objects.
    m_model.InsertAfterCurrent({m_model.Page()});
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
    m_model.modified = true;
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
    m_model.modified = true;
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

void UserSession::PlacePicture(const QString& path) {
    Log("  " + QFileInfo(path).fileName().toStdString());
    // A click on the Image button asks for the picture once the click has finished.
    ChooseTool(kToolImage);
    QApplication::processEvents();
}

void UserSession::InsertPicture(bool animated) {
    const QString& path = animated ? m_animatedGif : m_picture;
    m_prompts->ExpectPath(path);
    PlacePicture(path);
    if (animated) {
        // The further images of the GIF become frames after the current one, which stays
        // current with the first image inserted afresh and is shown as long as the file
        // shows it.
        m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, 2, FrameOfOnePicture());
        m_model.Page().displayTime = 20;
        m_model.ForgetHistory();
        // The page before the picture came is not known here: Undo all the way back is
        // not compared with it.
        m_model.stepsSinceClear = m_model.undoLimit + 1;
    }
    m_model.Record();
    SessionModel::Object picture = Unplaced("clsBitmapObj");
    if (animated) {
        // Where the file puts it, wherever the tool was placed.
        picture.rect = Rect(0, 0, 16, 12);
    }
    m_model.AddInFront(picture);
    Tool(kToolSelect);
}

void UserSession::ImportAndExportGif() {
    AddFrame();
    const int first = m_model.current;
    m_prompts->ExpectPath(m_clipPath);
    // The clip's transparent colour is not taken for the animation.
    m_prompts->ExpectMessageBox(platform::IDNO);
    PlacePicture(m_clipPath);
    EXPECT_TRUE(m_prompts->AllAnswered()) << "the transparent-colour question";
    std::vector<SessionModel::Frame> further;
    for (size_t i = 1; i < m_clip.images.size(); ++i) {
        further.push_back(FrameOfOnePicture());
        further.back().displayTime = m_clip.images[i].delay;
    }
    m_model.frames.insert(m_model.frames.begin() + first + 1, further.begin(), further.end());
    m_model.Page().displayTime = m_clip.images[0].delay;
    m_model.ForgetHistory();
    m_model.stepsSinceClear = m_model.undoLimit + 1;
    m_model.Record();
    SessionModel::Object picture = Unplaced("clsBitmapObj");
    picture.rect = Rect(0, 0, m_clip.width, m_clip.height);
    m_model.AddInFront(picture);
    Tool(kToolSelect);
    ASSERT_TRUE(Check("the import"));

    const std::optional<testsupport::GiflibFile> exported =
        testsupport::ReadWithGiflib(ExportGif());
    ASSERT_TRUE(exported.has_value());
    const std::vector<QImage> shown = testsupport::ComposedFrames(*exported);
    const std::vector<QImage> imported = testsupport::ComposedFrames(m_clip);
    ASSERT_GE(shown.size(), size_t(first) + imported.size());
    for (size_t i = 0; i < imported.size(); ++i) {
        const QImage& frame = shown[size_t(first) + i];
        for (int y = 0; y < m_clip.height; ++y) {
            for (int x = 0; x < m_clip.width; ++x) {
                const QRgb want = imported[i].pixel(x, y);
                // Where the clip shows nothing, the animation shows its own background.
                if (qAlpha(want) != 0) {
                    ASSERT_EQ(frame.pixel(x, y), want)
                        << "frame " << i + 1 << " of the clip at " << x << "," << y;
                }
            }
        }
    }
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
    ASSERT_EQ(Document()->GetPathName(), path);
    ASSERT_TRUE(QFile::exists(path));
    // Saved, the animation has no changes left.
    m_model.modified = false;
    ASSERT_TRUE(Check("the save"));
    m_saved = m_model.frames;
    CheckReopened(path);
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
    if (m_model.modified) {
        // Closing after an edit asks whether to save: Cancel keeps the animation open, Yes
        // saves it first (asking for a name when it has none), No drops the changes. An
        // animation never saved is not dropped: nothing would be left to reopen.
        const int answer = Random(0, path.isEmpty() ? 1 : 2);
        const int button = answer == 0   ? platform::IDCANCEL
                           : answer == 1 ? platform::IDYES
                                         : platform::IDNO;
        Log(answer == 0   ? "  closing asks to save: Cancel"
            : answer == 1 ? "  closing asks to save: Yes"
                          : "  closing asks to save: No");
        m_prompts->ExpectMessageBox(button);
        if (button == platform::IDYES && path.isEmpty()) {
            path = NewPath("session", "qlr");
            m_prompts->ExpectPath(path);
        }
        Menu(QLatin1Char('f'), QStringLiteral("c"));
        EXPECT_TRUE(m_prompts->AllAnswered()) << "closing after an edit asks to save";
        if (button == platform::IDCANCEL) {
            ASSERT_NE(Document(), nullptr) << "Cancel keeps the animation open";
            ASSERT_TRUE(Check("closing cancelled"));
        } else {
            ASSERT_EQ(Document(), nullptr) << "closing after the answer";
            ASSERT_TRUE(QFile::exists(path));
            if (button == platform::IDYES) {
                m_model.modified = false;
                m_saved = m_model.frames;
            } else {
                // The file as it was last saved comes back.
                m_model.frames = m_saved;
                m_model.modified = false;
            }
        }
    }
    if (Document() != nullptr) {
        if (path.isEmpty() || Document()->IsModified()) {
            Save(path.isEmpty());
            path = Document()->GetPathName();
        }
        Menu(QLatin1Char('f'), QStringLiteral("c"));
        ASSERT_EQ(Document(), nullptr);
    }
    // The file is the first of the recent files.
    Menu(QLatin1Char('f'), QStringLiteral("1"));
    SettleAfterOpen();
    ASSERT_NE(Document(), nullptr);
    ASSERT_EQ(Document()->GetPathName(), path) << "the file closed is the first recent file";
    m_model.Go(0);
    ResetBaseline();
}

QByteArray UserSession::ExportGif() {
    const QString path = NewPath("export", "gif");
    m_prompts->ExpectPath(path);
    Menu(QLatin1Char('f'), QStringLiteral("g"));
    const QByteArray bytes = ReadBytes(path);
    if (!m_prompts->AllAnswered() || bytes.isEmpty()) {
        ADD_FAILURE() << "no GIF was written to " << path.toStdString();
        return bytes;
    }
    // The display times the user gave the frames, as the model has them.
    std::vector<int> delays;
    for (const SessionModel::Frame& frame : m_model.frames) {
        delays.push_back(frame.displayTime.value_or(-1));
    }
    platform::imagekit::ImageBudget budget;
    platform::imagekit::GifDecoder decoder(bytes, budget);
    std::vector<int> read;
    while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
        read.push_back(image->state.delay);
    }
    EXPECT_EQ(read, delays) << "the program's reader";
    const std::optional<testsupport::GiflibFile> giflib = testsupport::ReadWithGiflib(bytes);
    EXPECT_TRUE(giflib.has_value()) << "giflib reads the GIF";
    std::vector<int> giflibDelays;
    for (const testsupport::GiflibImage& image :
         giflib.value_or(testsupport::GiflibFile()).images) {
        giflibDelays.push_back(image.delay);
    }
    EXPECT_EQ(giflibDelays, delays) << "giflib";
    return bytes;
}

namespace {

// The object's size is taken from the program at the next comparison. A circle whose new
// size is round has no angle left, so a circle's angle is taken anew too.
void SizeTakenAnew(SessionModel::Object& object) {
    object.rect.reset();
    if (object.kind == "clsCircleObj") {
        object.angle.reset();
    }
}

} // namespace

void UserSession::Resize() {
    if (!SelectRandom() || Selected().size() != 1) {
        return;
    }
    clsLumenObj* object = Selected().front();
    const std::string kind = KindOf(object);
    if (IsThin(kind) || object->m_groupId >= 0) {
        return;
    }
    // The tracker gives the handle on the whole zoomed canvas; the view shows that canvas
    // scrolled.
    const QPoint handle = object->GetTracker()
                              ->GetHandleRect(clsObjRotTracker::kHitBottomRight, true)
                              .ToQRect()
                              .center() -
                          View()->GetScrollPosition().ToQPoint();
    const QPoint to = ClientOf(VisiblePoint());
    if (!Viewport()->rect().contains(handle) || (to - handle).manhattanLength() < 8) {
        return;
    }
    const int place = SelectedPlaces().front();
    const clsUndoSnapshot* latest = LatestStep();
    Drag({handle, (handle + to) / 2, to});
    RecordIfTaken(latest);
    // The size follows the minimum, the aspect ratio of a picture or a turned object, and
    // a text's words: it is taken from the program.
    SizeTakenAnew(m_model.Page().objects[size_t(place)]);
    LinesMayFollow();
}

void UserSession::Group(bool group) {
    if (group ? !SelectSeveral() : !SelectRandom()) {
        return;
    }
    if (ObjectCommand(group ? cmd::kGroup : cmd::kUngroup,
                      group ? QStringLiteral("gg") : QStringLiteral("gu"))) {
        // Grouping may gather the members in the stacking order.
        m_model.Page().orderKnown = false;
    }
}

void UserSession::Arrange() {
    struct Command {
        unsigned id;
        const char* keys;
    } static const kCommands[] = {
        {cmd::kAlignLeft, "al"},       {cmd::kAlignRight, "ar"},
        {cmd::kAlignTop, "at"},        {cmd::kAlignBottom, "ab"},
        {cmd::kAlignVertMiddle, "av"}, {cmd::kAlignHorzMiddle, "ah"},
        {cmd::kSpaceAcross, "ea"},     {cmd::kSpaceDown, "ed"},
        {cmd::kCenterVertical, "cv"},  {cmd::kCenterHorizontal, "ch"},
        {cmd::kSameWidth, "mw"},       {cmd::kSameHeight, "mh"},
        {cmd::kSameSize, "mb"},
    };
    const Command& command = kCommands[Random(0, int(std::size(kCommands)) - 1)];
    if (!SelectSeveral()) {
        return;
    }
    const std::vector<int> places = SelectedPlaces();
    // Where the aligned, spaced or sized objects go is taken from the program, whether the
    // command took a step of its own or merged into the one before.
    ObjectCommand(command.id, QString::fromLatin1(command.keys));
    for (int place : places) {
        m_model.Page().objects[size_t(place)].rect.reset();
    }
    LinesMayFollow();
}

void UserSession::Rotate() {
    if (!SelectRandom()) {
        return;
    }
    const std::vector<int> places = SelectedPlaces();
    // A turn may merge into the turn before it: the objects' angles are taken anew either
    // way.
    ObjectCommand(cmd::kRotateRight, QStringLiteral("rt"));
    for (int place : places) {
        m_model.Page().objects[size_t(place)].rect.reset();
        m_model.Page().objects[size_t(place)].angle.reset();
    }
    LinesMayFollow();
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
    const int place = SelectedPlaces().front();
    if (RecordIfTaken(latest)) {
        // The character that started the editor goes after the text's words, the rest
        // after it.
        SessionModel::Object& edited = m_model.Page().objects[size_t(place)];
        if (const auto words = edited.properties.find("Text"); words != edited.properties.end()) {
            words->second += "quill";
        }
        // The text fits its new words, and lines caught by its anchors follow.
        edited.rect.reset();
        LinesMayFollow();
    }
}

namespace {

// The rows of the Property Sheet a session sets for one object: typed numbers, from low to
// high, or choices, and the text of a text object. Rows are added at the end, so that a kept
// session picks the rows it picked when it was kept.
struct RowToSet {
    const char* name;
    int low;
    int high;
    bool choice;
};

const RowToSet kObjectRows[] = {
    {"Top", -20, 200, false},
    {"Left", -20, 280, false},
    {"Width", 8, 150, false},
    {"Height", 8, 120, false},
    {"Border Width", 1, 12, false},
    {"Line Width", 1, 12, false},
    {"Opacity (0-100)", 0, 100, false},
    {"Fill Color", 0, 0, true},
    {"Line Color", 0, 0, true},
    {"Text Color", 0, 0, true},
    {"Transparent Color", 0, 0, true},
    {"Keep Aspect Ratio", 0, 0, true},
    {"Layout", 0, 0, true},
    {"Text", 0, 0, false},
    {"Alignment", 0, 0, true},
    {"Arrowhead", 0, 0, true},
    {"Arrowhead Type", 0, 0, true},
    {"Arrowhead Height", 2, 99, false},
    {"Arrowhead Length", 2, 99, false},
};

} // namespace

void UserSession::Property() {
    if (!SelectRandom() || Selected().size() != 1) {
        return;
    }
    const int place = SelectedPlaces().front();
    SessionModel::Object& object = m_model.Page().objects[size_t(place)];
    ASSERT_NE(ShowPropertySheet(), nullptr);
    std::vector<std::pair<RowToSet, int>> shown;
    for (const RowToSet& row : kObjectRows) {
        const int at = SheetRow(QString::fromLatin1(row.name));
        if (at >= 0) {
            shown.emplace_back(row, at);
        }
    }
    if (shown.empty()) {
        return;
    }
    const auto& [row, at] = Pick(shown);
    const std::string name = row.name;
    const clsUndoSnapshot* latest = LatestStep();
    // What the row does to the page, taken as the model's page once the step is recorded.
    const SessionModel::Frame before = m_model.Page();
    if (name.find("Color") != std::string::npos) {
        Log("  " + name);
        object.properties[name] = std::to_string(ChooseColourInRow(at, true));
    } else if (name == "Text") {
        // The words typed over the text shown.
        const QString words = QStringLiteral("words %1").arg(Random(1, 99));
        Log("  Text " + words.toStdString());
        TypeIntoRow(at, words);
        object.properties[name] = words.toStdString();
    } else if (row.choice) {
        if (const std::optional<QVariant> chosen = ChooseInRow(at)) {
            object.properties[name] = std::to_string(chosen->toInt());
            // The picture's box may snap to its size or its aspect ratio.
            object.rect.reset();
        }
    } else {
        // The value the row shows, as the user reads it before typing over it.
        const QAbstractItemModel* rows = ShowPropertySheet()->ListBox()->model();
        const int old = rows->index(at, 1).data().toString().toInt();
        int value = Random(row.low, row.high);
        // A new value within the row's range.
        if (value == old) {
            value = value < row.high ? value + 1 : value - 1;
        }
        Log("  " + name + " " + std::to_string(value) + " (was " + std::to_string(old) + ")");
        TypeIntoRow(at, QString::number(value));
        if (name == "Left" || name == "Top") {
            // The object moves: the other edge follows, the size and angle stay.
            m_model.MoveBy({place}, name == "Left" ? Point(value - old, 0) : Point(0, value - old));
            const bool shape = object.kind == "clsRectObj" || object.kind == "clsCircleObj" ||
                               object.kind == "clsBitmapObj";
            if (shape && object.angle.value_or(0.0) != 0.0) {
                // The sheet shows a turned shape's outline, and the typed side of the
                // outline lands where it was typed.
                const Rect outline =
                    Document()->GetCurrentPage()->GetObjects()[place]->GetBoundRect(false);
                EXPECT_EQ(name == "Left" ? outline.left : outline.top, value)
                    << "the typed side of the turned outline";
                object.slack = name == "Left" ? Point(1, 0) : Point(0, 1);
            }
            LinesMayFollow();
        } else if (name == "Width" || name == "Height") {
            const bool plainBox = (object.kind == "clsRectObj" || object.kind == "clsCircleObj") &&
                                  object.angle == 0.0 && object.rect;
            if (plainBox) {
                // The right or bottom edge goes where the size puts it.
                Rect& r = *object.rect;
                (name == "Width" ? r.right : r.bottom) = (name == "Width" ? r.left : r.top) + value;
            } else {
                // A picture keeps its aspect ratio, a text fits its words, a line its ends.
                SizeTakenAnew(object);
            }
            LinesMayFollow();
        } else {
            object.properties[name] = std::to_string(value);
        }
    }
    if (object.kind == "clsTextObj") {
        // Every row updates the text, and an update grows its box to fit its words inside
        // its border: a new text, given its name without an update, may widen at the first.
        // Lines caught by its anchors follow.
        object.rect.reset();
        LinesMayFollow();
    } else if (object.kind == "clsLineObj") {
        // Every row updates the line, and an update snaps an end lying within reach of an
        // anchor to it.
        object.rect.reset();
        object.angle.reset();
    }
    TakeChange(latest, before);
    BackToView();
}

void UserSession::TakeChange(const clsUndoSnapshot* latest, const SessionModel::Frame& before) {
    SessionModel::Frame after = m_model.Page();
    m_model.Page() = before;
    RecordIfTaken(latest);
    m_model.Page() = std::move(after);
}

void UserSession::FrameProperty() {
    Tool(kToolSelect);
    ClickEmpty();
    if (!Selected().empty()) {
        return;
    }
    ASSERT_NE(ShowPropertySheet(), nullptr);
    SessionModel::Frame& frame = m_model.Page();
    const SessionModel::Frame before = frame;
    const clsUndoSnapshot* latest = LatestStep();
    switch (Random(0, 2)) {
    case 0: {
        const int at = SheetRow(QStringLiteral("Display Time (1/100th sec)"));
        ASSERT_GE(at, 0) << "the frame's display time is shown";
        int value = Random(1, 400);
        value = value == frame.displayTime ? value + 1 : value;
        Log("  display time " + std::to_string(value));
        TypeIntoRow(at, QString::number(value));
        frame.displayTime = value;
        break;
    }
    case 1: {
        const int at = SheetRow(QStringLiteral("(Frame Name)"));
        ASSERT_GE(at, 0) << "the frame's name is shown";
        const QString name = QStringLiteral("scene %1").arg(Random(1, 99));
        Log("  name " + name.toStdString());
        TypeIntoRow(at, name);
        frame.name = name;
        break;
    }
    default: {
        const int at = SheetRow(QStringLiteral("Color"));
        ASSERT_GE(at, 0) << "the frame's colour is shown";
        frame.colour = ChooseColourInRow(at, false);
        break;
    }
    }
    TakeChange(latest, before);
    BackToView();
    if (Random(0, 3) == 3) {
        // The user takes the change back at once.
        Log("  taken back with Undo");
        Undo();
    }
}

void UserSession::Order() {
    if (!SelectRandom() || Selected().size() != 1) {
        return;
    }
    struct Command {
        SessionModel::Order order;
        const char* text;
    } static const kCommands[] = {
        {SessionModel::Order::Forward, "Bring Forward"},
        {SessionModel::Order::Backward, "Send Backward"},
        {SessionModel::Order::ToFront, "Bring to Front"},
        {SessionModel::Order::ToBack, "Send to Back"},
    };
    const Command& command = kCommands[Random(0, 3)];
    const int place = SelectedPlaces().front();
    Log(std::string("  ") + command.text + " from place " + std::to_string(place + 1));
    const clsUndoSnapshot* latest = LatestStep();
    SubmenuItemWithoutKey(QLatin1Char('o'), QLatin1Char('o'), QString::fromLatin1(command.text));
    if (RecordIfTaken(latest)) {
        m_model.ChangeOrder(place, command.order);
    }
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
    m_model.frames.insert(m_model.frames.begin() + m_model.current, size_t(steps),
                          FrameOfOnePicture());
    m_model.Go(m_model.current + steps - 1);
    // The frame the transition leads to keeps it.
    for (SessionModel::Frame& frame : m_model.frames) {
        frame.transition.reset();
    }
    m_model.modified = true;
    ResetBaseline();
}

namespace {

// The box of a picture given a new size in the Image Editor: the box it had, then updated
// as a picture is: at the picture's own size in the layout Fixed Original Size when not
// turned; else, keeping the aspect ratio, the height follows the width when the two differ
// from the new aspect ratio by two pixels or more, or the width follows a height too low.
Rect PictureBoxForSize(Rect box, const clsBitmapObj& picture, double angle, QSize size) {
    const bool fixed = picture.m_layout == clsBitmapObj::kLayoutFixed;
    if (fixed && angle == 0.0) {
        box = Rect(box.left, box.top, box.left + size.width(), box.top + size.height());
    }
    const float aspect = float(size.width()) / float(size.height());
    if (picture.m_keepAspectRatio == 0 || fixed || aspect <= 0.01f) {
        return box;
    }
    const int w = box.Width();
    const int h = box.Height();
    if (std::abs(int(w - h * double(aspect))) >= 2) {
        box.bottom = box.top + int(w / double(aspect));
    } else if (int(w / double(aspect)) > h) {
        box.right = box.left + int(h * double(aspect));
    }
    return box;
}

} // namespace

void UserSession::EditImage() {
    if (SelectKind("clsBitmapObj") == nullptr) {
        return;
    }
    // The picture's pixels as the page holds them.
    const int place = SelectedPlaces().front();
    const auto pixels = [this, place] {
        auto* picture =
            dynamic_cast<clsBitmapObj*>(Document()->GetCurrentPage()->GetObjects()[place]);
        QSize size;
        return picture != nullptr ? picture->Picture().SelectIntoDC(&size) : QImage();
    };
    const QImage before = pixels();
    // The drawing tools of the Image Editor's Tools bar.
    static const unsigned kPaintTools[] = {
        clsPaintToolsBar::kPen,
        clsPaintToolsBar::kAirbrush,
        clsPaintToolsBar::kEraser,
        clsPaintToolsBar::kRectangle,
        clsPaintToolsBar::kRoundRectangle,
        clsPaintToolsBar::kEllipse,
        clsPaintToolsBar::kFilledRectangle,
        clsPaintToolsBar::kFilledRoundRectangle,
        clsPaintToolsBar::kFilledEllipse,
        clsPaintToolsBar::kFloodFill,
        clsPaintToolsBar::kAreaSelection,
    };
    // The drawing tools, then the bar's further commands (added behind them, so that a kept
    // session chooses what it chose when it was kept).
    const int toolCount = int(std::size(kPaintTools));
    const int choice = Random(0, toolCount + kEditorErrandCount - 1);
    const std::optional<EditorErrand> errand =
        choice < toolCount ? std::nullopt : std::optional(EditorErrand(choice - toolCount));
    const unsigned tool = errand ? 0 : kPaintTools[choice];
    const QPoint from(Random(1, 10), Random(1, 8));
    const QPoint to(Random(11, 22), Random(9, 16));
    Log("  " + (errand ? std::string(ErrandName(*errand))
                       : "tool " + clsPaintToolsBar::ToolTipText(tool).toStdString()));
    // The drawing kept, taken back with Undo, or taken back and given again with Redo.
    static const std::vector<unsigned> kAfterwards[] = {
        {}, {clsPaintToolsBar::kUndo}, {clsPaintToolsBar::kUndo, clsPaintToolsBar::kRedo}};
    const int afterwards = Random(0, 2);
    const std::vector<unsigned>& then = kAfterwards[afterwards];
    if (!then.empty()) {
        Log(then.size() == 1 ? "  then Undo" : "  then Undo and Redo");
    }
    const QByteArray page = DocumentBytes();
    bool taken = false;
    bool drawn = false;
    ErrandOutcome outcome;
    EXPECT_TRUE(WithDialog(
        [&](QDialog* dialog) {
            if (errand) {
                outcome = RunEditorErrand(
                    dialog, *errand, before, from, to, afterwards,
                    [this](int low, int high) { return Random(low, high); },
                    &UserSession::WithDialog);
            } else {
                DrawWithToolAndAccept(dialog, tool, from, to, then, &drawn);
            }
        },
        [this, &taken] { taken = ObjectCommand(cmd::kEditImage, QStringLiteral("i")); }))
        << "Edit Image opens the Image Editor on the picture picked";
    const bool changed = DocumentBytes() != page;
    Log(changed ? "  the picture changed" : "  the picture stayed as it was");
    if (errand) {
        // What the user did decides the picture's size and pixels, or where they changed.
        const QImage after = pixels();
        EXPECT_EQ(CheckErrandOutcome(outcome, before, after), "") << ErrandName(*errand);
        SessionModel::Object& object = m_model.Page().objects[size_t(place)];
        auto* picture =
            dynamic_cast<clsBitmapObj*>(Document()->GetCurrentPage()->GetObjects()[place]);
        if (after.size() != before.size() && object.rect && !after.isNull() && picture != nullptr) {
            // The picture keeps its box, updated for its new size.
            object.rect =
                PictureBoxForSize(*object.rect, *picture, object.angle.value_or(0.0), after.size());
        }
        if (outcome.copiedPicture) {
            // The clipboard holds the picture copied in the editor: a paste on the page
            // makes a picture of it.
            m_clipboard = {Unplaced("clsBitmapObj")};
        }
    } else if (!then.empty() && tool != clsPaintToolsBar::kAreaSelection) {
        // Undo leaves the picture's pixels as they were; Redo gives back what the drawing
        // did. (A selection dragged out changes no pixel in the editor.)
        EXPECT_EQ(pixels() != before, drawn && then.size() == 2)
            << (then.size() == 1 ? "Undo in the Image Editor"
                                 : "Undo and Redo in the Image Editor");
    }
    // OK ends the editing as an undo step of its own, never merged into the step before.
    if (changed) {
        EXPECT_TRUE(taken) << "the edit changed the page without an undo step";
    }
    BackToView();
}
