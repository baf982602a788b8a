#include "UserSession.h"

#include "ImageEditorPen.h"
#include "ModelAllowances.h"
#include "ObjectRules.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/ProgramEnvironment.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/PropertySheetWindow.h"
#include "objects/AnchorFmt.h"
#include "objects/AnchorHolder.h"
#include "objects/AnchorItem.h"
#include "objects/BaseLineObj.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LineObj.h"
#include "objects/LumenDrawObj.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/AppPaths.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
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
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <optional>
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
    {SessionAction::Regroup, "regroup", 1},
    {SessionAction::Arrange, "arrange", 3},
    {SessionAction::Rotate, "rotate", 2},
    {SessionAction::FreeRotate, "free rotate", 2},
    {SessionAction::Unrotate, "unrotate", 1},
    {SessionAction::RotationBox, "rotation box", 2},
    {SessionAction::EditText, "edit text", 2},
    {SessionAction::EditPoints, "edit points", 2},
    {SessionAction::OpenClosePolyline, "open close polyline", 1},
    {SessionAction::DoubleClick, "double click", 1},
    {SessionAction::Property, "property", 4},
    {SessionAction::FrameProperty, "frame property", 2},
    {SessionAction::Order, "order", 2},
    {SessionAction::Nudge, "nudge", 3},
    {SessionAction::SelectAll, "select all", 1},
    {SessionAction::ContextMenu, "context menu", 3},
    {SessionAction::AddFrame, "add frame", 3},
    {SessionAction::DuplicateFrame, "duplicate frame", 2},
    {SessionAction::MoveFrame, "move frame", 1},
    {SessionAction::DeleteFrame, "delete frame", 2},
    {SessionAction::GoToFrame, "go to frame", 4},
    {SessionAction::Background, "background", 2},
    {SessionAction::FrameList, "frame list", 2},
    {SessionAction::Transition, "transition", 1},
    {SessionAction::InsertPicture, "insert picture", 2},
    {SessionAction::InsertAnimatedGif, "insert animated gif", 1},
    {SessionAction::ImportAndExportGif, "import and export gif", 1},
    {SessionAction::EditImage, "edit image", 2},
    {SessionAction::Save, "save", 1},
    {SessionAction::SaveAs, "save as", 1},
    {SessionAction::OpenWhileOpen, "open while open", 1},
    {SessionAction::CloseAndReopen, "close and reopen", 1},
    {SessionAction::ExportGif, "export gif", 1},
    {SessionAction::AnimationProperties, "animation properties", 1},
    {SessionAction::ExportHtml, "export html", 1},
    {SessionAction::Options, "options", 1},
    {SessionAction::Grid, "grid", 2},
    {SessionAction::FileNew, "file new", 1},
    {SessionAction::Bars, "bars", 2},
    {SessionAction::Preview, "preview", 1},
    {SessionAction::PreviewInBrowser, "preview in browser", 1},
    {SessionAction::Help, "help", 1},
    {SessionAction::Print, "print", 1},
    {SessionAction::Library, "library", 2},
};

} // namespace

std::string KindOf(const clsLumenObj* object) {
    return object->GetRuntimeClass().name;
}

std::string FirstDifference(const QByteArray& a, const QByteArray& b) {
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           " bytes, first differing at " + std::to_string(i);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

std::optional<SessionAction> ActionNamed(const std::string& name) {
    for (const ActionInfo& info : kActions) {
        if (name == info.name) {
            return info.action;
        }
    }
    return std::nullopt;
}

bool UserSession::RunSession(uint32_t seed, int steps, const std::set<SessionAction>& actions,
                             SessionStart start) {
    m_rng.seed(seed);
    m_actions = actions;
    std::vector<ActionInfo> chosen;
    int total = 0;
    for (const ActionInfo& info : kActions) {
        if (actions.count(info.action)) {
            chosen.push_back(info);
            total += info.weight;
        }
    }
    int taken = 0;
    const auto next = [&]() -> std::optional<SessionAction> {
        if (taken == steps || total == 0) {
            return std::nullopt;
        }
        ++taken;
        int roll = Random(1, total);
        for (const ActionInfo& info : chosen) {
            roll -= info.weight;
            if (roll <= 0) {
                return info.action;
            }
        }
        return chosen.front().action;
    };
    return TakeSteps("seed-" + std::to_string(seed), start, next);
}

bool UserSession::ReplaySession(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no kept session " << path.toStdString();
        return false;
    }
    // "start new" or "start sample", then a step a line: its name, a colon and the numbers
    // it chose; lines starting with # say what the session found.
    SessionStart start = SessionStart::NewAnimation;
    std::vector<std::pair<SessionAction, std::vector<int>>> kept;
    while (!file.atEnd()) {
        const std::string line = file.readLine().trimmed().toStdString();
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("start ", 0) == 0) {
            start = line == "start sample" ? SessionStart::Sample : SessionStart::NewAnimation;
            continue;
        }
        const size_t colon = line.find(':');
        const std::optional<SessionAction> action = ActionNamed(line.substr(0, colon));
        if (!action) {
            ADD_FAILURE() << "no step named " << line << " in " << path.toStdString();
            return false;
        }
        std::vector<int> numbers;
        std::istringstream in(colon == std::string::npos ? std::string() : line.substr(colon + 1));
        for (int n = 0; in >> n;) {
            numbers.push_back(n);
        }
        kept.emplace_back(*action, std::move(numbers));
    }
    m_actions = AllActions();
    size_t taken = 0;
    const auto next = [&]() -> std::optional<SessionAction> {
        if (taken == kept.size()) {
            return std::nullopt;
        }
        m_replay = kept[taken].second;
        m_replayNext = 0;
        return kept[taken++].first;
    };
    const bool clean = TakeSteps(QFileInfo(path).fileName().toStdString(), start, next);
    m_replay.reset();
    return clean;
}

