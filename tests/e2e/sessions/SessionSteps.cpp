#include "UserSession.h"

#include "DialogInput.h"
#include "ImageEditorErrands.h"
#include "ImageEditorPen.h"
#include "ModelAllowances.h"
#include "app/AnimProperties.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/ProgramEnvironment.h"
#include "controls/ControlId.h"
#include "controls/NumberCombo.h"
#include "layout/FrameworkGlobals.h"
#include "layout/GridSettingsDlg.h"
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
#include "support/GifColours.h"
#include "support/Giflib.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompts.h"
#include "support/Viewers.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <utility>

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

} // namespace

// --- the steps ---

void UserSession::Draw() {
    const unsigned tool = Pick(kDrawTools);
    // A polyline's segments, half its box across and down, stay longer than a click once
    // the grid has moved their ends by up to half a step each.
    const platform::Size grid = GridSteps();
    const int across = 2 * std::max(grid.cx, grid.cy) + 12;
    const Rect r = VisibleRect(tool == kToolPolyline ? std::max(60, across + 2) : 20);
    if (tool == kToolPolyline && (r.Width() < across || r.Height() < across)) {
        Log("  no room for a polyline on the grid shown");
        return;
    }
    if (r.Width() <= 0 || r.Height() <= 0) {
        // A frame too narrow for the margins leaves no room to drag on.
        Log("  no room to draw on the frame shown");
        return;
    }
    std::ostringstream out;
    out << "  " << KindOfTool(tool) << " (" << r.left << "," << r.top << ")-(" << r.right << ","
        << r.bottom << ") at " << View()->GetZoom() << "%";
    Log(out.str());
    Tool(tool);
    const QPoint a = ClientOf(r.TopLeft());
    const QPoint b = ClientOf(r.BottomRight());
    const QPoint c = ClientOf(r.CenterPoint());
    const std::string kind = KindOfTool(tool);
    rules::PageEdit page(m_model.Page(), Environment(true));
    switch (tool) {
    case kToolPolyline: {
        // Three segments, each longer than a click; the right button ends the drawing.
        const QPoint corner = ClientOf(Point(r.right, r.top));
        Loops(a, {{c}, {corner}, {b}, {}});
        // Each segment a line dragged out from where the one before ended (the first one an
        // undo step), snapping to nothing; then the segments, deleted as a step, are joined
        // into one polyline.
        Recorded(SessionModel::Edit::Insert);
        page.Environment().drawingChain = true;
        Point start = PageOf(a);
        const QPoint ends[] = {c, corner, b};
        for (int segment = 0; segment < 3; ++segment) {
            // The first two are dragged out with nothing selected beside the drawing, and
            // their ends caught by anchors as they are dragged.
            const Rect r = DraggedOut(page, "clsLineObj", start, {ends[segment]}, segment < 2);
            SessionModel::Object line = rules::NewObject("clsLineObj", m_options, r);
            line.lastHandle = 2;
            start = r.BottomRight();
            page.Add(line, m_model.nextNumber);
        }
        page.Environment().drawingChain = false;
        // Each drawn from its second point (its start) to its first (its end). They are
        // joined where each starts within 4 pixels both ways on the screen of where the one
        // before ended: a segment that starts on the grid away from the anchor that caught
        // that end leaves the drawing as its lines.
        struct Segment {
            Point start;
            Point end;
        };
        std::vector<Segment> drawn;
        for (int segment = 2; segment >= 0; --segment) {
            Segment line;
            page.EndPoints(page.At(segment), &line.end, &line.start, nullptr, nullptr);
            drawn.push_back(line);
        }
        const rules::ViewMap view = ViewMapping();
        for (size_t i = 1; i < drawn.size(); ++i) {
            const Point end = view.toClient(drawn[i - 1].end);
            const Point start = view.toClient(drawn[i].start);
            if (std::abs(end.x - start.x) >= 5 || std::abs(end.y - start.y) >= 5) {
                Log("  segment " + std::to_string(i + 1) + " starts apart: not joined");
                Tool(kToolSelect);
                return;
            }
        }
        Recorded(SessionModel::Edit::Delete);
        // The meeting ends' middles.
        std::vector<Point> chain{drawn.front().start};
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (i > 0) {
                chain.back() = Point((chain.back().x + drawn[i].start.x) / 2,
                                     (chain.back().y + drawn[i].start.y) / 2);
            }
            chain.push_back(drawn[i].end);
        }
        for (int segment = 0; segment < 3; ++segment) {
            page.DetachLines(0);
            m_model.RemoveAt({0});
        }
        page.Add(rules::NewPolyline("clsPolyLineObj", m_options, chain), m_model.nextNumber);
        Tool(kToolSelect);
        return;
    }
    case kToolBrush: {
        const std::vector<QPoint> points = {a, ClientOf(Point(r.left + r.Width() / 3, r.bottom)), c,
                                            ClientOf(Point(r.right, r.top)), b};
        Drag(points);
        // The points the stroke took (the moves and the release, not the press), simplified,
        // on the page.
        std::vector<Point> taken;
        for (size_t i = 1; i < points.size(); ++i) {
            taken.push_back(Point::FromQPoint(points[i]));
        }
        taken.push_back(Point::FromQPoint(points.back()));
        std::vector<Point> stroke;
        for (const Point& p : rules::SimplifiedStroke(taken)) {
            stroke.push_back(PageOf(p.ToQPoint()));
        }
        Recorded(SessionModel::Edit::Insert);
        page.Add(rules::NewPolyline(kind, m_options, stroke), m_model.nextNumber);
        EndPointEditing();
        Tool(kToolSelect);
        return;
    }
    default:
        Drag({a, c, b});
        break;
    }
    // The rectangle dragged out, as the view takes it back to the page.
    // The moves to the middle and to the end, and the release there.
    const Rect dragged = DraggedOut(page, kind, PageOf(a), {c, b, b}, kind == "clsLineObj");
    SessionModel::Object drawn = rules::NewObject(
        kind, m_options, rules::DrawnBox(dragged, PageOf(a), kind, m_options, GridSteps()));
    if (rules::IsTooSmallToAdd(drawn)) {
        // The view adds nothing (a line whose ends anchors caught side by side), and takes no
        // undo step for it.
        Log("  at most a pixel each way: nothing added");
        Tool(kToolSelect);
        return;
    }
    drawn.lastHandle = 2;
    Recorded(SessionModel::Edit::Insert);
    page.Add(drawn, m_model.nextNumber);
    if (kind == "clsTextObj") {
        // A new text shows its own name, without an update.
        page.At(0).properties[rules::kText] = page.At(0).Name();
    }
    Tool(kToolSelect);
}

Rect UserSession::DraggedOut(rules::PageEdit& page, const std::string& kind, Point start,
                             const std::vector<QPoint>& moves, bool snaps) {
    // From the page point the press landed on to where the pointer is released, each
    // corner taken to the screen and back; a line's dragged corner caught by an anchor.
    // Each move starts from the rectangle the move before left (the first from the press
    // point, off the grid): an anchor that caught a line's dragged corner on the press corner
    // took that one along. The smallest size is kept on that rectangle first; then, while the
    // grid is shown, the press corner goes on it, and the dragged corner too, unless the
    // smallest size holds that edge.
    const rules::ViewMap view = ViewMapping();
    const platform::Size minimum = rules::MinimumSize(kind, m_options);
    Point corner = start;
    Rect r;
    for (const QPoint end : moves) {
        Rect client(view.toClient(corner), Point::FromQPoint(end));
        rules::KeepMinimumSize(client, 2, minimum, true);
        r = view.ToPage(client);
        rules::SnapEdgesToGrid(r, 2, view.grid, true, Rect(), minimum);
        if (snaps) {
            page.SnapDraggedCorner(r, Point(r.right, r.bottom));
        }
        corner = r.TopLeft();
    }
    return view.ToPage(view.ToClient(r));
}