bool UserSession::TakeSteps(const std::string& name, SessionStart start,
                            const std::function<std::optional<SessionAction>()>& next) {
    m_failuresBefore = FailuresSoFar();
    m_model = SessionModel{};
    m_saved.clear();
    m_clipboard.clear();
    m_clipboardPicture.reset();
    m_recordsSeen.clear();
    m_latestSeen = nullptr;
    m_steps.clear();
    m_kept.clear();
    m_kept.push_back(start == SessionStart::Sample ? "start sample" : "start new");
    m_pathCounter = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<testsupport::ScriptedPrompts>();
    QGuiApplication::clipboard()->clear();
    MakePictures();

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
        ModelFromDocument(start);
        LibrariesFromProgram();
        // The session's own settings: none kept from a session before it.
        EXPECT_EQ(OptionsEdited(m_options), OptionsEdited(OrvexOptions{}))
            << "the options the program starts with";
        Log("start: " + std::to_string(m_model.frames.size()) + " frames");
        if (!Main()->IsBirdsEyeBarVisible()) {
            Press(Qt::Key_F1, Qt::ShiftModifier);
        }
        // The bars as the program's first run shows them, the Frame List shown.
        m_bars = rules::BarsShown{};
        // The view keeps the current record and as many older ones as the option says.
        const clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
        m_model.undoLimit = globals.m_bMultiLevelUndo ? globals.m_nUndoLevels + 1 : 1;
        ResetBaseline();
        clean = Check("start");
        if (start == SessionStart::Sample) {
            NoteSaved();
        }
    }
    for (std::optional<SessionAction> action; clean && (action = next());) {
        // The numbers a step chooses are kept on its line from here on.
        m_kept.push_back(ActionName(*action) + std::string(":"));
        Log(ActionName(*action));
        if (QApplication::focusWidget() == nullptr) {
            // Back from a dialog, the user clicks into the window first.
            Log("  back to the view");
            BackToView();
        }
        m_inStep = true;
        Step(*action);
        m_inStep = false;
        clean = Check(ActionName(*action));
        if (Document() != nullptr && View() != nullptr) {
            Log("  frame " + std::to_string(m_model.current + 1) + "/" +
                std::to_string(m_model.frames.size()) + ", undo " +
                std::to_string(m_model.undo.size()) +
                (View()->GetInPlaceEdit().IsEditing() ? ", text editor open" : ""));
        }
    }
    KeepSteps(name, clean);
    if (!clean) {
        std::ostringstream out;
        out << "session " << name << " failed after " << m_steps.size() << " steps:\n";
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

void UserSession::KeepSteps(const std::string& name, bool clean) {
    // QUILLARET_SOAK_KEEP names a folder for the step lists of the sessions run, so that a
    // failed one can be kept under tests/e2e/sessions/kept and replayed as it was.
    const QString folder = qEnvironmentVariable("QUILLARET_SOAK_KEEP");
    if (folder.isEmpty()) {
        return;
    }
    const QString path = QDir(folder).filePath(QString::fromStdString(name) + ".steps");
    QFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    for (const std::string& line : m_kept) {
        file.write(QByteArray::fromStdString(line + "\n"));
    }
    if (!clean) {
        std::cout << "session " << name << " kept as " << path.toStdString() << std::endl;
    }
}

void UserSession::MakePictures() {
    // The pictures the user inserts, made in memory and written where the dialog finds them.
    m_picture = m_folder->filePath(QStringLiteral("stripes.png"));
    m_stripes = QImage(24, 18, QImage::Format_RGB32);
    for (int y = 0; y < m_stripes.height(); ++y) {
        for (int x = 0; x < m_stripes.width(); ++x) {
            m_stripes.setPixel(x, y, (x / 4) % 2 ? qRgb(220, 40, 40) : qRgb(30, 90, 200));
        }
    }
    m_stripes.save(m_picture, "PNG");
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

    m_clips = clips::SessionClips();
    for (const clips::Clip& clip : m_clips) {
        m_clipPaths << testsupport::WriteFile(m_folder->filePath(QString::fromStdString(clip.name)),
                                              testsupport::WriteWithGiflib(clip.file));
    }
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
    int n = 0;
    if (m_replay) {
        // A kept session gives the numbers its steps chose; a step that now chooses more
        // takes the lowest.
        n = m_replayNext < m_replay->size() ? (*m_replay)[m_replayNext++] : low;
        n = std::clamp(n, low, high);
    } else {
        n = std::uniform_int_distribution<int>(low, high)(m_rng);
    }
    if (m_inStep) {
        m_kept.back() += " " + std::to_string(n);
    }
    return n;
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
    case SessionAction::ImportAndExportGif:
        return ImportAndExportGif();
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
        ExportGif();
        return;
    case SessionAction::FrameProperty:
        return FrameProperty();
    case SessionAction::Order:
        return Order();
    case SessionAction::Nudge:
        return Nudge();
    case SessionAction::SelectAll:
        return SelectAll();
    case SessionAction::FreeRotate:
        return FreeRotate();
    case SessionAction::Unrotate:
        return Unrotate();
    case SessionAction::RotationBox:
        return RotationBox();
    case SessionAction::Regroup:
        return Regroup();
    case SessionAction::AnimationProperties:
        return AnimationProperties();
    case SessionAction::ExportHtml:
        return ExportHtml();
    case SessionAction::FrameList:
        return FrameList();
    case SessionAction::ContextMenu:
        return ContextMenu();
    case SessionAction::Background:
        return Background();
    case SessionAction::EditPoints:
        return EditPoints();
    case SessionAction::OpenClosePolyline:
        return OpenClosePolyline();
    case SessionAction::DoubleClick:
        return DoubleClickObject();
    case SessionAction::Options:
        return Options();
    case SessionAction::Grid:
        return Grid();
    case SessionAction::FileNew:
        return FileNew();
    case SessionAction::Bars:
        return Bars();
    case SessionAction::Preview:
        return Preview();
    case SessionAction::PreviewInBrowser:
        return PreviewInBrowser();
    case SessionAction::Help:
        return Help();
    case SessionAction::Print:
        return Print();
    case SessionAction::Library:
        return Library();
    default:
        ADD_FAILURE() << "no such step";
    }
}

namespace {

// The rectangle of the object before turning.
Rect UnturnedRect(clsLumenObj& object) {
    const clsObjRotTracker* tracker = object.GetTracker();
    return tracker && tracker->m_dAngle != 0.0 ? tracker->m_rectBounds : object.GetBoundRect(false);
}

double AngleOf(clsLumenObj& object) {
    const clsObjRotTracker* tracker = object.GetTracker();
    return tracker ? tracker->m_dAngle : 0.0;
}

// The value of a field of the object (as ObjectRules names them), as the object holds it.
std::string HeldField(clsLumenObj& object, const std::string& field) {
    const auto number = [](int64_t n) { return std::to_string(n); };
    if (field == rules::kName) {
        return object.m_name.toStdString();
    }
    if (field == rules::kFill) {
        return number(object.m_fillColor);
    }
    if (field == rules::kLine) {
        return number(object.m_lineColor);
    }
    if (field == rules::kDrawingStyle) {
        return number(object.m_drawingStyle);
    }
    if (field == rules::kLineStyle) {
        return number(object.m_lineStyle);
    }
    if (auto* drawn = dynamic_cast<clsLumenDrawObj*>(&object); drawn && field == rules::kWidth) {
        return number(drawn->m_lineWidth);
    }
    if (auto* text = dynamic_cast<clsTextObj*>(&object); text != nullptr) {
        if (field == rules::kTextColour) {
            return number(text->m_textColor);
        }
        if (field == rules::kText) {
            return text->m_text.toStdString();
        }
        if (field == rules::kAlignment) {
            return number(text->m_alignment);
        }
    }
    if (auto* line = dynamic_cast<clsBaseLineObj*>(&object); line != nullptr) {
        if (field == rules::kArrowhead) {
            return number(line->m_arrowhead);
        }
        if (field == rules::kArrowheadType) {
            return number(line->m_arrowheadType);
        }
        if (field == rules::kArrowheadHeight) {
            return number(line->m_arrowheadHeight);
        }
        if (field == rules::kArrowheadLength) {
            return number(line->m_arrowheadLength);
        }
    }
    if (auto* picture = dynamic_cast<clsBitmapObj*>(&object); picture != nullptr) {
        if (field == rules::kOpacity) {
            return number(picture->m_opacity);
        }
        if (field == rules::kTransparent) {
            return number(picture->m_transparent);
        }
        if (field == rules::kKeepAspect) {
            return number(picture->m_keepAspectRatio);
        }
        if (field == rules::kLayout) {
            return number(picture->m_layout);
        }
    }
    return "(no " + field + ")";
}

// Takes the program's value where the model's is unknown; else a difference is reported.
template <typename T, typename Show>
void CompareValue(std::optional<T>& model, const T& held, const std::string& what,
                  std::ostream& problems, Show show) {
    if (!model) {
        model = held;
    } else if (!(*model == held)) {
        problems << what << " " << show(held) << ", the model has " << show(*model) << "\n";
    }
}

// The model's objects of a frame, for the report of a difference.
std::string DescribePage(const SessionModel::Frame& frame) {
    std::ostringstream out;
    for (const SessionModel::Object& object : frame.objects) {
        out << "  " << object.kind << " \"" << object.Name() << "\" "
            << (object.bounds ? Describe(*object.bounds) : std::string("?"));
        if (object.angle.value_or(0.0) != 0.0) {
            out << " turned " << *object.angle;
        }
        if (object.group >= 0) {
            out << " in group " << object.group;
        }
        if (rules::IsLine(object)) {
            out << " corners " << object.corner << (object.swap ? " swapped" : "") << " ends \""
                << object.ends[0].target << "\"/" << object.ends[0].anchor << " \""
                << object.ends[1].target << "\"/" << object.ends[1].anchor;
        }
        out << "\n";
    }
    return out.str();
}

std::string Text(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

std::string Number(double n) {
    std::ostringstream out;
    out << n;
    return out.str();
}

} // namespace

std::string UserSession::PageShown() const {
    return m_model.editingBackground ? std::string("the background")
                                     : "frame " + std::to_string(m_model.current + 1);
}

void UserSession::CompareFrame(SessionModel::Frame& frame, const std::string& where, clsPage& held,
                               std::ostream& problems) {
    clsLumenViewObj* root = held.GetRootObject();
    CompareValue(frame.name, root->m_name, where + " name", problems, Text);
    CompareValue(frame.displayTime, root->m_displayTime, where + " display time", problems, Number);
    CompareValue(frame.colour, uint32_t(root->m_fillColor), where + " colour", problems, Number);
    CompareValue(frame.transition, held.GetTransitionEffect(), where + " transition", problems,
                 Number);

    clsOwnedObjArray& objects = held.GetObjects();
    SessionModel::Kinds kinds;
    for (int k = 0; k < objects.GetSize(); ++k) {
        ++kinds[KindOf(objects[k])];
    }
    if (kinds != frame.CountKinds()) {
        problems << where << " holds " << Describe(kinds) << ", the model has "
                 << Describe(frame.CountKinds()) << "\n";
        return;
    }
    // The model's groups against the program's: one group id of the program for each of
    // the model's, and the other way round.
    std::map<int, int> groups;
    std::map<int, int> groupsBack;
    for (int k = 0; k < objects.GetSize(); ++k) {
        SessionModel::Object& object = frame.objects[size_t(k)];
        clsLumenObj& shown = *objects[k];
        const std::string what =
            where + " object " + std::to_string(k + 1) + " (" + object.kind + ")";
        if (KindOf(&shown) != object.kind) {
            problems << what << " is a " << KindOf(&shown) << "\n";
            continue;
        }
        const bool first = object.takenFromProgram;
        object.takenFromProgram = false;
        const Rect unturned = UnturnedRect(shown);
        CompareValue(object.rect, unturned, what + " rectangle", problems,
                     [](const Rect& r) { return Describe(r); });
        CompareValue(object.bounds, shown.GetBoundRect(false), what + " position", problems,
                     [](const Rect& r) { return Describe(r); });
        const double heldAngle = AngleOf(shown);
        if (!object.angle || std::abs(*object.angle - heldAngle) <= allowance::kAngleDegrees) {
            object.angle = heldAngle;
        } else {
            problems << what << " angle " << Number(heldAngle) << ", the model has "
                     << Number(*object.angle) << "\n";
        }
        for (const std::string& field : rules::FieldsOf(object.kind)) {
            const std::string now = HeldField(shown, field);
            const auto value = object.properties.find(field);
            if (value == object.properties.end() && first) {
                object.properties[field] = now;
            } else if (value == object.properties.end() || now != value->second) {
                problems << what << " " << field << " " << Text(QString::fromStdString(now))
                         << ", the model has "
                         << (value == object.properties.end()
                                 ? std::string("none")
                                 : Text(QString::fromStdString(value->second)))
                         << "\n";
            }
        }
        if (first) {
            object.group = shown.m_groupId >= 0 ? shown.m_groupId : -1;
            if (const clsGroupInfo* record = shown.GetOwnGroupInfo()) {
                object.groupFrame = record->m_groupFrame;
            }
            if (clsAnchorHolder* holder = shown.GetAnchorHolder(0)) {
                for (int a = 0; a < holder->GetAnchorFmt().GetCount(); ++a) {
                    const clsAnchorItem& anchor = holder->GetAnchorFmt().GetAnchor(a);
                    object.linked += anchor.m_snappedIn + anchor.m_snappedOut;
                }
            }
            if (rules::IsPolyline(object)) {
                object.vertices = shown.GetPoints();
            }
            if (const clsObjRotTracker* tracker = shown.GetTracker()) {
                object.minimum = tracker->m_sizeMin;
            }
            shown.GetLogFont(&object.font, true);
            if (auto* picture = dynamic_cast<clsBitmapObj*>(&shown); picture != nullptr) {
                object.picture = picture->Picture().GetSize();
            }
            object.drawn = rules::TurnedOutline(object, m_options);
        }
        const int model = object.group;
        const int program = shown.m_groupId >= 0 ? shown.m_groupId : -1;
        const bool matches =
            (model < 0) == (program < 0) &&
            (model < 0 || (groups.try_emplace(model, program).first->second == program &&
                           groupsBack.try_emplace(program, model).first->second == model));
        if (!matches) {
            problems << what << " is in " << (program < 0 ? "no group" : "another group")
                     << ", the model has " << (model < 0 ? "none" : "another") << "\n";
        }
        const clsGroupInfo* record = shown.GetOwnGroupInfo();
        if (record == nullptr ? object.groupFrame.has_value()
                              : !object.groupFrame || *object.groupFrame != record->m_groupFrame) {
            problems << what << " carries "
                     << (record ? "its group's frame " + Describe(record->m_groupFrame)
                                : std::string("no group frame"))
                     << ", the model has "
                     << (object.groupFrame ? Describe(*object.groupFrame) : std::string("none"))
                     << "\n";
        }
        if (rules::IsPolyline(object) && shown.GetPoints() != object.vertices) {
            const auto list = [](const std::vector<Point>& points) {
                std::string text;
                for (const Point& p : points) {
                    text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
                }
                return text;
            };
            problems << what << " vertices" << list(shown.GetPoints()) << ", the model has"
                     << list(object.vertices) << "\n";
        }
        if (auto* picture = dynamic_cast<clsBitmapObj*>(&shown);
            picture != nullptr && picture->Picture().GetSize() != object.picture) {
            problems << what << " picture is " << picture->Picture().GetSize().width() << " x "
                     << picture->Picture().GetSize().height() << ", the model has "
                     << object.picture.width() << " x " << object.picture.height() << "\n";
        }
        if (auto* line = dynamic_cast<clsLineObj*>(&shown); line != nullptr) {
            CompareLineLink(*line, object, first, what, problems);
        }
        CompareHeld(shown, object, what, problems);
    }
}

void UserSession::CompareHeld(clsLumenObj& shown, const SessionModel::Object& object,
                              const std::string& what, std::ostream& problems) {
    if (object.kind == "clsTextObj") {
        platform::LogFont font;
        shown.GetLogFont(&font, true);
        if (!(font == object.font)) {
            const auto describe = [](const platform::LogFont& f) {
                return Text(f.FaceName()) + " " + std::to_string(f.lfHeight) + " weight " +
                       std::to_string(f.lfWeight) + (f.lfItalic ? " italic" : "") +
                       (f.lfUnderline ? " underlined" : "");
            };
            problems << what << " font " << describe(font) << ", the model has "
                     << describe(object.font) << "\n";
        }
    }
    int linked = 0;
    if (clsAnchorHolder* holder = shown.GetAnchorHolder(0)) {
        for (int a = 0; a < holder->GetAnchorFmt().GetCount(); ++a) {
            const clsAnchorItem& anchor = holder->GetAnchorFmt().GetAnchor(a);
            linked += anchor.m_snappedIn + anchor.m_snappedOut;
        }
    }
    if (linked != object.linked) {
        problems << what << " holds " << linked << " line ends, the model has " << object.linked
                 << "\n";
    }
    auto* picture = dynamic_cast<clsBitmapObj*>(&shown);
    if (picture == nullptr || !object.pixels) {
        return;
    }
    QSize size;
    const QImage pixels = picture->Picture().SelectIntoDC(&size);
    // A picture of another size is reported with the object's values.
    if (pixels.size() != object.pixels->size()) {
        return;
    }
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != object.pixels->pixel(x, y)) {
                problems << what << " picture shows " << std::hex << pixels.pixel(x, y) << " at "
                         << std::dec << x << "," << y << ", the model has " << std::hex
                         << object.pixels->pixel(x, y) << std::dec << "\n";
                return;
            }
        }
    }
}