void UserSession::EndPointEditing() {
    // The stroke's editing points are shown when the options say so (as the program comes):
    // the next press on the page would only hide them, so the user hides them first.
    ASSERT_EQ(View()->IsPointEditMode(), m_options.NoAutoOutline != 0)
        << "the brush stroke's editing points are shown as the options say";
    if (!View()->IsPointEditMode()) {
        return;
    }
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

void UserSession::Grid() {
    if (Random(0, 2) > 0) {
        Menu(QLatin1Char('v'), QStringLiteral("g"));
        GridToggled();
        return;
    }
    // Grid Settings: a step of 2 to 100 typed into each box, or one past that range, which
    // OK answers with a message and the box kept open for another number; ended with OK or
    // Cancel. The steps are the program's options; the animation takes them as a change to
    // save.
    const std::vector<int> steps = {1, 2, 3, 5, 8, 10, 16, 100, 101};
    const int typedWidth = Pick(steps);
    const platform::Size typed(typedWidth, Pick(steps));
    const bool ok = Random(0, 3) > 0;
    const auto inRange = [](int step) {
        return step >= clsGridSettingsDlg::kMinSpacing && step <= clsGridSettingsDlg::kMaxSpacing;
    };
    const platform::Size kept(inRange(typed.cx) ? typed.cx : 8, inRange(typed.cy) ? typed.cy : 8);
    std::ostringstream said;
    said << "  Grid Settings " << typed.cx << " by " << typed.cy;
    if (ok && (kept.cx != typed.cx || kept.cy != typed.cy)) {
        said << ", then " << kept.cx << " by " << kept.cy;
    }
    said << (ok ? ", OK" : ", Cancel");
    Log(said.str());
    const auto answer = [&](QDialog* dialog) {
        const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(boxes.size(), 2) << "the Grid Settings dialog's boxes";
        EXPECT_EQ(boxes[0]->text(), QString::number(m_options.GridWidth))
            << "Grid Settings shows the grid's width";
        EXPECT_EQ(boxes[1]->text(), QString::number(m_options.GridHeight))
            << "Grid Settings shows the grid's height";
        TypeNumberOver(boxes[0], typed.cx);
        TypeNumberOver(boxes[1], typed.cy);
        if (!ok) {
            ClickButton(dialog, QStringLiteral("&Cancel"));
            return;
        }
        // Each box past the range in turn: the message, then the box holds the focus.
        for (int box = 0; box < 2; ++box) {
            const int wrong = box == 0 ? typed.cx : typed.cy;
            if (inRange(wrong)) {
                continue;
            }
            const size_t promptsBefore = m_prompts->Prompts().size();
            m_prompts->ExpectMessageBox(platform::IDOK);
            ClickButton(dialog, QStringLiteral("&OK"));
            QApplication::processEvents();
            ASSERT_TRUE(m_prompts->AllAnswered() &&
                        m_prompts->Prompts().size() == promptsBefore + 1)
                << "OK with a step of " << wrong << " shows a message";
            EXPECT_EQ(m_prompts->Prompts().back().text,
                      QStringLiteral("Please enter an integer between 2 and 100."));
            ASSERT_TRUE(dialog->isVisible()) << "the dialog stays open after the message";
            EXPECT_EQ(QApplication::focusWidget(), boxes[box])
                << "the box with the step past the range holds the focus";
            TypeNumberOver(boxes[box], box == 0 ? kept.cx : kept.cy);
        }
        ClickButton(dialog, QStringLiteral("&OK"));
    };
    EXPECT_TRUE(WithDialog(
        answer, [this] { Menu(QLatin1Char('v'), QStringLiteral("r")); },
        clsGridSettingsDlg::staticMetaObject))
        << "the Grid Settings dialog";
    QApplication::processEvents();
    if (ok) {
        m_options.GridWidth = kept.cx;
        m_options.GridHeight = kept.cy;
        m_model.modified = true;
    }
    const OrvexOptions& held = ProgramEnvironment::Get().Options();
    EXPECT_TRUE(held.GridWidth == m_options.GridWidth && held.GridHeight == m_options.GridHeight)
        << "the grid's steps are " << held.GridWidth << " by " << held.GridHeight
        << ", the model has " << m_options.GridWidth << " by " << m_options.GridHeight;
}

void UserSession::GridToggled() {
    m_model.gridOn = !m_model.gridOn;
    m_options.SnapToGrid = m_model.gridOn ? 1 : 0;
    Log(m_model.gridOn ? "  the grid shown" : "  the grid hidden");
    // A change to save, though the file keeps nothing of it and Undo takes nothing back.
    m_model.modified = true;
}

void UserSession::Move() {
    if (!SelectRandom()) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    // The user presses the middle of the object picked and drags it elsewhere.
    const QPoint from =
        ClientOf(rules::Bounds(m_model.Page().objects[size_t(selection.focus)]).CenterPoint());
    const QPoint to = ClientOf(VisiblePoint());
    if (from == to || !Viewport()->rect().contains(from)) {
        return;
    }
    DragWithSelectTool(from, to, selection);
}

void UserSession::DragWithSelectTool(QPoint from, QPoint to,
                                     const rules::ViewSelection& selection) {
    const SessionModel::Frame before = m_model.Page();
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    const rules::DragOutcome outcome = rules::PressAndDrag(
        page, ViewMapping(), selection, Point::FromQPoint(from), Point::FromQPoint(to));
    Log("  " + outcome.what);
    Drag({from, (from + to) / 2, to});
    const bool editing = View()->GetInPlaceEdit().IsEditing();
    EXPECT_EQ(editing, outcome.editorOpens) << "the press opens the text editor";
    if (outcome.recorded) {
        RecordChange(SessionModel::Edit::Drag, outcome.selection, before);
    }
    if (editing) {
        EndEditingOpenedByPress();
    }
}

void UserSession::RecordChange(SessionModel::Edit edit, SessionModel::Selection selection,
                               const SessionModel::Frame& before) {
    SessionModel::Frame after = std::move(m_model.Page());
    m_model.Page() = before;
    m_model.Record(edit, selection);
    m_model.Page() = std::move(after);
}

void UserSession::Delete() {
    if (!SelectRandom()) {
        return;
    }
    const std::vector<int> gone = SelectedPlaces();
    Press(Qt::Key_Delete);
    DeleteFromPage(gone);
}

void UserSession::DeleteFromPage(const std::vector<int>& gone) {
    // One step; each selected object lets go of the lines it holds and leaves the page.
    m_model.Record(SessionModel::Edit::Delete, SessionModel::Selection{});
    rules::PageEdit page(m_model.Page(), Environment(true));
    for (auto place = gone.rbegin(); place != gone.rend(); ++place) {
        page.DetachLines(*place);
        m_model.RemoveAt({*place});
    }
}

void UserSession::ContextMenu() {
    // The right button anywhere on the page shown, on the middle of an object of the frame,
    // where two objects overlap, or on the middle of a selected one.
    const std::vector<SessionModel::Object>& objects = m_model.Page().objects;
    const std::vector<int> selectedBefore = SelectedPlaces();
    Point target = VisiblePoint();
    const int where = objects.empty() ? 0 : Random(0, 3);
    if (where == 3 && !selectedBefore.empty()) {
        target = rules::Bounds(objects[size_t(Pick(selectedBefore))]).CenterPoint();
    } else if (where > 0) {
        const Rect one = rules::Bounds(Pick(objects));
        Rect both;
        target = where == 2 && both.IntersectRect(one, rules::Bounds(Pick(objects)))
                     ? both.CenterPoint()
                     : one.CenterPoint();
    }
    const QPoint at = ClientOf(target);
    if (!Viewport()->rect().contains(at)) {
        return;
    }
    const rules::ViewSelection before = OnPage();
    rules::PageEdit page(m_model.Page(), Environment(before.listed.empty()));
    const rules::ViewSelection picked =
        rules::RightButtonPick(page, ViewMapping(), before, PageOf(at));
    QMenu* menu = RightButtonMenu(Viewport(), at);
    if (menu == nullptr) {
        ADD_FAILURE() << "the right button opens no menu";
        return;
    }
    // The release falls on the menu that opened under the pointer and chooses nothing.
    QTest::mouseRelease(menu, Qt::RightButton, {},
                        menu->mapFromGlobal(Viewport()->mapToGlobal(at)));
    QApplication::processEvents();
    Log("  right button at " + std::to_string(target.x) + "," + std::to_string(target.y) + " -> " +
        Describe(SelectedKinds()));
    const rules::ViewSelection now = OnPage();
    EXPECT_TRUE(now.focus == picked.focus && now.listed == picked.listed)
        << "the right button leaves the focus on place " << now.focus << " and "
        << now.listed.size() << " listed, the model has place " << picked.focus << " and "
        << picked.listed.size();

    // The object's menu over an object picked, else the frame's; an item of it chosen with the
    // mouse, enabled as the model says.
    const bool onObject = picked.focus >= 0;
    const bool clipboardHolds = !m_clipboard.empty() || m_clipboardPicture.has_value();
    struct Item {
        const char* text;
        bool enabled;
        const char* submenu = nullptr; // the submenu that holds the item
    };
    // Rotate Right as the Rotate step has it; the Order commands, as the Order step, on one
    // object alone.
    const bool alone = picked.listed.empty();
    rules::PageEdit turning(m_model.Page(), Environment(alone));
    const bool turns = onObject && rules::RotateRightEnabled(turning, picked);
    std::vector<Item> items =
        onObject ? std::vector<Item>{{"&Delete", true},
                                     {"Cu&t", true},
                                     {"&Copy", true},
                                     {"&Paste", clipboardHolds},
                                     {"Rotate Righ&t", turns, "&Rotate"}}
                 : std::vector<Item>{{"&Paste", clipboardHolds},
                                     {"Add &New Frame", m_model.frames.size() < 1000},
                                     {"D&uplicate Frame", m_model.frames.size() < 1000},
                                     {"&Grid", true},
                                     {"&Move Frame...", !m_model.editingBackground},
                                     {"&Insert Frame Transition...", !m_model.editingBackground},
                                     {"O&ptions...", true},
                                     {"&Animation Properties...", true},
                                     {"&Frame Properties", true}};
    if (onObject && alone) {
        for (const char* order :
             {"Bring Forward", "Send Backward", "Bring to Front", "Send to Back"}) {
            items.push_back({order, true, "&Order"});
        }
    }
    // The further items, behind those, so that a kept session chooses what it chose.
    const int zoom = View()->GetZoom();
    if (onObject) {
        const bool turnsFreely = rules::RotationAvailable(turning, picked, false);
        const SessionModel::Object& focused = m_model.Page().objects[size_t(picked.focus)];
        const bool image =
            alone && focused.kind == "clsBitmapObj" && !rules::IsRotatedShape(focused, m_options);
        const bool polyline = alone && rules::IsPolyline(focused);
        items.insert(items.end(),
                     {{"&Free Rotate", turnsFreely, "&Rotate"},
                      {"U&n-rotate", turnsFreely, "&Rotate"},
                      {"&Group", rules::GroupEnabled(true, turning, picked), "&Group"},
                      {"&Ungroup", rules::GroupEnabled(false, turning, picked), "&Group"},
                      {"&Regroup", !m_model.regroup.empty(), "&Group"},
                      {"Edit &Image", image},
                      {"Open/C&lose Ployline", polyline},
                      {"Ba&ckground", true},
                      {"Edit &Ployline Points", polyline},
                      {"Object Proper&ties", true}});
    } else {
        items.insert(items.end(), {{"Zoom &In", zoom < rules::kZoomSteps.back()},
                                   {"Zoom &Out", zoom > rules::kZoomSteps.front()},
                                   {"Zoom &1:1", zoom != 100},
                                   {"&Frame List", true},
                                   {"&Toolbox", true},
                                   {"Li&brary", true},
                                   {"Ba&ckground", true},
                                   {"&Delete Frames...",
                                    !m_model.editingBackground && m_model.frames.size() >= 2},
                                   {"&About Quillaret...", true}});
    }
    const Item& item = Pick(items);
    const QString text = QString::fromLatin1(item.text);
    Log(std::string("  ") + (onObject ? "Object" : "Frame") + " menu > " +
        (item.submenu ? std::string(item.submenu) + " > " : std::string()) + item.text +
        (item.enabled ? "" : " (disabled)"));
    // A submenu opens a moment after a click on its item.
    QMenu* holder = menu;
    if (item.submenu != nullptr) {
        QAction* opener = MenuItem(menu, QString::fromLatin1(item.submenu));
        holder = opener != nullptr ? opener->menu() : nullptr;
        if (holder != nullptr) {
            ChooseWithMouse(menu, opener);
            EXPECT_TRUE(QTest::qWaitFor([holder] { return holder->isVisible(); }, 1000))
                << "the " << item.submenu << " submenu opens";
        }
    }
    QAction* action = holder != nullptr ? MenuItem(holder, text) : nullptr;
    const auto closeMenus = [] {
        for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QApplication::processEvents();
        }
    };
    if (action == nullptr) {
        ADD_FAILURE() << "the " << (onObject ? "object's" : "frame's") << " menu has no item "
                      << item.text;
        closeMenus();
        return;
    }
    EXPECT_EQ(action->isEnabled(), item.enabled) << item.text << " is enabled as the model says";
    if (!item.enabled) {
        closeMenus();
        return;
    }
    // What Cut and Copy take, as they find it.
    const std::vector<int> selected = SelectedPlaces();
    if (text == u"Cu&t" || text == u"&Copy") {
        CopySelected();
    }
    const auto choose = [this, holder, action] { ChooseWithMouse(holder, action); };
    // The items that open a dialog, or the Property Sheet: the step of the dialog or sheet
    // chooses the item and answers it.
    using ChosenStep = void (UserSession::*)(const std::function<void()>&);
    static const std::pair<const char*, ChosenStep> kChosenSteps[] = {
        {"&Move Frame...", &UserSession::MoveCurrentFrame},
        {"&Insert Frame Transition...", &UserSession::InsertTransition},
        {"O&ptions...", &UserSession::Options},
        {"&Animation Properties...", &UserSession::AnimationProperties},
        {"&Frame Properties", &UserSession::FramePropertiesChosen},
        {"&Delete Frames...", &UserSession::DeleteCurrentFrame},
        {"&About Quillaret...", &UserSession::About},
        {"Edit &Image", &UserSession::EditPicture},
    };
    for (const auto& [name, step] : kChosenSteps) {
        if (text == QLatin1String(name)) {
            (this->*step)(choose);
            return;
        }
    }
    // Regroup takes the selection it finds.
    const SessionModel::Selection found = SelectionNow();
    choose();
    static const std::pair<const char*, SessionModel::Order> kOrders[] = {
        {"Bring Forward", SessionModel::Order::Forward},
        {"Send Backward", SessionModel::Order::Backward},
        {"Bring to Front", SessionModel::Order::ToFront},
        {"Send to Back", SessionModel::Order::ToBack},
    };
    for (const auto& [name, order] : kOrders) {
        if (text == QLatin1String(name)) {
            Recorded(SessionModel::Edit::ZOrder);
            m_model.ChangeOrder(picked.focus, order);
            return;
        }
    }
    if (text == u"Rotate Righ&t") {
        Recorded(SessionModel::Edit::Rotate);
        rules::PageEdit after(m_model.Page(), Environment(alone));
        rules::RotateRight(after, picked);
        return;
    }
    if (text == u"&Delete" || text == u"Cu&t") {
        DeleteFromPage(selected);
    } else if (text == u"&Paste") {
        Pasted();
    } else if (text == u"Add &New Frame") {
        FrameAdded();
    } else if (text == u"D&uplicate Frame") {
        FrameDuplicated();
    } else if (text == u"&Grid") {
        GridToggled();
    } else if (text == u"&Free Rotate") {
        FreeRotating(TurnPick{picked, true});
    } else if (text == u"U&n-rotate") {
        Unrotated(picked);
    } else if (text == u"&Group" || text == u"&Ungroup") {
        Grouped(text == u"&Group", picked);
    } else if (text == u"&Regroup") {
        Regrouped(found);
    } else if (text == u"Open/C&lose Ployline") {
        PolylineOpenedOrClosed(picked.focus);
    } else if (text == u"Edit &Ployline Points") {
        EditingPoints(picked, picked.focus);
    } else if (text == u"Ba&ckground") {
        BackgroundToggled();
    } else if (text.startsWith(u"Zoom")) {
        const int expected = text == u"Zoom &In"    ? rules::NextZoom(zoom)
                             : text == u"Zoom &Out" ? rules::PreviousZoom(zoom)
                                                    : 100;
        EXPECT_EQ(View()->GetZoom(), expected) << "the view's zoom after " << item.text;
    } else {
        // Frame List, Toolbox, Library and Object Properties show or hide their bars.
        const unsigned id = platform::CommandRouter::IdOf(action);
        for (const rules::Bar bar : rules::kBars) {
            if (rules::BarCommand(bar) == id) {
                m_bars[bar] = !m_bars[bar];
            }
        }
    }
}