void UserSession::CompareLineLink(clsLineObj& line, SessionModel::Object& object, bool first,
                                  const std::string& what, std::ostream& problems) {
    const clsLineEndLink& link = line.m_link;
    SessionModel::LineEnd ends[2];
    for (int e = 0; e < 2; ++e) {
        ends[e] = {link.m_ends[e].target.toStdString(), link.m_ends[e].anchorId};
    }
    if (first) {
        object.corner = link.m_cornerCode;
        object.swap = link.m_swap;
        object.ends[0] = ends[0];
        object.ends[1] = ends[1];
    }
    if (link.m_cornerCode != object.corner || link.m_swap != object.swap) {
        problems << what << " joins corners " << link.m_cornerCode
                 << (link.m_swap ? " swapped" : "") << ", the model has " << object.corner
                 << (object.swap ? " swapped" : "") << "\n";
    }
    for (int e = 0; e < 2; ++e) {
        if (!(ends[e] == object.ends[e])) {
            problems << what << " end " << e + 1 << " is caught by \"" << ends[e].target
                     << "\" anchor " << ends[e].anchor << ", the model has \""
                     << object.ends[e].target << "\" anchor " << object.ends[e].anchor << "\n";
        }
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
            CompareFrame(m_model.frames[size_t(i)], "frame " + std::to_string(i + 1),
                         *document->GetFrame(i), problems);
        }
    }
    CompareFrame(m_model.background, "the background", document->Background(), problems);
    Main()->Router().UpdateAll();
    if ((Main()->Router().Query(cmd::kBackground).check != 0) != m_model.editingBackground) {
        problems << (m_model.editingBackground ? "the background is not being edited\n"
                                               : "the background is being edited\n");
    }
    if (document->GetCurrentIndex() != m_model.current) {
        problems << "frame " << document->GetCurrentIndex() + 1 << " is current, the model has "
                 << m_model.current + 1 << "\n";
    }
    if ((Main()->Router().Query(cmd::kGrid).check != 0) != m_model.gridOn ||
        View()->IsGridOn() != m_model.gridOn) {
        problems << (m_model.gridOn ? "the grid is hidden\n" : "the grid is shown\n");
    }
    if (document->IsModified() != m_model.modified) {
        problems << (m_model.modified ? "the animation has changes but does not say so\n"
                                      : "the animation says it has changes, the model has none\n");
    }
    const OrvexOptions& held = ProgramEnvironment::Get().Options();
    if (held.RepeatType != m_options.RepeatType || held.RepeatTimes != m_options.RepeatTimes ||
        held.DisplayTimes != m_options.DisplayTimes) {
        problems << "the animation repeats " << (held.RepeatType == 0 ? "forever" : "a count")
                 << " (" << held.RepeatTimes << " times), new frames show " << held.DisplayTimes
                 << ", the model has " << (m_options.RepeatType == 0 ? "forever" : "a count")
                 << " (" << m_options.RepeatTimes << " times), " << m_options.DisplayTimes << "\n";
    }
    if (View()->GetInPlaceEdit().IsEditing()) {
        problems << "the text editor is still open\n";
    }
    if (View()->IsPointEditMode()) {
        problems << "editing points are still shown\n";
    }
    if (View()->IsFreeRotateMode()) {
        problems << "free-rotate mode is still on\n";
    }
    CompareLatestRecord(problems);
    CompareDrawn(problems);
    CompareBars(problems);
    CompareLibraries(problems);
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
                      << (focus ? focus->metaObject()->className() : "nothing")
                      << "; the model's frame, front first:\n"
                      << DescribePage(m_model.Page()) << ")";
        return false;
    }
    return true;
}

void UserSession::CompareDrawn(std::ostream& problems) {
    // What the view shows in the middle of each box, ellipse and one-coloured picture whose
    // colour the model knows there, where no object in front reaches (with its handles and
    // smoothed edges) and no mark of the grid, on the page and in the view. The view is laid out
    // first: a bar just shown or hidden moves the page it centres.
    QApplication::processEvents();
    const SessionModel::Frame& page = m_model.Page();
    const rules::ViewMap view = ViewMapping();
    const QRect shownPart = Viewport()->rect().adjusted(2, 2, -2, -2);
    // The selection's handles are drawn over every object, along the edges of each selected
    // object's rectangle (its group's frame for the member carrying it).
    std::vector<Rect> handled;
    const rules::ViewSelection selection = OnPage();
    std::vector<int> selected = selection.listed;
    if (selected.empty() && selection.focus >= 0) {
        selected.push_back(selection.focus);
    }
    for (int place : selected) {
        const SessionModel::Object& object = page.objects[size_t(place)];
        handled.push_back(view.ToClient(object.groupFrame.value_or(rules::Bounds(object))));
    }
    const auto nearHandles = [&handled](QPoint at) {
        return std::any_of(handled.begin(), handled.end(), [at](Rect r) {
            r.NormalizeRect();
            Rect inner = r;
            r.InflateRect(allowance::kDrawnReach, allowance::kDrawnReach);
            inner.DeflateRect(allowance::kHandlesInside, allowance::kHandlesInside);
            return r.PtInRect(Point::FromQPoint(at)) && !inner.PtInRect(Point::FromQPoint(at));
        });
    };
    QImage shown;
    for (const rules::KnownColour& known : rules::MiddlesShown(page, m_options, view)) {
        const QPoint at = view.toClient(known.page).ToQPoint();
        if (!shownPart.contains(at) || nearHandles(at) || rules::UnderGridMark(known.page, view)) {
            continue;
        }
        if (shown.isNull()) {
            shown = Screen();
        }
        const QRgb drawn = shown.pixel(at);
        if ((drawn & 0xFFFFFF) != (known.colour & 0xFFFFFF)) {
            problems << PageShown() << " object " << known.object + 1 << " ("
                     << page.objects[size_t(known.object)].kind << ") shows " << std::hex
                     << (drawn & 0xFFFFFF) << " in its middle, the model draws "
                     << (known.colour & 0xFFFFFF) << std::dec << "\n";
        }
    }
}