QMenu* UserSession::RightButtonMenu(QWidget* widget, QPoint at) {
    // The commands follow what changed before the user's press, as between keys.
    QApplication::processEvents();
    Main()->Router().UpdateAll();
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void UserSession::ChooseWithMouse(QMenu* menu, QAction* action) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QApplication::processEvents();
}

QAction* UserSession::MenuItem(QMenu* menu, const QString& text) {
    QAction* action = nullptr;
    for (QAction* candidate : menu->actions()) {
        // An item's text is followed by its key, after a tab.
        action = candidate->text().section(u'\t', 0, 0) == text ? candidate : action;
    }
    return action;
}

void UserSession::Copy() {
    if (!SelectRandom()) {
        return;
    }
    CopySelected();
    Press(Qt::Key_C, Qt::ControlModifier);
}

void UserSession::CopySelected() {
    // Copies of the selected objects from the back-most to the front-most, their lines
    // free and their anchors holding nothing.
    m_clipboard.clear();
    m_clipboardPicture.reset();
    const std::vector<int> places = SelectedPlaces();
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        SessionModel::Object copy = m_model.Page().objects[size_t(*place)];
        copy.ends[0] = copy.ends[1] = SessionModel::LineEnd{};
        copy.linked = 0;
        rules::AsRead(copy);
        m_clipboard.push_back(std::move(copy));
    }
}

void UserSession::Cut() {
    if (!SelectRandom()) {
        return;
    }
    CopySelected();
    const std::vector<int> gone = SelectedPlaces();
    Press(Qt::Key_X, Qt::ControlModifier);
    DeleteFromPage(gone);
}

void UserSession::Paste() {
    Tool(kToolSelect);
    Press(Qt::Key_V, Qt::ControlModifier);
    Pasted();
}

void UserSession::Pasted() {
    if (m_clipboardPicture) {
        // A picture on the clipboard becomes a new picture at the page's corner.
        Recorded(SessionModel::Edit::Insert);
        SessionModel::Object picture =
            rules::NewObject("clsBitmapObj", m_options,
                             Rect(0, 0, m_clipboardPicture->width(), m_clipboardPicture->height()));
        picture.picture = *m_clipboardPicture;
        rules::PageEdit(m_model.Page(), Environment(true)).Add(picture, m_model.nextNumber);
        return;
    }
    // An object of at most one pixel each way is never put on a page.
    std::vector<SessionModel::Object> copies;
    for (const SessionModel::Object& copy : m_clipboard) {
        Rect r = rules::Bounds(copy);
        r.NormalizeRect();
        if (copy.kind == "clsBitmapObj" || r.left + 1 < r.right || r.top + 1 < r.bottom) {
            copies.push_back(copy);
        }
    }
    if (copies.empty()) {
        return;
    }
    // The copies land where they were copied from when the view shows all of that place;
    // else their common rectangle is centred in the view (on the grid when it is shown);
    // a single line puts the end it starts from there.
    Rect united;
    for (const SessionModel::Object& copy : copies) {
        united = united.IsRectEmpty() ? rules::Bounds(copy) : [&] {
            Rect u;
            u.UnionRect(united, rules::Bounds(copy));
            return u;
        }();
    }
    const QSize size = Viewport()->size();
    const Rect visible(PageOf(QPoint(0, 0)), PageOf(QPoint(size.width(), size.height())));
    Rect together;
    together.UnionRect(visible, united);
    Point offset(0, 0);
    std::optional<Point> anchor;
    if (together != visible) {
        const platform::Size grid = GridSteps();
        const Point p = PageOf(QPoint(size.width() / 2, size.height() / 2));
        const Point centre((united.left + united.right) / 2, (united.top + united.bottom) / 2);
        const int left = rules::SnapToGrid(p.x - centre.x + united.left, grid.cx);
        const int top = rules::SnapToGrid(p.y - centre.y + united.top, grid.cy);
        anchor = Point(rules::SnapToGrid(p.x, grid.cx), rules::SnapToGrid(p.y, grid.cy));
        offset = Point(left - united.left, top - united.top);
    }
    Log("  by (" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")");
    Recorded(SessionModel::Edit::Insert);
    rules::Env env = Environment(false);
    env.batch = true;
    rules::PageEdit page(m_model.Page(), env);
    std::map<int, int> groups;
    for (SessionModel::Object copy : copies) {
        Rect r = rules::Bounds(copy);
        if (copies.size() == 1 && rules::IsLine(copy) && anchor) {
            r = Rect(anchor->x, anchor->y, anchor->x + r.Width(), anchor->y + r.Height());
            rules::MoveObject(copy, r, m_options);
            Point first;
            Point route;
            page.EndPoints(copy, &first, &route, nullptr, nullptr);
            r.OffsetRect(r.left - route.x, r.top - route.y);
        } else {
            r.OffsetRect(offset);
        }
        rules::MoveObject(copy, r, m_options);
        // The pasted groups take fresh ids.
        if (copy.group >= 0) {
            copy.group = groups.try_emplace(copy.group, ++m_model.groupCounter).first->second;
        }
        page.Add(copy, m_model.nextNumber);
    }
}

void UserSession::Undo() {
    const SessionModel::Selection now = SelectionNow();
    Press(Qt::Key_Z, Qt::ControlModifier);
    if (m_model.CanUndo()) {
        m_model.Undo(now);
        PageStoredAgain();
    }
}

void UserSession::Redo() {
    const SessionModel::Selection now = SelectionNow();
    Press(Qt::Key_Y, Qt::ControlModifier);
    if (m_model.CanRedo()) {
        m_model.Redo(now);
        PageStoredAgain();
    }
}

void UserSession::PageStoredAgain() {
    // The page put back from a record: its objects are copies that no drag has touched,
    // and its frame, updated, gives new frames its colour.
    for (SessionModel::Object& object : m_model.Page().objects) {
        rules::AsRestored(object);
    }
    if (m_model.Page().colour) {
        m_options.PageBKColor = *m_model.Page().colour;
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
    FrameAdded();
}

void UserSession::FrameAdded() {
    m_model.InsertAfterCurrent({NewFrame(0)});
    ResetBaseline();
}

SessionModel::Frame UserSession::NewFrame(int displayTime) {
    // A new frame: named "Frame" and the document's next number free on the page shown,
    // with the options' display time (or the one given), colour and transition, and no
    // objects.
    SessionModel::Frame frame;
    const SessionModel::Frame& shown = m_model.Page();
    QString name;
    do {
        name = QStringLiteral("Frame%1").arg(m_frameNumber++);
    } while ((shown.name && *shown.name == name) || shown.Find(name.toStdString()) >= 0);
    frame.name = name;
    frame.displayTime = displayTime > 0 ? displayTime : m_options.DisplayTimes;
    frame.colour = m_options.PageBKColor;
    frame.transition = m_options.PageEffect;
    return frame;
}

void UserSession::DuplicateFrame() {
    Menu(QLatin1Char('r'), QStringLiteral("u"));
    FrameDuplicated();
}

void UserSession::FrameDuplicated() {
    // The copy is the frame as it is: its name, display time, colour, transition and
    // objects.
    m_model.InsertAfterCurrent({m_model.Page()});
    ResetBaseline();
}

void UserSession::MoveFrame() {
    if (DisabledOnTheBackground(cmd::kMoveFrame, QStringLiteral("m"))) {
        return;
    }
    MoveCurrentFrame([this] { Menu(QLatin1Char('r'), QStringLiteral("m")); });
}

void UserSession::MoveCurrentFrame(const std::function<void()>& choose) {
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
    EXPECT_TRUE(WithDialog(answer, choose)) << "Move Frame asks for the place";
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
    if (DisabledOnTheBackground(cmd::kDeleteFrames, QStringLiteral("d")) ||
        m_model.frames.size() < 2) {
        return;
    }
    DeleteCurrentFrame([this] { Menu(QLatin1Char('r'), QStringLiteral("d")); });
}

void UserSession::DeleteCurrentFrame(const std::function<void()>& choose) {
    // The program warns before it deletes while the options say so (as the program comes);
    // the user goes on.
    EXPECT_EQ(
        WithDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("&Yes")); }, choose),
        m_options.ShowDeleteWarning != 0)
        << "the delete warning is shown as the options say";
    m_model.frames.erase(m_model.frames.begin() + m_model.current);
    // Without the Frame List the first frame becomes current, else the one that took the
    // deleted frame's place (the one before it when it was the last).
    m_model.current = m_bars[rules::Bar::FrameList]
                          ? std::min(m_model.current, int(m_model.frames.size()) - 1)
                          : 0;
    m_model.modified = true;
    ResetBaseline();
}

void UserSession::Background() {
    const bool byKey = Random(0, 1) == 0;
    Log(std::string(m_model.editingBackground ? "  back to the frame" : "  the background") +
        (byKey ? " by F4" : " by the menu"));
    if (byKey) {
        Press(Qt::Key_F4);
    } else {
        Menu(QLatin1Char('v'), QStringLiteral("c"));
    }
    BackgroundToggled();
}

void UserSession::BackgroundToggled() {
    // The current frame is shown anew, or the background in its place: nothing selected,
    // and a history of its own, so that neither page's edits are undone from the other.
    m_model.editingBackground = !m_model.editingBackground;
    ResetBaseline();
}

bool UserSession::DisabledOnTheBackground(unsigned id, const QString& keys) {
    if (!m_model.editingBackground) {
        return false;
    }
    Main()->Router().UpdateAll();
    Log("  Frame > " + keys.toStdString() + " (disabled on the background)");
    const bool enabled = Main()->Router().Query(id).enabled;
    EXPECT_FALSE(enabled) << "Frame > " << keys.toStdString()
                          << " is disabled while the background is edited";
    // Chosen when enabled, it would wait for its dialog.
    if (!enabled) {
        Menu(QLatin1Char('r'), keys);
    }
    return true;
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

void UserSession::Preview() {
    // Every frame is captured, then the animation plays from the first frame, nothing
    // selected; Esc stops it at once and shows again the frame that was current, at 1:1.
    // The frames change in nothing.
    const bool byKey = Random(0, 1) == 0;
    Log(byKey ? "  started by F5" : "  started from the Go menu");
    if (byKey) {
        Press(Qt::Key_F5);
    } else {
        Menu(QLatin1Char('g'), QStringLiteral("r"));
    }
    ASSERT_TRUE(Main()->IsPreviewPlaying()) << "the preview plays";
    EXPECT_EQ(Document()->GetCurrentIndex(), 0) << "the preview starts from the first frame";
    EXPECT_TRUE(Selected().empty()) << "nothing is selected while the preview plays";
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying()) << "Esc stops the preview";
    EXPECT_EQ(View()->GetZoom(), 100) << "the frame is shown at 1:1 after the preview";
    const int shown = m_model.current;
    m_model.Go(0);
    m_model.Go(shown);
    ResetBaseline();
}

Rect UserSession::PlacePicture(const QString& path) {
    Log("  " + QFileInfo(path).fileName().toStdString());
    // A click on the Image button asks for the picture once the click has finished and
    // places it without a drag: the new object's default box, centred on (10, 10), moved
    // onto the page and its corner put on the grid when the grid is shown.
    const platform::Size grid = GridSteps();
    const Rect box(rules::SnapToGrid(std::max(0, 10 - m_options.ObjSizeX / 2), grid.cx),
                   rules::SnapToGrid(std::max(0, 10 - m_options.ObjSizeY / 2), grid.cy), 0, 0);
    Tool(kToolImage);
    return box;
}

void UserSession::ImportGifFrames(const std::vector<GifImageShown>& images, QSize screen) {
    // The GIF's further images become frames after the current one, each timed as the file
    // says (a delay of 0 the options' display time) and holding its picture, opaque, at the
    // page's corner; the current frame stays current, shown as long as the file shows its
    // first image. The history starts afresh.
    const int current = m_model.current;
    for (size_t image = 1; image < images.size(); ++image) {
        SessionModel::Frame frame = NewFrame(images[image].delay);
        SessionModel::Object picture = rules::NewObject(
            "clsBitmapObj", m_options, Rect(0, 0, screen.width(), screen.height()));
        picture.picture = screen;
        picture.pixels = images[image].pixels;
        picture.properties[rules::kOpacity] = "100";
        picture.properties[rules::kTransparent] = std::to_string(images[image].transparent);
        rules::PageEdit page(frame, Environment(true));
        page.Add(picture, m_model.nextNumber);
        m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, frame);
        ++m_model.current;
    }
    m_model.current = current;
    // The frame, not the background while that is edited.
    m_model.frames[size_t(current)].displayTime =
        images[0].delay > 0 ? images[0].delay : m_options.DisplayTimes;
    m_model.ForgetHistory();
    // The page before the picture came is not the one the history started from: Undo all
    // the way back is not compared with the first page.
    m_model.ChangeOutsideHistory();
}