void UserSession::CompareLatestRecord(std::ostream& problems) {
    // The record the next Undo brings back: of the kind of edit the model has, and one the
    // program took afresh exactly when the model took a record of its own.
    const clsUndoSnapshot* record = View()->GetUndoRecord();
    std::erase_if(m_recordsSeen, [this](const auto& seen) {
        return std::none_of(
            m_model.undo.begin(), m_model.undo.end(),
            [&seen](const SessionModel::Step& r) { return r.serial == seen.first; });
    });
    if (record != nullptr && !m_model.undo.empty()) {
        const SessionModel::Step& latest = m_model.undo.back();
        if (record->GetActionCode() != unsigned(latest.edit)) {
            problems << "the latest undo step is of kind " << record->GetActionCode()
                     << ", the model has " << unsigned(latest.edit) << "\n";
        }
        const auto seen = m_recordsSeen.find(latest.serial);
        if (seen != m_recordsSeen.end() && seen->second != record) {
            problems << "the program took an undo step of its own, the model folds the edit "
                        "into the step before\n";
        } else if (seen == m_recordsSeen.end() && record == m_latestSeen) {
            problems << "the program took no undo step of its own, the model has one\n";
        }
        m_recordsSeen[latest.serial] = record;
    }
    m_latestSeen = record;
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

void UserSession::SubmenuItemWithoutKey(QChar menuKey, QChar submenuKey, const QString& text) {
    Main()->Router().UpdateAll();
    ChooseMenuItem(menuKey, QString(submenuKey));
    auto* submenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(submenu, nullptr);
    QAction* item = nullptr;
    for (QAction* action : submenu->actions()) {
        item = !item && action->text().startsWith(text) ? action : item;
    }
    ASSERT_NE(item, nullptr) << text.toStdString();
    submenu->setActiveAction(item);
    QTest::keyClick(submenu, Qt::Key_Return);
    QApplication::processEvents();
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
    BarNeeded(rules::Bar::Toolbox);
    ChooseTool(tool);
    QApplication::processEvents();
}

int UserSession::PagePixelsPerScreenPixel() {
    return View()->GetZoom() < 100 ? 100 / View()->GetZoom() : 1;
}

Point UserSession::PageOf(QPoint client) {
    return View()->ClientToDoc(Point::FromQPoint(client));
}

Point UserSession::VisiblePoint() {
    const Rect r = VisibleRect(0);
    const int step = PagePixelsPerScreenPixel();
    const auto on = [step](int n, int high) {
        const int up = (n + step - 1) / step * step;
        return up <= high ? up : n / step * step;
    };
    return Point(on(Random(r.left, r.right), r.right), on(Random(r.top, r.bottom), r.bottom));
}

Rect UserSession::VisibleRect(int minSide) {
    // The part of the page the viewport shows, less a margin for the handles.
    // The view scrolls by itself while the mouse is held within 30 pixels of its edges:
    // the points stay clear of that band, so that the page stands still under a drag. While
    // the grid is shown a drag's corner goes onto it, up to half a step further out, and the
    // next segment of a polyline starts from there: the band is wider by that much on the
    // screen, as far as the viewport leaves room.
    const QRect viewport = Viewport()->rect();
    const platform::Size grid = GridSteps();
    const int zoom = View()->GetZoom();
    const auto band = [zoom](int step, int side) {
        const int snap = step > 1 ? (step / 2 + 1) * zoom / 100 + 1 : 0;
        return 32 + std::clamp(snap, 0, std::max(0, (side - 64 - 120) / 2));
    };
    const int bx = band(grid.cx, viewport.width());
    const int by = band(grid.cy, viewport.height());
    const QRect client = viewport.adjusted(bx, by, -bx, -by);
    const Point a = View()->ClientToDoc(Point(client.left(), client.top()));
    const Point b = View()->ClientToDoc(Point(client.right(), client.bottom()));
    Rect shown(std::max(a.x, 4), std::max(a.y, 4), std::min(b.x, m_options.PageSizeX - 4),
               std::min(b.y, m_options.PageSizeY - 4));
    // A frame narrower than its margins, or shown only beyond the band, leaves one line.
    shown.right = std::max(shown.right, shown.left);
    shown.bottom = std::max(shown.bottom, shown.top);
    if (minSide == 0) {
        return shown;
    }
    const int side = std::min({minSide, shown.Width(), shown.Height()});
    const int w = Random(side, std::max(side, std::min(shown.Width(), 120)));
    const int h = Random(side, std::max(side, std::min(shown.Height(), 90)));
    const int left = Random(shown.left, std::max(shown.left, shown.right - w));
    const int top = Random(shown.top, std::max(shown.top, shown.bottom - h));
    // Corners a pointer can be put on at the zoom.
    const int step = PagePixelsPerScreenPixel();
    const auto down = [step](int n) { return n / step * step; };
    return Rect(down(left + step - 1), down(top + step - 1), down(left + w), down(top + h));
}

QRect UserSession::StillReach() {
    return Viewport()->rect().adjusted(32, 32, -32, -32);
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
    // Return or a click elsewhere keeps the text, as one undo step even when unchanged, and
    // gives each selected group a frame about its selected members again; Esc drops the
    // editing without one.
    const rules::ViewSelection selection = OnPage();
    const int edited = Document()->GetCurrentPage()->GetObjects().Find(editor.GetObject());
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
        // The text is written back unchanged and updated in full: a member of a group does
        // not grow to its words, a turned one takes the box of its outline turned afresh.
        Recorded(SessionModel::Edit::TextEdit);
        rules::PageEdit page(m_model.Page(), Environment(selection.listed.empty()));
        page.Update(edited);
        page.InvalidateGroups(selection.listed);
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

std::vector<int> UserSession::SelectedPlaces() {
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    std::vector<int> places;
    for (clsLumenObj* object : Selected()) {
        places.push_back(objects.Find(object));
    }
    std::sort(places.begin(), places.end());
    return places;
}

SessionModel::Kinds UserSession::SelectedKinds() {
    SessionModel::Kinds kinds;
    for (clsLumenObj* object : Selected()) {
        ++kinds[KindOf(object)];
    }
    return kinds;
}

void UserSession::ClickEmpty() {
    // The grey beyond the page where the view shows it, clear of the handles at the page's
    // edges: below it, above it, at its right. An object reaching past the edge may take
    // the click; the user then clicks at the next place.
    const QPoint first = ClientOf(Point(0, 0));
    const QPoint last = ClientOf(Point(m_options.PageSizeX, m_options.PageSizeY));
    const int margin = 10;
    // Clear of the band along the view's edges, where a press held on an object that takes
    // it would scroll the view and the object with it.
    ClickUntilNothingSelected(
        {
            last + QPoint(margin, margin),
            QPoint(first.x() + margin, last.y() + margin),
            QPoint(first.x() + margin, first.y() - margin),
            QPoint(last.x() + margin, first.y() + margin),
        },
        StillReach());
}

void UserSession::ClickUntilNothingSelected(std::initializer_list<QPoint> places,
                                            const QRect& reach) {
    bool clicked = false;
    for (const QPoint& at : places) {
        if (reach.contains(at) && (!clicked || !Selected().empty())) {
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
    // A file keeps no transition of its frames: each takes the one the options give new
    // frames. Its objects are read as they were stored.
    ModelOfNewView();
    // The file's looping, display time of new frames, frame size and transparent colour
    // become the options.
    m_options.RepeatType = m_savedOptions.RepeatType;
    m_options.RepeatTimes = m_savedOptions.RepeatTimes;
    m_options.DisplayTimes = m_savedOptions.DisplayTimes;
    m_options.PageSizeX = m_savedOptions.PageSizeX;
    m_options.PageSizeY = m_savedOptions.PageSizeY;
    m_options.TransColor = m_savedOptions.TransColor;
    m_transColorBeforeImport.reset();
    // Its frame window shows the toolbox as the option says.
    rules::AnimationOpened(m_bars);
    for (SessionModel::Frame& frame : m_model.frames) {
        frame.transition = m_options.PageEffect;
        for (SessionModel::Object& object : frame.objects) {
            rules::AsRead(object);
        }
    }
    for (SessionModel::Object& object : m_model.background.objects) {
        rules::AsRead(object);
    }
}

void UserSession::ModelOfNewView() {
    // An animation shown afresh has a view of its own, which numbers names and groups afresh
    // and shows the grid as the options say. It shows its first frame, not the background,
    // whatever the animation before it showed; its background frame, shown and edited as a
    // page while the user edits it, takes the options' transition, as a frame does.
    m_model.NewView();
    m_frameNumber = 1;
    m_model.gridOn = m_options.SnapToGrid != 0;
    m_model.editingBackground = false;
    m_model.background.transition = m_options.PageEffect;
}

void UserSession::ModelOfAnimationShown() {
    m_model.background = SessionModel::Frame{};
    ModelOfNewView();
    m_model.current = 0;
    m_model.modified = false;
}

void UserSession::ModelOfNewAnimation() {
    // Editing the background is the program's state, not the animation's: a new animation
    // made meanwhile shows its own background frame (an opened one shows its first frame).
    const bool background = m_model.editingBackground;
    ModelOfAnimationShown();
    m_model.editingBackground = background;
    // An empty background frame named "Background" without a colour, and one frame as Add
    // New Frame makes it.
    m_model.background.name = QStringLiteral("Background");
    m_model.background.colour = uint32_t(platform::kColorNone);
    // The frame is named on the page shown: the new animation's, empty.
    m_model.frames.assign(1, SessionModel::Frame{});
    m_model.frames.front() = NewFrame(0);
}

QString UserSession::NewPath(const char* stem, const char* extension) {
    return m_folder->filePath(QStringLiteral("%1%2.%3")
                                  .arg(QLatin1String(stem))
                                  .arg(++m_pathCounter)
                                  .arg(QLatin1String(extension)));
}

void UserSession::ModelFromDocument(SessionStart start) {
    m_options = ProgramEnvironment::Get().Options();
    if (start == SessionStart::NewAnimation) {
        ModelOfNewAnimation();
        return;
    }
    ModelOfAnimationShown();
    // Its background frame is known by its objects' kinds alone, the rest taken at the first
    // comparison like the frames of an animation the user did not make.
    clsOwnedObjArray& behind = Document()->Background().GetObjects();
    for (int k = 0; k < behind.GetSize(); ++k) {
        SessionModel::Object object;
        object.kind = KindOf(behind[k]);
        object.takenFromProgram = true;
        m_model.background.objects.push_back(object);
    }
    // An animation the user did not make: its objects' kinds and places; their values
    // and the frames' properties are taken at the first comparison.
    clsOrvex* document = Document();
    m_model.frames.assign(size_t(document->GetFrameCount()), SessionModel::Frame{});
    for (int i = 0; i < document->GetFrameCount(); ++i) {
        clsOwnedObjArray& objects = document->GetFrame(i)->GetObjects();
        for (int k = 0; k < objects.GetSize(); ++k) {
            SessionModel::Object object;
            object.kind = KindOf(objects[k]);
            object.takenFromProgram = true;
            m_model.frames[size_t(i)].objects.push_back(object);
        }
    }
    m_model.current = document->GetCurrentIndex();
}

void UserSession::ResetBaseline() {
    m_model.ForgetHistory();
    m_baseline = DocumentBytes();
}

QImage UserSession::ViewPixels() {
    // At 1:1 the whole frame shows, or at 50 per cent a larger one, nothing selected; a frame
    // larger still is not compared (the model's rules of what the view shows hold from 50
    // per cent up).
    Menu(QLatin1Char('v'), QStringLiteral("1"));
    const auto fits = [this] {
        return Viewport()->rect().contains(QRect(
            ClientOf(Point(0, 0)), ClientOf(Point(m_options.PageSizeX, m_options.PageSizeY))));
    };
    if (!fits()) {
        Menu(QLatin1Char('v'), QStringLiteral("o"));
        Menu(QLatin1Char('v'), QStringLiteral("o"));
    }
    if (!fits()) {
        Log("  the frame is larger than the view shows at 50%: its pixels are not compared");
        return {};
    }
    ClickEmpty();
    if (!Selected().empty()) {
        // Objects reach past the page at every place beside it: the view's corners.
        const QRect corners = Viewport()->rect().adjusted(2, 2, -2, -2);
        ClickUntilNothingSelected(
            {corners.bottomRight(), corners.bottomLeft(), corners.topLeft(), corners.topRight()},
            Viewport()->rect());
    }
    // The selection is not stored: it is left out of what is compared.
    EXPECT_TRUE(Selected().empty()) << "a click beside the page leaves nothing selected";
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
    // What the user sees of the first frame: an opened animation shows it, not the
    // background.
    if (m_model.editingBackground) {
        Log("  back to the frame by F4");
        Press(Qt::Key_F4);
        m_model.editingBackground = false;
        m_model.ForgetHistory();
    }
    Press(Qt::Key_F7);
    m_model.Go(0);
    // The Frame List the user scrolled shows its top again, as an opened animation shows it
    // with the first frame current.
    if (clsBirdsEye* list = Navigator(); list != nullptr) {
        list->verticalScrollBar()->setValue(0);
    }
    const QImage view = ViewPixels();
    const QImage navigator = NavigatorPixels();
    const rules::BarsShown bars = m_bars;

    // From a closed state.
    Menu(QLatin1Char('f'), QStringLiteral("c"));
    ASSERT_EQ(Document(), nullptr) << "File > Close";
    OpenPath(path, false);
    m_model.ForgetHistory();
    ASSERT_TRUE(Check("reopening after Close"));
    BarsAsBefore(bars);
    EXPECT_TRUE(ViewPixels() == view) << "the view after Close and Open";
    EXPECT_TRUE(NavigatorPixels() == navigator) << "the navigator after Close and Open";
    const QString again = NewPath("again", "qlr");
    SaveAsPath(again);
    const QByteArray resaved = ReadBytes(again);
    EXPECT_TRUE(resaved == saved) << "saved again after Close and Open: "
                                  << FirstDifference(resaved, saved);
    if (m_actions.count(SessionAction::OpenWhileOpen) != 0) {
        CheckOpenedOverAnother(path, saved, view, navigator, bars);
    }
    ResetBaseline();
}

void UserSession::CheckOpenedOverAnother(const QString& path, const QByteArray& saved,
                                         const QImage& view, const QImage& navigator,
                                         const rules::BarsShown& bars) {
    // Over another animation the user has started and drawn on.
    TakeNewAnimationSettingsDuring([this] { Press(Qt::Key_N, Qt::ControlModifier); });
    ASSERT_NE(Document(), nullptr) << "File > New";
    rules::AnimationOpened(m_bars);
    Tool(kToolRectangle);
    Drag({ClientOf(Point(10, 10)), ClientOf(Point(40, 40))});
    Tool(kToolSelect);
    OpenPath(path, Document()->IsModified());
    ASSERT_TRUE(Check("opening over another animation"));
    BarsAsBefore(bars);
    EXPECT_TRUE(ViewPixels() == view) << "the view after Open over another animation";
    EXPECT_TRUE(NavigatorPixels() == navigator)
        << "the navigator after Open over another animation";
    const QString third = NewPath("over", "qlr");
    SaveAsPath(third);
    const QByteArray resaved = ReadBytes(third);
    EXPECT_TRUE(resaved == saved) << "saved again after Open over another animation: "
                                  << FirstDifference(resaved, saved);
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

void UserSession::ObjectCommand(unsigned id, const QString& keys, bool enabled) {
    Main()->Router().UpdateAll();
    Log("  Object > " + keys.toStdString() + (enabled ? "" : " (disabled)"));
    EXPECT_EQ(Main()->Router().Query(id).enabled, enabled)
        << "Object > " << keys.toStdString() << " is enabled as the selection allows";
    Menu(QLatin1Char('o'), keys);
}

rules::ViewMap UserSession::ViewMapping() {
    clsPageView* view = View();
    return rules::ViewMap{view->GetZoom(), [view](Point p) { return view->DocToClient(p); },
                          [view](Point p) { return view->ClientToDoc(p); }, GridSteps()};
}

platform::Size UserSession::GridSteps() const {
    return m_model.gridOn ? platform::Size(m_options.GridWidth, m_options.GridHeight)
                          : platform::Size(1, 1);
}

rules::ViewSelection UserSession::OnPage() {
    rules::ViewSelection selection;
    selection.focus = View()->GetFocusIndex();
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    clsObjArray& list = View()->GetSelectionList();
    for (int i = 0; i < list.GetSize(); ++i) {
        selection.listed.push_back(objects.Find(list[i]));
    }
    return selection;
}

rules::Env UserSession::Environment(bool selectionListEmpty) {
    rules::Env env;
    env.options = &m_options;
    env.zoom = View()->GetZoom();
    env.selectionListEmpty = selectionListEmpty;
    return env;
}

SessionModel::Selection UserSession::SelectionNow() {
    return SessionModel::Selection{View()->GetFocusIndex(), View()->GetSelectionList().GetSize()};
}

void UserSession::Recorded(SessionModel::Edit edit) {
    m_model.Record(edit, SelectionNow());
}

void UserSession::BackToView() {
    Main()->activateWindow();
    Viewport()->setFocus();
    QApplication::processEvents();
}

clsPropSheetWnd* UserSession::ShowPropertySheet() {
    PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
    EXPECT_NE(bar, nullptr);
    if (bar == nullptr) {
        return nullptr;
    }
    BarNeeded(rules::Bar::PropertySheet);
    EXPECT_TRUE(bar->IsBarVisible());
    auto* sheet = dynamic_cast<clsPropSheetWnd*>(bar->GetSheet());
    EXPECT_NE(sheet, nullptr);
    return sheet;
}

int UserSession::SheetRow(const QString& name) {
    clsPropSheetWnd* sheet = ShowPropertySheet();
    if (sheet == nullptr) {
        return -1;
    }
    const QAbstractItemModel* rows = sheet->ListBox()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, 0).data().toString() == name) {
            return row;
        }
    }
    return -1;
}

QWidget* UserSession::ClickRowValue(int row) {
    auto* list = dynamic_cast<clsPropListBox*>(ShowPropertySheet()->ListBox());
    EXPECT_NE(list, nullptr);
    if (list == nullptr) {
        return nullptr;
    }
    const QModelIndex value = list->model()->index(row, 1);
    // The sheet may be too short to show every row: the user scrolls to the row first, then
    // clicks into the value, left of any button it shows.
    list->scrollTo(value);
    QApplication::processEvents();
    const QRect cell = list->visualRect(value);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      cell.center() - QPoint(cell.width() / 4, 0));
    QApplication::processEvents();
    return list->EditedRow() == row ? list->indexWidget(value) : nullptr;
}

void UserSession::TypeIntoRow(int row, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(ClickRowValue(row));
    ASSERT_NE(edit, nullptr) << "a click on the value of a row starts its edit";
    // The text shown is selected and typed over.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
}

platform::COLORREF UserSession::ChooseColourInRow(int row, bool noneOffered,
                                                  platform::COLORREF current) {
    // The colour dialog answers with a colour, or with its button for none; the user picks
    // another colour than the one shown.
    bool none = noneOffered && Random(0, 3) == 0;
    platform::COLORREF colour = platform::kColorNone;
    if (!none) {
        const int red = Random(0, 255);
        const int green = Random(0, 255);
        colour = platform::RGB(red, green, Random(0, 255));
    }
    if (colour == current) {
        colour = platform::IsColorNone(current) ? platform::RGB(0, 0, 0) : current ^ 1;
        none = false;
    }
    Log(none ? "  no colour" : "  colour " + std::to_string(colour));
    m_prompts->ExpectColor(
        {none ? platform::ChoiceOutcome::Default : platform::ChoiceOutcome::Chosen, colour});
    ClickRowValue(row);
    EXPECT_TRUE(m_prompts->AllAnswered()) << "a click on a colour opens the colour dialog";
    return colour;
}

std::optional<QVariant> UserSession::ChooseInRow(int row, int current) {
    auto* combo = qobject_cast<QComboBox*>(ClickRowValue(row));
    if (combo == nullptr) {
        ADD_FAILURE() << "a click on the value of a choice row opens its choices";
        return std::nullopt;
    }
    // Entries that open a dialog ("Other...") are left alone.
    std::vector<int> entries;
    for (int i = 0; i < combo->count(); ++i) {
        if (!combo->itemText(i).endsWith(QStringLiteral("...")) && combo->itemData(i).isValid()) {
            entries.push_back(i);
        }
    }
    if (entries.empty()) {
        QTest::keyClick(combo, Qt::Key_Escape);
        QApplication::processEvents();
        return std::nullopt;
    }
    // The entry picked, or the one after it when it holds the value shown.
    int entry = Pick(entries);
    if (combo->itemData(entry).toInt() == current && entries.size() > 1) {
        entry = entries[(std::find(entries.begin(), entries.end(), entry) - entries.begin() + 1) %
                        entries.size()];
    }
    Log("  " + combo->itemText(entry).toStdString());
    const QVariant chosen = combo->itemData(entry);
    // The entry made current in the dropped-down list, as the arrow keys leave it, then
    // Return there and in the box.
    if (combo->view()->isVisible()) {
        combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    } else {
        combo->setCurrentIndex(entry);
    }
    QApplication::processEvents();
    if (QApplication::focusWidget() == combo) {
        QTest::keyClick(combo, Qt::Key_Return);
    }
    QApplication::processEvents();
    return chosen;
}