void UserSession::AddImportedPicture(const Rect& box, QSize size,
                                     const std::optional<QImage>& pixels, bool animated,
                                     platform::COLORREF transparent) {
    // An animated GIF's first picture goes where the file puts it (the files the session
    // makes put it at the screen's corner), opaque; another picture is the box dragged out at
    // the picture's size. A GIF's picture takes the transparent colour it holds its
    // see-through pixels in.
    const Rect at = animated
                        ? Rect(0, 0, size.width(), size.height())
                        : Rect(box.left, box.top, box.left + size.width(), box.top + size.height());
    SessionModel::Object picture = rules::NewObject("clsBitmapObj", m_options, at);
    picture.picture = size;
    picture.pixels = pixels;
    if (animated) {
        picture.properties[rules::kOpacity] = "100";
    }
    picture.properties[rules::kTransparent] = std::to_string(transparent);
    Recorded(SessionModel::Edit::Insert);
    rules::PageEdit page(m_model.Page(), Environment(true));
    page.Add(picture, m_model.nextNumber);
    Tool(kToolSelect);
}

void UserSession::InsertPicture(bool animated) {
    const QString& path = animated ? m_animatedGif : m_picture;
    m_prompts->ExpectPath(path);
    const Rect box = PlacePicture(path);
    if (!animated) {
        return AddImportedPicture(box, m_stripes.size(), m_stripes, false, platform::kColorNone);
    }
    // Three images of 16 by 12, each of one colour, shown 0.2, 0.3 and 0.4 s; without
    // see-through pixels, no picture has a transparent colour, and a colour of the
    // animation's transparent colour is a step of blue apart, so that it shows in the GIF.
    const auto animationKey = platform::COLORREF(m_options.TransColor);
    const platform::COLORREF transparent = platform::kColorNone;
    std::vector<GifImageShown> images;
    for (const auto& [delay, colour] :
         {std::pair{20, qRgb(250, 200, 0)}, std::pair{30, qRgb(0, 160, 80)},
          std::pair{40, qRgb(90, 0, 160)}}) {
        QImage pixels(16, 12, QImage::Format_RGB32);
        const bool kept = !platform::IsColorNone(animationKey) &&
                          (platform::ToQRgb(animationKey) | 0xFF000000u) == colour;
        pixels.fill(kept ? (colour & ~0xFFu) | (qBlue(colour) < 255 ? qBlue(colour) + 1 : 254)
                         : colour);
        images.push_back({delay, pixels, transparent});
    }
    ImportGifFrames(images, QSize(16, 12));
    AddImportedPicture(box, QSize(16, 12), images[0].pixels, true, transparent);
}

const std::vector<QImage>& UserSession::ClipShown(size_t clip) {
    if (m_clipsShown.empty()) {
        for (const testsupport::ViewerShows& shows : testsupport::ViewerFrames(m_clipPaths)) {
            std::vector<QImage> frames;
            for (const testsupport::ViewerFrame& frame : shows.frames) {
                frames.push_back(frame.picture);
            }
            m_clipsShown.push_back(std::move(frames));
        }
        m_clipsShown.resize(m_clips.size());
    }
    return m_clipsShown[clip];
}

void UserSession::TakeImportedTransColor(platform::COLORREF colour) {
    if (!m_transColorBeforeImport) {
        m_transColorBeforeImport = platform::COLORREF(m_options.TransColor);
    }
    m_options.TransColor = colour;
}

void UserSession::ImportAndExportGif() {
    AddFrame();
    const int first = m_model.current;
    const size_t which = size_t(Random(0, int(m_clips.size()) - 1));
    const bool yes = Random(0, 1) == 1;
    const testsupport::GiflibFile& clip = m_clips[which].file;
    const std::vector<QImage>& shown = ClipShown(which);
    ASSERT_EQ(shown.size(), clip.images.size())
        << "what the viewers show of " << m_clips[which].name;
    // The import asks once whether the animation takes the file's transparent colour: at its
    // first frame that shows see-through pixels of a colour other than the animation's.
    const std::optional<size_t> asking =
        clip.images.size() > 1
            ? clips::AskingFrame(clip, shown, platform::COLORREF(m_options.TransColor))
            : std::nullopt;
    m_prompts->ExpectPath(m_clipPaths[qsizetype(which)]);
    if (asking) {
        Log(yes ? "  Yes to the transparent colour" : "  No to the transparent colour");
        m_prompts->ExpectMessageBox(yes ? platform::IDYES : platform::IDNO);
    }
    const auto questions = [this] {
        return std::count_if(m_prompts->Prompts().begin(), m_prompts->Prompts().end(),
                             [](const testsupport::RecordedPrompt& prompt) {
                                 return prompt.kind ==
                                        testsupport::RecordedPrompt::Kind::MessageBox;
                             });
    };
    const auto questionsBefore = questions();
    const Rect box = PlacePicture(m_clipPaths[qsizetype(which)]);
    EXPECT_TRUE(m_prompts->AllAnswered() && questions() == questionsBefore + (asking ? 1 : 0))
        << "the transparent-colour question, asked once for another colour than the "
           "animation's";
    // Each picture takes the transparent colour it holds its see-through pixels in, with the
    // animation's colour as it stands when the picture is made; the first picture is made
    // once the import has asked.
    std::vector<GifImageShown> images;
    for (size_t i = 0; i < clip.images.size(); ++i) {
        if (asking == i && yes) {
            TakeImportedTransColor(clips::FileKey(clip, i));
        }
        images.push_back(
            {clip.images[i].delay, std::nullopt,
             clips::PictureTransparentColour(clip, i, clips::ShowsSeeThrough(shown[i]),
                                             platform::COLORREF(m_options.TransColor))});
    }
    images[0].transparent = clips::PictureTransparentColour(
        clip, 0, clips::ShowsSeeThrough(shown[0]), platform::COLORREF(m_options.TransColor));
    // A file of one picture is a picture of its screen, placed where the user put it.
    const QSize screen(clip.width, clip.height);
    if (clip.images.size() == 1) {
        AddImportedPicture(box, screen, std::nullopt, false, images[0].transparent);
        ASSERT_TRUE(Check("the picture"));
        return;
    }
    // Every frame shows the whole screen, so that each picture is the screen's size.
    ImportGifFrames(images, screen);
    AddImportedPicture(box, screen, images[0].pixels, true, images[0].transparent);
    ASSERT_TRUE(Check("the import"));

    const std::optional<testsupport::GiflibFile> exported =
        testsupport::ReadWithGiflib(ExportGif());
    ASSERT_TRUE(exported.has_value());
    const std::vector<QImage> saved = testsupport::ComposedFrames(*exported);
    ASSERT_GE(saved.size(), size_t(first) + shown.size());
    // Each of the clip's colours comes back as the exported frame's palette entry nearest it
    // (allowance::GifPaletteEntries), where the frame reaches.
    const int width = std::min(clip.width, m_options.PageSizeX);
    const int height = std::min(clip.height, m_options.PageSizeY);
    for (size_t i = 0; i < shown.size(); ++i) {
        const QImage& frame = saved[size_t(first) + i];
        std::optional<allowance::GifPaletteEntries> entries;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb want = shown[i].pixel(x, y);
                // Where the clip shows nothing, the animation shows its own background.
                if (qAlpha(want) != 0 && frame.pixel(x, y) != want) {
                    if (!entries) {
                        entries.emplace(frame, ExportedColourGroups(first + int(i)));
                    }
                    ASSERT_TRUE(entries->Shows(frame.pixel(x, y), want))
                        << "frame " << i + 1 << " of the clip shows " << std::hex
                        << (frame.pixel(x, y) & 0xFFFFFF) << " at " << std::dec << x << "," << y
                        << ", the clip " << std::hex << (want & 0xFFFFFF) << std::dec;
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
    NoteSaved();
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
        // An animation never saved is not dropped: nothing would be left to reopen.
        const int button = ExpectSaveQuestion(path, !path.isEmpty());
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
                NoteSaved();
            } else {
                // The file as it was last saved comes back.
                m_model.frames = m_saved;
                m_model.background = m_savedBackground;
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

int UserSession::ExpectSaveQuestion(QString& path, bool mayDrop) {
    // Closing an animation after an edit asks whether to save it: Cancel keeps it open, Yes
    // saves it first (asking for a name when it has none), No drops the changes.
    const int answer = Random(0, mayDrop ? 2 : 1);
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
    return button;
}

void UserSession::NoteSaved() {
    m_saved = m_model.frames;
    m_savedBackground = m_model.background;
    m_savedOptions = m_options;
}

void UserSession::FileNew() {
    // File > New, by its key or from the menu, closes the open animation first, then asks
    // for the new one's settings when the options say so; OK takes them as shown.
    QString path = Document()->GetPathName();
    const int button = m_model.modified ? ExpectSaveQuestion(path, true) : platform::IDNO;
    const bool byKey = Random(0, 1) == 0;
    Log(byKey ? "  Ctrl+N" : "  File > New");
    const bool asked = TakeNewAnimationSettingsDuring([this, byKey] {
        if (byKey) {
            Press(Qt::Key_N, Qt::ControlModifier);
        } else {
            Menu(QLatin1Char('f'), QStringLiteral("n"));
        }
    });
    EXPECT_TRUE(m_prompts->AllAnswered()) << "File > New after an edit asks to save";
    EXPECT_EQ(asked, button != platform::IDCANCEL && m_options.SkipStartDlg != 0)
        << "File > New asks for the new animation's settings as the options say";
    ASSERT_NE(Document(), nullptr);
    if (button == platform::IDCANCEL) {
        return;
    }
    EXPECT_TRUE(Document()->GetPathName().isEmpty()) << "the new animation has no file yet";
    if (button == platform::IDYES) {
        ASSERT_TRUE(QFile::exists(path));
        NoteSaved();
    }
    Main()->activateWindow();
    QApplication::processEvents();
    // A transparent colour taken from an imported GIF was the last animation's.
    if (m_transColorBeforeImport) {
        m_options.TransColor = *std::exchange(m_transColorBeforeImport, std::nullopt);
    }
    ModelOfNewAnimation();
    // Its frame window shows the toolbox as the option says.
    rules::AnimationOpened(m_bars);
    ResetBaseline();
}

QByteArray UserSession::ExportGif() {
    return ExportGifTo(NewPath("export", "gif"));
}

QByteArray UserSession::ExportGifTo(const QString& path) {
    m_prompts->ExpectPath(path);
    Menu(QLatin1Char('f'), QStringLiteral("g"));
    const QByteArray bytes = ReadBytes(path);
    if (!m_prompts->AllAnswered() || bytes.isEmpty()) {
        ADD_FAILURE() << "no GIF was written to " << path.toStdString();
        return bytes;
    }
    CheckExportedGif(bytes);
    return bytes;
}

void UserSession::CheckExportedGif(const QByteArray& bytes) {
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
    // Looping forever is a count of 0; a number of times, that count; 0 times, no looping
    // block at all.
    const int loops = m_options.RepeatType == 0   ? 0
                      : m_options.RepeatTimes > 0 ? m_options.RepeatTimes
                                                  : -1;
    EXPECT_EQ(giflib.value_or(testsupport::GiflibFile()).loopCount, loops)
        << "the looping block (-1: none)";
    if (giflib) {
        CompareExported(testsupport::ComposedFrames(*giflib));
    }
}

void UserSession::PreviewInBrowser() {
    // The animation is written as a GIF and a page that shows it, and the page is handed to
    // the web browser; the animation itself stays as it is.
    const testsupport::RecordingOpener browser;
    Menu(QLatin1Char('g'), QStringLiteral("w"));
    ASSERT_EQ(browser.Opened().size(), 1) << "Preview in Web Browser hands one page to the browser";
    const QString page = browser.Opened().front().toLocalFile();
    const QByteArray text = ReadBytes(page);
    ASSERT_FALSE(text.isEmpty()) << "the page handed to the browser: " << page.toStdString();
    const std::optional<QString> shown = PagePicture(text);
    ASSERT_TRUE(shown.has_value());
    const QString gif = QFileInfo(page).dir().filePath(*shown);
    const QByteArray bytes = ReadBytes(gif);
    ASSERT_FALSE(bytes.isEmpty()) << "the GIF the page shows: " << gif.toStdString();
    CheckExportedGif(bytes);
    // The user closes the browser; the files were the program's to show, not the user's.
    QFile::remove(page);
    QFile::remove(gif);
}

int UserSession::ExportedColourGroups(int frame) {
    // Only how many groups of colours the writer had to fit into its palette is taken from
    // the program's picture of the frame (allowance::GifPaletteEntries); every colour it
    // shows is checked against the model.
    const QImage picture = Document()->GetFrame(frame)->RenderExportPicture();
    return allowance::GifColourGroups(picture, TransparentColour());
}

std::optional<QRgb> UserSession::TransparentColour() const {
    const auto transparent = platform::COLORREF(m_options.TransColor);
    return platform::IsColorNone(transparent)
               ? std::nullopt
               : std::optional<QRgb>(platform::ToQRgb(transparent) & 0xFFFFFFu);
}

void UserSession::CompareExported(const std::vector<QImage>& shown) {
    if (shown.size() != m_model.frames.size()) {
        return; // the display times have told
    }
    // The model's places lie in flat areas of one colour, far from smoothed edges; the colour
    // shown there is the palette's entry nearest it (allowance::GifPaletteEntries).
    for (size_t i = 0; i < shown.size(); ++i) {
        const SessionModel::Frame& frame = m_model.frames[i];
        std::optional<allowance::GifPaletteEntries> entries;
        // The first difference of a frame is reported.
        for (const rules::KnownColour& known :
             rules::ColoursExported(frame, m_model.background, m_options)) {
            const QRgb pixel = shown[i].pixel(known.page.ToQPoint());
            if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (known.colour & 0xFFFFFF)) {
                continue;
            }
            if (!entries) {
                entries.emplace(shown[i], ExportedColourGroups(int(i)));
            }
            if (entries->Shows(pixel, known.colour)) {
                continue;
            }
            const SessionModel::Frame& page = known.behind ? m_model.background : frame;
            const std::string what = known.object < 0
                                         ? std::string("its background")
                                         : (known.behind ? "the background's object " : "object ") +
                                               std::to_string(known.object + 1) + " (" +
                                               page.objects[size_t(known.object)].kind + ")";
            ADD_FAILURE() << "the exported GIF's frame " << i + 1 << " shows " << std::hex
                          << (pixel & 0xFFFFFF) << (qAlpha(pixel) == 255 ? "" : " transparent")
                          << " at " << std::dec << known.page.x << "," << known.page.y << " for "
                          << what << ", the model has " << std::hex << (known.colour & 0xFFFFFF)
                          << std::dec;
            break;
        }
    }
}

void UserSession::AnimationProperties(const std::function<void()>& choose) {
    const bool repeat = Random(0, 1) == 1;
    const int times = Pick(std::vector<int>{0, 1, 3, 30000, 99999});
    const int display = Pick(std::vector<int>{0, 7, 25, 150, 99999});
    Log(repeat ? "  repeat " + std::to_string(times) + " times" : std::string("  repeat forever"));
    Log("  display time " + std::to_string(display));
    // The user clicks the looping's button, types into the boxes over what they show and
    // presses OK.
    std::optional<QSize> size;
    std::optional<platform::COLORREF> transparent;
    const auto typeInto = [](QWidget* box, int number) {
        auto* edit = box != nullptr ? box->findChild<QLineEdit*>() : nullptr;
        ASSERT_NE(edit, nullptr);
        TypeNumberOver(edit, number);
    };
    const auto answer = [&](QDialog* dialog) {
        QWidget* mode = FindControlById(dialog, repeat ? clsAnimProperties::kRepeat
                                                       : clsAnimProperties::kRepeatForever);
        ASSERT_NE(mode, nullptr);
        ClickMark(mode);
        if (repeat) {
            typeInto(FindControlById(dialog, clsAnimProperties::kRepeatTimes), times);
        }
        typeInto(FindControlById(dialog, clsAnimProperties::kDisplayTime), display);
        // Now and then the frame's size typed, or the GIF's transparent colour chosen.
        if (Random(0, 3) == 1) {
            const std::vector<int> sides = {160, 320, 480, 5, 2000};
            const int width = Pick(sides);
            size = QSize(width, Pick(sides));
            Log("  frame size " + std::to_string(size->width()) + " by " +
                std::to_string(size->height()));
            typeInto(FindControlById(dialog, clsAnimProperties::kWidth), size->width());
            typeInto(FindControlById(dialog, clsAnimProperties::kHeight), size->height());
        }
        if (Random(0, 3) == 1) {
            Log("  the GIF's transparent colour");
            transparent =
                ChooseInPicker(FindControlById(dialog, clsAnimProperties::kTransColor), true);
        }
        ClickButton(dialog, QStringLiteral("&OK"));
    };
    const auto fromFileMenu = [this] { Menu(QLatin1Char('f'), QStringLiteral("a")); };
    EXPECT_TRUE(
        WithDialog(answer, choose ? choose : fromFileMenu, clsAnimProperties::staticMetaObject))
        << "the Animation Properties dialog";
    QApplication::processEvents();
    // The counts the dialog takes: 0 to 30000 times, kept while the looping is forever, and
    // a display time of 1 to 30000 hundredths of a second. Every one of them is kept in the
    // file: a change is a change to save, though not one Undo takes back.
    const OrvexOptions before = m_options;
    m_options.RepeatType = repeat ? 1 : 0;
    if (repeat) {
        m_options.RepeatTimes = std::clamp(times, 0, 30000);
    }
    m_options.DisplayTimes = std::clamp(display, 1, 30000);
    // The frame is 10 to 1600 pixels each way.
    if (size) {
        m_options.PageSizeX = std::clamp(size->width(), 10, 1600);
        m_options.PageSizeY = std::clamp(size->height(), 10, 1600);
    }
    if (transparent) {
        m_options.TransColor = *transparent;
    }
    if (m_options.RepeatType != before.RepeatType || m_options.RepeatTimes != before.RepeatTimes ||
        m_options.DisplayTimes != before.DisplayTimes || m_options.PageSizeX != before.PageSizeX ||
        m_options.PageSizeY != before.PageSizeY || m_options.TransColor != before.TransColor) {
        m_model.ChangeOutsideHistory();
    }
    // A new size or transparent colour shows the current frame anew: nothing selected, and
    // its history started afresh.
    if (m_options.PageSize() != before.PageSize() || m_options.TransColor != before.TransColor) {
        ResetBaseline();
    }
}

void UserSession::ExportHtml() {
    // The page and its GIF go into a folder of their own, as a user puts a web page.
    const QString folder = NewPath("page", "folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = QDir(folder).filePath(QStringLiteral("animation.htm"));
    // Both dialogs propose names after the animation's file, "untitled" for the GIF of an
    // animation never saved.
    const QString document = Document()->GetPathName();
    const QString stem = QFileInfo(document).completeBaseName();
    const QString gifName = (document.isEmpty() ? QStringLiteral("untitled") : stem) + ".gif";
    const size_t promptsBefore = m_prompts->Prompts().size();
    m_prompts->ExpectPath(page);
    Menu(QLatin1Char('f'), QStringLiteral("h"));
    ASSERT_TRUE(m_prompts->AllAnswered()) << "Export to HTML File asks where";
    ASSERT_GT(m_prompts->Prompts().size(), promptsBefore);
    EXPECT_EQ(m_prompts->Prompts()[promptsBefore].fileName,
              document.isEmpty() ? QString() : stem + ".htm")
        << "the name the page's dialog proposes";
    const QByteArray text = ReadBytes(page);
    ASSERT_FALSE(text.isEmpty()) << "no page was written to " << page.toStdString();
    // Lines that end in CR LF; a white page; one picture, the GIF beside the page, at the
    // animation's size.
    EXPECT_TRUE(text.endsWith("</html>\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("\n"), text.count("\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE(text.contains("<body bgcolor= \"ffffff\">")) << text.toStdString();
    const std::optional<QString> shown = PagePicture(text);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, gifName) << "the GIF the page names";
    // The user saves the GIF under the name the page gives, beside it; its dialog proposes
    // that name.
    const size_t gifPrompt = m_prompts->Prompts().size();
    const QByteArray gif = ExportGifTo(QDir(folder).filePath(*shown));
    ASSERT_GT(m_prompts->Prompts().size(), gifPrompt);
    EXPECT_EQ(m_prompts->Prompts()[gifPrompt].fileName, document.isEmpty() ? QString() : gifName)
        << "the name the GIF's dialog proposes";
    const std::optional<testsupport::GiflibFile> read = testsupport::ReadWithGiflib(gif);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, m_options.PageSizeX) << "the GIF is as wide as the page shows it";
    EXPECT_EQ(read->height, m_options.PageSizeY) << "the GIF is as high as the page shows it";
}

std::optional<QString> UserSession::PagePicture(const QByteArray& text) {
    const QRegularExpression image(
        QStringLiteral("<img src=\"([^\"]*)\" width=(\\d+) height=(\\d+) border=0 >"));
    const QRegularExpressionMatch shown = image.match(QString::fromUtf8(text));
    if (!shown.hasMatch() || text.count("<img ") != 1) {
        ADD_FAILURE() << "the page shows one picture: " << text.toStdString();
        return std::nullopt;
    }
    EXPECT_EQ(shown.captured(2).toInt(), m_options.PageSizeX) << "the picture's width on the page";
    EXPECT_EQ(shown.captured(3).toInt(), m_options.PageSizeY) << "the picture's height on the page";
    return shown.captured(1);
}

void UserSession::Resize() {
    if (!SelectRandom() || Selected().size() != 1) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    const SessionModel::Object& object = m_model.Page().objects[size_t(selection.focus)];
    if (rules::IsThin(object.kind) || object.group >= 0) {
        return;
    }
    // The user drags the bottom-right handle where the view shows it: just outside the
    // corner of the object's box on the screen.
    const Rect box = rules::Bounds(object);
    const QPoint corner = ClientOf(box.BottomRight());
    const QPoint handle = corner + (View()->GetZoom() == 100 ? QPoint(2, 2) : QPoint(4, 4));
    const QPoint to = ClientOf(VisiblePoint());
    if (!StillReach().contains(handle) || (to - handle).manhattanLength() < 8) {
        return;
    }
    DragWithSelectTool(handle, to, selection);
}

void UserSession::Group(bool group) {
    if (group ? !SelectSeveral() : !SelectRandom()) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    const bool enabled = rules::GroupEnabled(group, page, selection);
    ObjectCommand(group ? cmd::kGroup : cmd::kUngroup,
                  group ? QStringLiteral("gg") : QStringLiteral("gu"), enabled);
    if (enabled) {
        Grouped(group, selection);
    }
}

void UserSession::Grouped(bool group, const rules::ViewSelection& selection) {
    Recorded(SessionModel::Edit::GroupUngroup);
    rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
    if (group) {
        rules::Group(after, selection, ++m_model.groupCounter);
        m_model.regroup.clear();
    } else {
        rules::Ungroup(after, selection);
        m_model.regroup = selection.listed;
    }
}

void UserSession::Regroup() {
    Tool(kToolSelect);
    // The step is taken with the selection the command finds; the freed objects then become
    // the selection, the first focused, and one group again.
    const SessionModel::Selection before = SelectionNow();
    const bool enabled = !m_model.regroup.empty();
    ObjectCommand(cmd::kRegroup, QStringLiteral("gr"), enabled);
    if (enabled) {
        Regrouped(before);
    }
}

void UserSession::Regrouped(const SessionModel::Selection& before) {
    const std::vector<int> members = std::exchange(m_model.regroup, {});
    m_model.Record(SessionModel::Edit::GroupUngroup, before);
    const rules::ViewSelection selection{members.front(), members};
    rules::PageEdit page(m_model.Page(), Environment(false));
    // The view refreshes its objects once it has selected them: the first, focused, is
    // updated while it is still free.
    page.Update(selection.focus);
    rules::Group(page, selection, ++m_model.groupCounter);
    const rules::ViewSelection now = OnPage();
    EXPECT_TRUE(now.focus == selection.focus && now.listed == selection.listed)
        << "Regroup selects the objects it groups, the first focused";
}

void UserSession::Arrange() {
    struct Command {
        unsigned id;
        const char* keys;
        rules::Arrange arrange;
    } static const kCommands[] = {
        {cmd::kAlignLeft, "al", rules::Arrange::AlignLeft},
        {cmd::kAlignRight, "ar", rules::Arrange::AlignRight},
        {cmd::kAlignTop, "at", rules::Arrange::AlignTop},
        {cmd::kAlignBottom, "ab", rules::Arrange::AlignBottom},
        {cmd::kAlignVertMiddle, "av", rules::Arrange::AlignVertMiddle},
        {cmd::kAlignHorzMiddle, "ah", rules::Arrange::AlignHorzMiddle},
        {cmd::kSpaceAcross, "ea", rules::Arrange::SpaceAcross},
        {cmd::kSpaceDown, "ed", rules::Arrange::SpaceDown},
        {cmd::kCenterVertical, "cv", rules::Arrange::CenterVertical},
        {cmd::kCenterHorizontal, "ch", rules::Arrange::CenterHorizontal},
        {cmd::kSameWidth, "mw", rules::Arrange::SameWidth},
        {cmd::kSameHeight, "mh", rules::Arrange::SameHeight},
        {cmd::kSameSize, "mb", rules::Arrange::SameSize},
    };
    const Command& command = kCommands[Random(0, int(std::size(kCommands)) - 1)];
    if (!SelectSeveral()) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    const SessionModel::Edit edit = command.arrange == rules::Arrange::SpaceAcross ||
                                            command.arrange == rules::Arrange::SpaceDown
                                        ? SessionModel::Edit::Spacing
                                        : SessionModel::Edit::Aligning;
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    const bool enabled = rules::ArrangeEnabled(command.arrange, page, selection);
    ObjectCommand(command.id, QString::fromLatin1(command.keys), enabled);
    if (enabled) {
        Recorded(edit);
        rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
        rules::ApplyArrange(command.arrange, after, selection);
    }
}

void UserSession::Rotate() {
    if (!SelectRandom()) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    const bool enabled = rules::RotateRightEnabled(page, selection);
    ObjectCommand(cmd::kRotateRight, QStringLiteral("rt"), enabled);
    if (enabled) {
        Recorded(SessionModel::Edit::Rotate);
        rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
        rules::RotateRight(after, selection);
    }
}

bool UserSession::SelectForTurning() {
    return Random(0, 2) == 0 ? SelectSeveral() : SelectRandom();
}

std::optional<UserSession::TurnPick> UserSession::PickForTurning(bool byBox) {
    if (!SelectForTurning()) {
        return std::nullopt;
    }
    const rules::ViewSelection selection = OnPage();
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    return TurnPick{selection, rules::RotationAvailable(page, selection, byBox)};
}

std::optional<UserSession::TurnPick> UserSession::TurnCommand(unsigned id, const QString& keys) {
    std::optional<TurnPick> pick = PickForTurning(false);
    if (pick) {
        ObjectCommand(id, keys, pick->enabled);
    }
    return pick;
}

void UserSession::FreeRotate() {
    const std::optional<TurnPick> pick = TurnCommand(cmd::kFreeRotate, QStringLiteral("rf"));
    if (pick) {
        FreeRotating(*pick);
    }
}

void UserSession::FreeRotating(const TurnPick& pick) {
    const rules::ViewSelection& selection = pick.selection;
    const bool enabled = pick.enabled;
    rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
    ASSERT_EQ(View()->IsFreeRotateMode(), enabled) << "Free Rotate turns free-rotate mode on";
    if (!enabled) {
        return;
    }
    Main()->Router().UpdateAll();
    EXPECT_EQ(Main()->Router().Query(cmd::kFreeRotate).check, platform::CommandUpdate::kChecked)
        << "Free Rotate is checked while the mode is on";
    // A corner's handle carried round to a point of the page, by way of the middle.
    const QRect reach = StillReach();
    const std::optional<Point> handle =
        rules::FreeRotateHandle(page, selection, ViewMapping(), Random(0, 3));
    const Point to = Point::FromQPoint(ClientOf(VisiblePoint()));
    if (handle && reach.contains(handle->ToQPoint()) && to != *handle) {
        const std::vector<Point> path = {*handle,
                                         Point((handle->x + to.x) / 2, (handle->y + to.y) / 2), to};
        const rules::FreeRotateDrag drag =
            rules::PressFreeRotate(page, selection, ViewMapping(), path);
        EXPECT_TRUE(drag.onHandle) << "the press is on a handle";
        Log("  a handle dragged round: " +
            (drag.turned
                 ? (drag.group ? "the group turned by " : "turned to ") + std::to_string(drag.angle)
                 : std::string("no turn")));
        Drag({path[0].ToQPoint(), path[1].ToQPoint(), path[2].ToQPoint()});
        if (drag.turned) {
            Recorded(SessionModel::Edit::Rotate);
            rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
            rules::ApplyFreeRotate(after, selection, drag);
        }
        EXPECT_TRUE(View()->IsFreeRotateMode()) << "the mode stays on after a handle's drag";
    }
    // The mode ends by a press off the handles, which changes nothing else, or by the menu.
    rules::PageEdit turned(m_model.Page(), Environment(selection.listed.empty()));
    const auto frame = rules::FreeRotateFrame(turned, selection);
    const QPoint middle = frame ? ClientOf(frame->first.CenterPoint()) : QPoint(-1, -1);
    if (Random(0, 1) == 0 && reach.contains(middle) &&
        !rules::PressFreeRotate(turned, selection, ViewMapping(), {Point::FromQPoint(middle)})
             .onHandle) {
        Log("  the mode ended by a press off the handles");
        Click(middle);
        const rules::ViewSelection now = OnPage();
        EXPECT_TRUE(now.focus == selection.focus && now.listed == selection.listed)
            << "the press that ends free-rotate mode leaves the selection as it was";
    } else {
        ObjectCommand(cmd::kFreeRotate, QStringLiteral("rf"),
                      rules::RotationAvailable(turned, selection, false));
    }
    EXPECT_FALSE(View()->IsFreeRotateMode()) << "free-rotate mode ended";
    Main()->Router().UpdateAll();
    EXPECT_EQ(Main()->Router().Query(cmd::kFreeRotate).check, platform::CommandUpdate::kUnchecked)
        << "Free Rotate is not checked once the mode is off";
}

void UserSession::Unrotate() {
    const std::optional<TurnPick> pick = TurnCommand(cmd::kUnrotate, QStringLiteral("rn"));
    if (pick && pick->enabled) {
        Unrotated(pick->selection);
    }
}

void UserSession::Unrotated(const rules::ViewSelection& selection) {
    // One step: the turn the command runs joins it.
    Recorded(SessionModel::Edit::Rotate);
    rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
    rules::TurnSelection(after, selection, 0.0, 0.0);
}

void UserSession::RotationBox() {
    const std::optional<TurnPick> pick = PickForTurning(true);
    if (!pick) {
        return;
    }
    const auto shownBox = [this]() -> clsNumberCombo* {
        clsNumberCombo* box = nullptr;
        for (clsNumberCombo* combo : Main()->findChildren<clsNumberCombo*>()) {
            box = combo->isVisible() ? combo : box;
        }
        return box;
    };
    BarNeeded(rules::Bar::LayoutToolbar);
    clsNumberCombo* box = shownBox();
    ASSERT_NE(box, nullptr) << "the Layout bar shows the rotation box";
    const rules::ViewSelection& selection = pick->selection;
    const bool enabled = pick->enabled;
    // The bar follows the selection at the next update of the commands.
    QTest::qWait(2 * platform::CommandRouter::kUpdateIntervalMs);
    ASSERT_EQ(box->isEnabled(), enabled)
        << "the rotation box is enabled for one object that turns or a group of one angle";
    if (!enabled) {
        Log("  the rotation box (disabled)");
        return;
    }
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    double angle = 0.0;
    double delta = 0.0;
    const int entry = Random(0, 3);
    if (entry == 3) {
        // An angle typed over the one shown, kept within a turn each way.
        const int whole = Random(-400, 400);
        const QString text =
            QString::number(whole) + (Random(0, 1) == 1 ? QStringLiteral(".5") : QString());
        Log("  typed " + text.toStdString());
        angle = std::clamp(std::strtof(text.toLatin1().constData(), nullptr),
                           -clsNumberCombo::kLimit, clsNumberCombo::kLimit);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        // The list's entries: 0 sets the angle, the others turn by theirs.
        Log("  picked " + box->itemText(entry).toStdString());
        const float value = box->itemData(entry).toFloat();
        (entry == 0 ? angle : delta) = value;
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_TRUE(box->view()->isVisible()) << "the Down key opens the list";
        box->view()->setCurrentIndex(box->model()->index(entry, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
    QApplication::processEvents();
    Recorded(SessionModel::Edit::Rotate);
    rules::PageEdit after(m_model.Page(), Environment(selection.listed.empty()));
    rules::TurnSelection(after, selection, angle, delta);
    BackToView();
}

clsLumenObj* UserSession::SelectPolyline() {
    const std::vector<SessionModel::Object>& objects = m_model.Page().objects;
    std::vector<int> found;
    for (size_t k = 0; k < objects.size(); ++k) {
        if (rules::IsPolyline(objects[k]) && !objects[k].vertices.empty()) {
            found.push_back(int(k));
        }
    }
    if (found.empty()) {
        return nullptr;
    }
    Tool(kToolSelect);
    const int place = Pick(found);
    const SessionModel::Object& object = objects[size_t(place)];
    // A vertex inside its rectangle (one on its right or bottom edge lies outside it); a
    // closed polyline with a fill is picked inside, in the middle of its box.
    const Rect box = object.rect.value_or(Rect());
    std::vector<Point> inside;
    for (const Point& p : rules::PageVertices(object)) {
        if (box.PtInRect(p)) {
            inside.push_back(p);
        }
    }
    const auto fill = platform::COLORREF(rules::IntField(object, rules::kFill));
    const bool filled = rules::IsClosed(object) && !platform::IsColorNone(fill) &&
                        fill != platform::COLORREF(m_options.TransColor);
    if (filled) {
        inside = {box.CenterPoint()};
    }
    if (inside.empty()) {
        return nullptr;
    }
    const QPoint at = ClientOf(Pick(inside));
    if (!Selected().empty()) {
        ClickEmpty();
    }
    if (!Viewport()->rect().contains(at)) {
        return nullptr;
    }
    Click(at);
    EndEditingOpenedByPress();
    clsLumenObj* polyline = Document()->GetCurrentPage()->GetObjects()[place];
    Log("  select " + KindOf(polyline) + " by a vertex -> " + Describe(SelectedKinds()));
    const std::vector<clsLumenObj*> selected = Selected();
    return selected.size() == 1 && selected.front() == polyline &&
                   View()->GetSelectionList().IsEmpty()
               ? polyline
               : nullptr;
}

std::optional<int> UserSession::SelectForPointCommands() {
    if ((Random(0, 3) == 0 || SelectPolyline() == nullptr) && !SelectForTurning()) {
        return std::nullopt;
    }
    const rules::ViewSelection selection = OnPage();
    const int place = selection.focus;
    return place >= 0 && selection.listed.empty() &&
                   rules::IsPolyline(m_model.Page().objects[size_t(place)])
               ? place
               : -1;
}

void UserSession::EditPoints() {
    const std::optional<int> picked = SelectForPointCommands();
    if (!picked) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    const int place = *picked;
    const bool enabled = place >= 0;
    ObjectCommand(cmd::kEditPoints, QStringLiteral("p"), enabled);
    if (enabled) {
        EditingPoints(selection, place);
    } else {
        EXPECT_FALSE(View()->IsPointEditMode()) << "a disabled Edit Polyline Points does nothing";
    }
}

void UserSession::EditingPoints(const rules::ViewSelection& selection, int place) {
    ASSERT_TRUE(View()->IsPointEditMode()) << "Edit Polyline Points shows editing points";
    Main()->Router().UpdateAll();
    EXPECT_EQ(Main()->Router().Query(cmd::kEditPoints).check, platform::CommandUpdate::kChecked)
        << "Edit Polyline Points is checked while the editing points are shown";
    // One of the gestures of point editing: a vertex dragged; a vertex pressed with Shift,
    // which deletes it when the polyline can spare it and is otherwise a vertex drag going
    // nowhere; or a press on a segment, away from its vertices, which puts a new vertex
    // there and drags it. A vertex dragged to a point of the page shown, or to beside a
    // vertex, where it is drawn to its neighbours' lines, merges with a neighbour or closes
    // the polyline.
    enum Gesture { kDragVertex, kShiftPress, kFromSegment };
    const auto gesture = Gesture(Random(0, 2));
    const SessionModel::Object polyline = m_model.Page().objects[size_t(place)];
    const std::vector<Point> vertices = rules::PageVertices(polyline);
    const rules::ViewMap mapping = ViewMapping();
    const QRect reach = StillReach();
    QPoint from;
    int segment = -1;
    if (gesture == kFromSegment && vertices.size() >= 2) {
        // A point at a fraction along a segment, on the screen.
        segment = Random(0, int(vertices.size()) - 2);
        const QPoint a = ClientOf(vertices[size_t(segment)]);
        const QPoint b = ClientOf(vertices[size_t(segment) + 1]);
        const int percent = Random(20, 80);
        from = a + QPoint((b.x() - a.x()) * percent / 100, (b.y() - a.y()) * percent / 100);
        if (!rules::ClearlyOnSegment(polyline, mapping, Point::FromQPoint(from), segment)) {
            segment = -1;
        }
    } else if (gesture != kFromSegment) {
        from = ClientOf(vertices[size_t(Random(0, int(vertices.size()) - 1))]);
    }
    QPoint to = from;
    if (gesture != kShiftPress) {
        to = ClientOf(VisiblePoint());
        if (Random(0, 1) == 0) {
            to = ClientOf(Pick(vertices)) + QPoint(Random(-6, 6), Random(-6, 6));
        }
    }
    const rules::VertexDrop drop =
        rules::DropVertex(polyline, mapping, Point::FromQPoint(from), Point::FromQPoint(to),
                          Rect(Point(), platform::Size::FromQSize(Viewport()->size())));
    const bool pressed =
        gesture == kFromSegment ? segment >= 0 && drop.segment == segment : drop.vertex >= 0;
    if (pressed && reach.contains(from) && reach.contains(to)) {
        const Qt::KeyboardModifiers modifiers =
            gesture == kShiftPress ? Qt::ShiftModifier : Qt::NoModifier;
        std::ostringstream out;
        if (gesture == kShiftPress && rules::CanDeleteVertex(polyline)) {
            out << "  vertex " << drop.vertex << " deleted with Shift at " << View()->GetZoom()
                << "%";
            Log(out.str());
            Click(from, modifiers);
            // One step, folding into a point edit before it on the same object; the editing
            // points stay.
            Recorded(SessionModel::Edit::EditPoints);
            rules::PageEdit(m_model.Page(), Environment(true)).DeleteVertex(place, drop.vertex);
            ASSERT_TRUE(View()->IsPointEditMode()) << "a vertex deleted keeps editing points";
        } else {
            if (gesture == kFromSegment) {
                out << "  vertex added on segment " << drop.segment;
            } else {
                out << "  vertex " << drop.vertex
                    << (gesture == kShiftPress ? " pressed with Shift (none to spare)" : "");
            }
            out << " dragged at " << View()->GetZoom() << "%";
            if (drop.dropped) {
                out << " to (" << drop.dropped->x << "," << drop.dropped->y << ")";
            } else {
                out << " back where it was: the editing points hidden";
            }
            Log(out.str());
            Drag({from, (from + to) / 2, to}, modifiers);
            if (!drop.dropped) {
                EXPECT_FALSE(View()->IsPointEditMode())
                    << "a press that moves no vertex ends editing";
                return;
            }
            // One step, folding into a point edit before it on the same object.
            Recorded(SessionModel::Edit::EditPoints);
            rules::PageEdit page(m_model.Page(), Environment(true));
            if (drop.segment >= 0) {
                page.InsertVertex(place, drop.segment, *drop.dropped);
            } else {
                page.MoveVertex(place, drop.vertex, *drop.dropped);
            }
        }
    }
    // The editing points hidden by the menu, or by a press on the page away from the
    // object's vertices and segments (beyond their tolerance at every zoom), which changes
    // nothing else.
    Rect away = m_model.Page().objects[size_t(place)].rect.value_or(Rect());
    away.InflateRect(12, 12);
    const Point off = VisiblePoint();
    if (Random(0, 1) == 0 && !away.PtInRect(off)) {
        Log("  editing points hidden by a press off the object");
        Click(ClientOf(off));
        const rules::ViewSelection now = OnPage();
        EXPECT_TRUE(now.focus == selection.focus && now.listed == selection.listed)
            << "the press that hides the editing points leaves the selection as it was";
    } else {
        ObjectCommand(cmd::kEditPoints, QStringLiteral("p"), true);
    }
    EXPECT_FALSE(View()->IsPointEditMode()) << "the editing points are hidden";
}

void UserSession::OpenClosePolyline() {
    const std::optional<int> picked = SelectForPointCommands();
    if (!picked) {
        return;
    }
    const int place = *picked;
    const bool enabled = place >= 0;
    if (enabled) {
        // Checked while the polyline is open.
        const bool closed = rules::IsClosed(m_model.Page().objects[size_t(place)]);
        Main()->Router().UpdateAll();
        EXPECT_EQ(Main()->Router().Query(cmd::kOpenClosePolyline).check,
                  closed ? platform::CommandUpdate::kUnchecked : platform::CommandUpdate::kChecked)
            << "Open/Close Polyline is checked while the polyline is open";
        Log(closed ? "  opened" : "  closed");
    }
    ObjectCommand(cmd::kOpenClosePolyline, QStringLiteral("l"), enabled);
    if (enabled) {
        PolylineOpenedOrClosed(place);
    }
}

void UserSession::PolylineOpenedOrClosed(int place) {
    if (m_model.Page().objects[size_t(place)].angle.value_or(0.0) != 0.0) {
        return;
    }
    // One step of editing points.
    Recorded(SessionModel::Edit::EditPoints);
    rules::PageEdit(m_model.Page(), Environment(true)).ToggleClosed(place);
}

void UserSession::DoubleClickObject() {
    if (!SelectRandom()) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    const int place = selection.focus;
    if (place < 0 || !selection.listed.empty() ||
        m_model.Page().objects[size_t(place)].group >= 0) {
        return;
    }
    const SessionModel::Object& object = m_model.Page().objects[size_t(place)];
    const QPoint at = ClientOf(rules::Bounds(object).CenterPoint());
    if (!Viewport()->rect().contains(at)) {
        return;
    }
    // The double-click's first press lands on the object selected: only where the model says
    // it changes nothing.
    SessionModel::Frame pressed = m_model.Page();
    rules::PageEdit press(pressed, Environment(true));
    const rules::DragOutcome outcome = rules::PressAndDrag(
        press, ViewMapping(), selection, Point::FromQPoint(at), Point::FromQPoint(at));
    if (outcome.editorOpens || outcome.recorded) {
        return;
    }
    if (object.kind == "clsBitmapObj" && !rules::IsRotatedShape(object, m_options) &&
        m_options.IsDoubleClickingEdit != 0) {
        Log("  double-click on the picture: the Image Editor, left with Cancel");
        EXPECT_TRUE(
            WithDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("Cancel")); },
                       [this, at] { DoubleClick(at); }))
            << "a double-click on a picture opens the Image Editor";
        BackToView();
        return;
    }
    // A text opens its editor where it is shown 9 pixels high or more.
    const int height = std::abs(object.font.lfHeight);
    const bool editable =
        object.kind == "clsTextObj" && height > 0 && View()->GetZoom() >= 9 * 100 / height;
    DoubleClick(at);
    QApplication::processEvents();
    clsInPlaceEdit& editor = View()->GetInPlaceEdit();
    ASSERT_EQ(editor.IsEditing(), editable)
        << "a double-click opens the text editor on a text large enough, on nothing else";
    if (!editable) {
        // The view shows the object's properties instead: the Property Sheet comes back
        // when the user hid it.
        Log("  double-click on " + object.kind + ": nothing opens, the Property Sheet shows");
        m_bars[rules::Bar::PropertySheet] = true;
        return;
    }
    // Return writes the words back, unchanged, as one step, and the text grows to them; Esc
    // leaves without a step.
    const bool keep = Random(0, 1) == 0;
    Log(std::string("  double-click on the text: its editor, ended by ") +
        (keep ? "Return" : "Esc"));
    QTest::keyClick(editor.GetControl(), keep ? Qt::Key_Return : Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(editor.IsEditing());
    if (keep) {
        Recorded(SessionModel::Edit::TextEdit);
        rules::PageEdit(m_model.Page(), Environment(true)).Update(place);
    }
}

void UserSession::EditText() {
    if (SelectKind("clsTextObj") == nullptr) {
        return;
    }
    const rules::ViewSelection selection = OnPage();
    const SessionModel::Object& text = m_model.Page().objects[size_t(selection.focus)];
    // Typing starts the editor with the character, on a text in no group shown large enough
    // to be edited (9 pixels or more); Return ends it.
    const int height = std::abs(text.font.lfHeight);
    const bool editable = text.group < 0 && selection.listed.empty() && height > 0 &&
                          View()->GetZoom() >= 9 * 100 / height;
    Press(Qt::Key_Q);
    ASSERT_EQ(View()->GetInPlaceEdit().IsEditing(), editable)
        << "typing on a selected text opens the editor when it is free and large enough";
    if (!editable) {
        Log("  the text is not edited in place (a group member, or too small at this zoom)");
        return;
    }
    QPlainTextEdit* control = View()->GetInPlaceEdit().GetControl();
    QTest::keyClicks(control, QStringLiteral("uill"));
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(View()->GetInPlaceEdit().IsEditing());
    // The words typed after the text's own, as one step; the text grows to them.
    Recorded(SessionModel::Edit::TextEdit);
    rules::PageEdit page(m_model.Page(), Environment(true));
    page.At(selection.focus).properties[rules::kText] += "quill";
    page.Update(selection.focus);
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
    const int place = OnPage().focus;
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
    const std::string field = rules::FieldOfRow(name);
    const SessionModel::Object& object = m_model.Page().objects[size_t(place)];
    const SessionModel::Selection selection = SelectionNow();
    // The row's new value, then the step the sheet records before it applies it, and the
    // object updated.
    std::function<void(rules::PageEdit&, int)> apply;
    if (name.find("Color") != std::string::npos) {
        Log("  " + name);
        const auto colour =
            ChooseColourInRow(at, true, platform::COLORREF(rules::IntField(object, field)));
        apply = [field, colour](rules::PageEdit& page, int k) {
            page.At(k).properties[field] = std::to_string(colour);
        };
    } else if (name == "Text") {
        // The words typed over the text shown.
        QString words = QStringLiteral("words %1").arg(Random(1, 99));
        if (words.toStdString() == object.Field(field)) {
            words += QLatin1Char('!');
        }
        Log("  Text " + words.toStdString());
        TypeIntoRow(at, words);
        apply = [field, words](rules::PageEdit& page, int k) {
            page.At(k).properties[field] = words.toStdString();
        };
    } else if (row.choice) {
        const std::optional<QVariant> chosen = ChooseInRow(at, rules::IntField(object, field));
        if (!chosen || chosen->toInt() == rules::IntField(object, field)) {
            BackToView();
            return;
        }
        apply = [field, value = chosen->toInt()](rules::PageEdit& page, int k) {
            page.At(k).properties[field] = std::to_string(value);
        };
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
        apply = [field, name, value](rules::PageEdit& page, int k) {
            if (field.empty()) {
                page.TypePosition(k, name, value);
            } else {
                page.At(k).properties[field] = std::to_string(value);
            }
        };
    }
    m_model.Record(SessionModel::Edit::Property, selection);
    rules::PageEdit page(m_model.Page(), Environment(true));
    apply(page, place);
    page.Update(place);
    BackToView();
}

void UserSession::FrameProperty() {
    Tool(kToolSelect);
    ClickEmpty();
    if (!Selected().empty()) {
        return;
    }
    EditFrameProperties();
}

void UserSession::FramePropertiesChosen(const std::function<void()>& choose) {
    choose();
    EXPECT_TRUE(Selected().empty()) << "Frame Properties leaves no object selected";
    // Shown, the frame's properties bring back the Property Sheet the user hid.
    m_bars[rules::Bar::PropertySheet] = true;
    EditFrameProperties();
}

void UserSession::EditFrameProperties() {
    ASSERT_NE(ShowPropertySheet(), nullptr);
    const SessionModel::Selection selection = SelectionNow();
    SessionModel::Frame changed = m_model.Page();
    switch (Random(0, 2)) {
    case 0: {
        const int at = SheetRow(QStringLiteral("Display Time (1/100th sec)"));
        if (m_model.editingBackground) {
            // The background is shown as long as each frame is: it has no time of its own.
            EXPECT_LT(at, 0) << "the background's display time is not shown";
            BackToView();
            return;
        }
        ASSERT_GE(at, 0) << "the frame's display time is shown";
        int value = Random(1, 400);
        value = value == changed.displayTime ? value + 1 : value;
        Log("  display time " + std::to_string(value));
        TypeIntoRow(at, QString::number(value));
        changed.displayTime = value;
        break;
    }
    case 1: {
        const int at = SheetRow(QStringLiteral("(Frame Name)"));
        ASSERT_GE(at, 0) << "the frame's name is shown";
        QString name = QStringLiteral("scene %1").arg(Random(1, 99));
        if (changed.name == name) {
            name += QLatin1Char('!');
        }
        Log("  name " + name.toStdString());
        TypeIntoRow(at, name);
        changed.name = name;
        break;
    }
    default: {
        const int at = SheetRow(QStringLiteral("Color"));
        ASSERT_GE(at, 0) << "the frame's colour is shown";
        changed.colour =
            ChooseColourInRow(at, false, changed.colour.value_or(platform::kColorNone));
        break;
    }
    }
    // One step of the sheet; the frame, updated, gives new frames its colour.
    m_model.Record(SessionModel::Edit::Property, selection);
    m_model.Page() = changed;
    if (changed.colour) {
        m_options.PageBKColor = *changed.colour;
    }
    BackToView();
    if (Random(0, 3) == 3) {
        // The user takes the change back at once.
        Log("  taken back with Undo");
        Undo();
    }
}

void UserSession::Nudge() {
    if (SelectRandom()) {
        NudgeSelection();
    }
}

void UserSession::SelectAll() {
    Tool(kToolSelect);
    // Every object the selection lacks joins it in the frame's order: the first becomes the
    // focused one when none is, and the focused one heads the list once another joins.
    rules::ViewSelection want = OnPage();
    for (int k = 0; k < int(m_model.Page().objects.size()); ++k) {
        if (k == want.focus ||
            std::find(want.listed.begin(), want.listed.end(), k) != want.listed.end()) {
            continue;
        }
        if (want.focus < 0) {
            want.focus = k;
        } else if (want.listed.empty()) {
            want.listed.push_back(want.focus);
        }
        want.listed.push_back(k);
    }
    // The only object of a page is selected on its own, as a click selects it.
    if (want.listed.size() == 1) {
        want.listed.clear();
    }
    Press(Qt::Key_A, Qt::ControlModifier);
    const rules::ViewSelection selected = OnPage();
    Log("  " + std::to_string(selected.listed.size()) + " objects listed");
    EXPECT_TRUE(selected.focus == want.focus && selected.listed == want.listed)
        << "Select All: focus " << selected.focus << " and " << selected.listed.size()
        << " listed, the model has focus " << want.focus << " and " << want.listed.size();
    if (want.focus >= 0 && Random(0, 1) == 0) {
        NudgeSelection();
    }
}

void UserSession::NudgeSelection() {
    static const int kKeys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    const int which = Random(0, 3);
    const int presses = Random(1, 3);
    // A press moves by a pixel of the page, or by the grid's step when the grid is shown.
    const platform::Size grid = GridSteps();
    const Point by = which == 0   ? Point(-grid.cx, 0)
                     : which == 1 ? Point(0, -grid.cy)
                     : which == 2 ? Point(grid.cx, 0)
                                  : Point(0, grid.cy);
    Log("  " + std::to_string(presses) + " times by (" + std::to_string(by.x) + "," +
        std::to_string(by.y) + ")");
    for (int i = 0; i < presses; ++i) {
        const rules::ViewSelection selection = OnPage();
        if (selection.focus < 0) {
            return;
        }
        const SessionModel::Frame before = m_model.Page();
        rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
        Rect u = rules::Bounds(page.At(selection.focus));
        for (int member : selection.listed) {
            u.UnionRect(u, rules::Bounds(page.At(member)));
        }
        Rect moved = u;
        moved.OffsetRect(by);
        Press(kKeys[which]);
        // A move that takes the selection further past the edge of the work area (the view's
        // 1600 pixels about the page's corner) is refused.
        const Rect work(-1600, -1600, 1600, 1600);
        if ((moved.left < work.left && moved.left < u.left) ||
            (moved.right >= work.right && moved.right > u.right) ||
            (moved.top < work.top && moved.top < u.top) ||
            (moved.bottom >= work.bottom && moved.bottom > u.bottom)) {
            continue;
        }
        if (selection.listed.empty()) {
            // The focused object alone, as a step of the keys.
            page.SetRect(selection.focus, moved);
            page.Update(selection.focus);
            RecordChange(SessionModel::Edit::NudgeOne, {selection.focus, 0}, before);
            continue;
        }
        // The listed objects, as a move of the mouse does it.
        for (int member : selection.listed) {
            Rect r = rules::Bounds(page.At(member));
            r.OffsetRect(by);
            page.SetRect(member, r);
        }
        page.ReattachLineLinks(selection.listed);
        page.InvalidateGroups(selection.listed);
        RecordChange(SessionModel::Edit::Drag, {selection.focus, int(selection.listed.size())},
                     before);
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
    const int place = OnPage().focus;
    Log(std::string("  ") + command.text + " from place " + std::to_string(place + 1));
    SubmenuItemWithoutKey(QLatin1Char('o'), QLatin1Char('o'), QString::fromLatin1(command.text));
    Recorded(SessionModel::Edit::ZOrder);
    m_model.ChangeOrder(place, command.order);
}

void UserSession::Transition() {
    if (DisabledOnTheBackground(cmd::kInsertFrameTransition, QStringLiteral("i"))) {
        return;
    }
    InsertTransition([this] { Menu(QLatin1Char('r'), QStringLiteral("i")); });
}

void UserSession::InsertTransition(const std::function<void()>& choose) {
    if (m_model.current == 0) {
        // The first frame takes no transition: the program says so.
        m_prompts->ExpectMessageBox(platform::IDOK);
        choose();
        EXPECT_TRUE(m_prompts->AllAnswered());
        return;
    }
    const char letter = "BCDSW"[Random(0, 4)];
    Log(std::string("  effect ") + letter);
    // The effect and speed the user sees chosen when pressing Insert.
    int effect = -1;
    int speed = -1;
    const auto answer = [letter, &effect, &speed](QDialog* dialog) {
        auto* effects = dialog->findChild<QComboBox*>(QStringLiteral("effectList"));
        auto* speeds = dialog->findChild<QSlider*>(QStringLiteral("speedSlider"));
        ASSERT_NE(effects, nullptr);
        ASSERT_NE(speeds, nullptr);
        effects->setFocus();
        QTest::keyClick(effects, letter);
        effect = effects->currentIndex();
        speed = speeds->value();
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Insert")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    };
    EXPECT_TRUE(WithDialog(answer, choose)) << "the transition dialog";
    QApplication::processEvents();
    ASSERT_TRUE(effect >= 0 && effect < 48 && speed >= 0 && speed < 5);
    // The frame keeps the transition; its steps become frames in front of it, shown 0.1 s
    // each, each one picture of the whole frame made while the transition plays: a step
    // a step, "Fade - Dissolve" two, the fades through black or white two less one. The
    // blinds (effects 1 and 2) take no picture of a step whose eight bands are each under a
    // row (a column) high: a small frame gets fewer.
    static const int kSteps[] = {5, 7, 10, 15, 20};
    const int n = kSteps[speed];
    int steps = effect == 33 ? 2 * n : effect == 34 || effect == 35 ? 2 * n - 1 : n;
    if (effect == 1 || effect == 2) {
        const int extent = effect == 1 ? m_options.PageSizeY : m_options.PageSizeX;
        steps = 0;
        for (int k = 1; k <= n; ++k) {
            steps += (extent * k / 8) / n >= 1 ? 1 : 0;
        }
    }
    Log("  effect " + std::to_string(effect) + " at speed " + std::to_string(speed) + ": " +
        std::to_string(steps) + " steps");
    m_model.Page().transition = effect;
    const int carrier = m_model.current;
    m_model.current = carrier - 1;
    for (int step = 0; step < steps; ++step) {
        SessionModel::Frame frame = NewFrame(10);
        SessionModel::Object picture = rules::NewObject(
            "clsBitmapObj", m_options, Rect(0, 0, m_options.PageSizeX, m_options.PageSizeY));
        picture.picture = QSize(m_options.PageSizeX, m_options.PageSizeY);
        picture.properties[rules::kOpacity] = "100";
        rules::PageEdit(frame, Environment(true)).Add(picture, m_model.nextNumber);
        m_model.frames.insert(m_model.frames.begin() + m_model.current + 1, frame);
        ++m_model.current;
    }
    m_model.modified = true;
    ResetBaseline();
}

void UserSession::EditImage() {
    if (SelectKind("clsBitmapObj") != nullptr) {
        EditPicture([this] { ObjectCommand(cmd::kEditImage, QStringLiteral("i"), true); });
    }
}

void UserSession::EditPicture(const std::function<void()>& choose) {
    // The picture's pixels as the page holds them.
    const int place = OnPage().focus;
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
    bool drawn = false;
    ErrandOutcome outcome;
    const std::optional<QRgb> transparent = TransparentColour();
    EXPECT_TRUE(WithDialog(
        [&](QDialog* dialog) {
            if (errand) {
                outcome = RunEditorErrand(
                    dialog, *errand, before, from, to, afterwards, transparent,
                    [this](int low, int high) { return Random(low, high); },
                    &UserSession::WithDialog);
            } else {
                DrawWithToolAndAccept(dialog, tool, from, to, then, &drawn);
            }
        },
        choose))
        << "Edit Image opens the Image Editor on the picture picked";
    if (!outcome.steps.empty()) {
        Log("  " + outcome.steps);
    }
    if (outcome.cancelled) {
        // Cancel leaves the picture as it was and makes no undo step.
        EXPECT_EQ(CheckErrandOutcome(outcome, before, pixels()), "") << ErrandName(*errand);
        BackToView();
        return;
    }
    // OK ends the editing as an undo step of its own: the picture takes the edited pixels,
    // keeps its box and is updated for their size.
    QSize size = before.size();
    // The pixels the model knew stay known where the effects' rules decide them all.
    std::optional<QImage> known;
    if (errand) {
        // What the user did decides the picture's size and pixels, or where they changed.
        EXPECT_EQ(CheckErrandOutcome(outcome, before, pixels()), "") << ErrandName(*errand);
        size = outcome.pixels ? outcome.pixels->size() : outcome.size.value_or(size);
        if (*errand == EditorErrand::Effects && m_model.Page().objects[size_t(place)].pixels) {
            known = outcome.pixels;
        }
        if (outcome.copiedPicture) {
            // The clipboard holds the area copied in the editor: a paste on the page makes
            // a picture of it.
            m_clipboard.clear();
            m_clipboardPicture = outcome.copiedSize;
        }
    } else if (!then.empty() && tool != clsPaintToolsBar::kAreaSelection) {
        // Undo leaves the picture's pixels as they were; Redo gives back what the drawing
        // did. (A selection dragged out changes no pixel in the editor.)
        EXPECT_EQ(pixels() != before, drawn && then.size() == 2)
            << (then.size() == 1 ? "Undo in the Image Editor"
                                 : "Undo and Redo in the Image Editor");
    }
    Recorded(SessionModel::Edit::EditImage);
    rules::PageEdit page(m_model.Page(), Environment(true));
    page.At(place).picture = size;
    page.At(place).pixels = known;
    page.SetRect(place, rules::Bounds(page.At(place)));
    page.Update(place);
    BackToView();
}
