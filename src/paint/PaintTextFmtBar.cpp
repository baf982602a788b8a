/*
 * Runs the text tool's editor window, which passes typed text, font and alignment on to the paint
 * control. The control holds the font and format in use, and the buttons and caption are set from
 * what it reports. Three text boxes share one place in the layout, one for each alignment; only
 * the visible one feeds the control, and SetAlignment carries text and selection across when it
 * switches. TextEditorLink connects the control to the window. The window is placed beside the
 * image until the user moves it, and the font and alignment are kept in the profile.
 */
#include "paint/PaintTextFmtBar.h"

#include "common/WorkArea.h"
#include "controls/ControlId.h"
#include "controls/IconSet.h"
#include "objects/FontDesc.h"
#include "paint/DIBSection.h"
#include "paint/PaintCtrl.h"
#include "platform/PromptService.h"
#include "platform/Settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

using platform::LogFont;
using platform::Settings;

namespace {

// The boxes and format buttons get consecutive ids by adding their index: 28027 to 28029 for the
// boxes, 28030 to 28035 for the six buttons. Ids inserted in those runs would clash.
enum : int {
    kIdFont = 28026,
    kIdLeftBox = 28027,
    kIdCenterBox = 28028,
    kIdRightBox = 28029,
    kIdLeftButton = 28030,
    kIdOK = 28048,
    kIdClear = 28049,
};

const QString kSection = QStringLiteral("Text Tool");
const QString kFontEntry = QStringLiteral("Font");
const QString kAlignmentEntry = QStringLiteral("Alignment");
const QString kDefaultFont = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,System");
const QString kSystemFace = QStringLiteral("System");
// In the placement's section: 1 when the user moved the window where it is stored.
const QString kByUserEntry = QStringLiteral("ByUser");
// Between the window and what it keeps clear of.
constexpr int kPlacementGap = 8;
// Left alignment is the absence of both bits, as DT_LEFT is 0.
constexpr unsigned kAlignmentBits = DT_CENTER | DT_RIGHT;

// The editor the paint control owns: the window is made when first shown.
class TextEditorLink : public PaintTextEditor {
public:
    explicit TextEditorLink(clsPaintCtrl* ctrl) : m_ctrl(ctrl) {}
    // The window's Qt parent may have deleted it first. The QPointer is then null and the delete
    // does nothing, so the window is not freed twice.
    ~TextEditorLink() override { delete m_window.data(); }

    void ShowEditor() override { Window().ShowEditor(); }
    // Like the other calls below, this does nothing when there is no window; only ShowEditor makes
    // one.
    void HideEditor() override {
        if (m_window) {
            m_window->HideEditor();
        }
    }
    bool IsEditorShown() const override { return m_window && m_window->IsEditorShown(); }
    void ClearText() override {
        if (m_window) {
            m_window->ClearText();
        }
    }
    void TakeFocus() override {
        if (m_window) {
            m_window->VisibleBox()->setFocus();
        }
    }
    void ForwardKey(const QKeyEvent& event) override {
        if (m_window) {
            m_window->TypeIntoBox(event);
        }
    }
    void TextBoxPlaced() override {
        if (m_window) {
            m_window->KeepClearOfTextBox();
        }
    }
    void Copy() override {
        if (m_window) {
            m_window->VisibleBox()->copy();
        }
    }
    void Cut() override {
        if (m_window) {
            m_window->VisibleBox()->cut();
        }
    }
    void Paste() override {
        if (m_window) {
            m_window->VisibleBox()->paste();
        }
    }

private:
    // The window belongs to the control's top-level window. If it has been destroyed along with a
    // former parent, the next showing makes a new one.
    clsPaintTextFmtBar& Window() {
        if (!m_window) {
            m_window = new clsPaintTextFmtBar(m_ctrl, m_ctrl->window());
        }
        return *m_window;
    }

    clsPaintCtrl* m_ctrl;
    QPointer<clsPaintTextFmtBar> m_window;
};

} // namespace

clsPaintTextFmtBar::clsPaintTextFmtBar(clsPaintCtrl* ctrl, QWidget* parent)
    : clsPaintDlg(kTemplateId, parent), m_ctrl(ctrl) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(tr("Text Editor"));
    auto* boxes = new QGridLayout;
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QTextEdit(this);
        // The control gets plain text, so formatting pasted into a box would be shown here and
        // then lost.
        box->setAcceptRichText(false);
        // The alignment is the document's, not a format of its first line: Return typed
        // into an empty line that carries a format of its own only takes the format away,
        // and no new line would begin.
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(aligns[i]);
        box->document()->setDefaultTextOption(option);
        SetControlId(box, kIdLeftBox + int(i));
        // All three boxes go into the same cell; SetUpAlignment later leaves one of them visible.
        boxes->addWidget(box, 0, 0);
        // Changes in a hidden box must not replace the text the control has from the visible one.
        connect(box, &QTextEdit::textChanged, this, [this, box] {
            if (box == VisibleBox()) {
                OnTextChanged();
            }
        });
        m_boxes[i] = box;
    }
    // The order here, in the tips and in the states of UpdateButtons must be that of the
    // FormatButton values, as the index links them.
    const char* pictures[] = {"text-left", "text-center", "text-right",
                              "bold",      "italic",      "paint-underline"};
    const QString tips[] = {tr("Left"), tr("Center"), tr("Right"),
                            tr("Bold"), tr("Italic"), tr("Underline")};
    auto* formats = new QHBoxLayout;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(clsIconSet::NamedIcon(QString::fromLatin1(pictures[i])));
        button->setCheckable(true);
        button->setToolTip(tips[i]);
        SetControlId(button, kIdLeftButton + int(i));
        formats->addWidget(button);
        m_buttons[i] = button;
        // Connected to clicked, which setChecked does not emit, so UpdateButtons can set the
        // buttons without starting another change.
        connect(button, &QToolButton::clicked, this, [this, i] {
            if (i <= kRightButton) {
                SetAlignment(int(i));
            } else {
                ToggleFont(FormatButton(i));
            }
        });
    }
    auto* fontButton = new QPushButton(tr("&Font..."), this);
    auto* okButton = new QPushButton(tr("&OK"), this);
    auto* clearButton = new QPushButton(tr("&Clear"), this);
    SetControlId(fontButton, kIdFont);
    SetControlId(okButton, kIdOK);
    SetControlId(clearButton, kIdClear);
    for (QPushButton* button : {fontButton, okButton, clearButton}) {
        // Keeps Return from pressing one of these, as a dialog's push buttons otherwise become its
        // default button.
        button->setAutoDefault(false);
        formats->addWidget(button);
    }
    formats->addStretch(1);
    connect(fontButton, &QPushButton::clicked, this, &clsPaintTextFmtBar::OnChooseFont);
    connect(okButton, &QPushButton::clicked, this, &clsPaintTextFmtBar::OnOK);
    connect(clearButton, &QPushButton::clicked, this, &clsPaintTextFmtBar::OnClear);
    auto* hint = new QLabel(
        tr("Drag and arrange the text or change\nthe color before closing this dialog."), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formats);
    layout->addLayout(boxes, 1);
    layout->addWidget(hint);
    resize(kMinWidth, kMinHeight);
}

std::unique_ptr<PaintTextEditor> clsPaintTextFmtBar::MakeEditor(clsPaintCtrl* ctrl) {
    return std::make_unique<TextEditorLink>(ctrl);
}

// The base call reaches this class's RestorePlacement, so the window is placed before the font and
// alignment are loaded. Loading them also sets them in the control.
bool clsPaintTextFmtBar::OnInitDialog() {
    clsPaintDlg::OnInitDialog();
    LoadFont();
    SetUpAlignment();
    VisibleBox()->setFocus();
    return true;
}

void clsPaintTextFmtBar::ShowEditor() {
    m_hidden = false;
    if (!isVisible()) {
        // Each opening places the window by the image as it is now (the first one does in
        // the initialisation).
        if (m_opened) {
            RestorePlacement();
        }
        m_opened = true;
        // Comes before show(), so that the window does not appear first and then jump or change
        // its font.
        EnsureInitDialog();
        show();
    }
    raise();
}

bool clsPaintTextFmtBar::IsPlacedByUser() const {
    return Settings::GetProfileInt(PlacementSection(), kByUserEntry, 0) != 0;
}

// The base class calls this only when a settled window's corner has changed, so the program's own
// placing does not count. From then on the window opens at the stored place and no longer makes
// way for the text box. The mark is in the profile and so holds for later runs.
void clsPaintTextFmtBar::OnMovedByUser() {
    Settings::WriteProfileInt(PlacementSection(), kByUserEntry, 1);
}

bool clsPaintTextFmtBar::RestorePlacement() {
    // Stored coordinates alone do not show that the user chose them, since the base class also
    // saves the places found automatically.
    if (IsPlacedByUser()) {
        return clsPaintDlg::RestorePlacement();
    }
    PlaceBesideImage(m_ctrl->TextBoxOnScreen());
    return true;
}

void clsPaintTextFmtBar::KeepClearOfTextBox() {
    const QRect textBox = m_ctrl->TextBoxOnScreen();
    // A window the user has placed stays put even over the text box, and one that does not overlap
    // it is not moved.
    if (isVisible() && !IsPlacedByUser() && frameGeometry().intersects(textBox)) {
        PlaceBesideImage(textBox);
    }
}

// The middle of the picture picks the screen, so the editor opens where the picture is; the
// owner's frame and then the control itself stand in when it is empty. The size is the stored one
// even though the corner is worked out anew.
void clsPaintTextFmtBar::PlaceBesideImage(const QRect& textBox) {
    const QWidget* owner = m_ctrl->window();
    const QRect ownerFrame = owner != this && owner->isVisible() ? owner->frameGeometry() : QRect();
    const platform::Size image = m_ctrl->GetImageSize();
    const QRect picture = m_ctrl->ScreenRectOf(platform::Rect(0, 0, image.cx, image.cy));
    const QPoint middle = !picture.isEmpty()      ? picture.center()
                          : !ownerFrame.isEmpty() ? ownerFrame.center()
                                                  : m_ctrl->mapToGlobal(m_ctrl->rect().center());
    const QRect work = WorkAreaAt(middle, *this);
    const QSize frame = StoredFrameSize(work);
    PlaceFrame(QRect(PlaceBeside(frame, work, ownerFrame, picture, textBox), frame), work);
}

QPoint clsPaintTextFmtBar::PlaceBeside(QSize frame, const QRect& work, const QRect& owner,
                                       const QRect& picture, const QRect& textBox) {
    // Beside each of them in turn (right, below, left, above), moved into the work area;
    // the first that covers least of the text box, then of the picture, then of the owner.
    const auto covered = [](const QRect& place, const QRect& what) {
        // Widened before multiplying, so that the area of a large overlap cannot overflow an int.
        const QRect common = place & what;
        return common.isEmpty() ? qint64(0) : qint64(common.width()) * common.height();
    };
    // Centred on the work area; this stands only when owner, picture and text box are all empty.
    QPoint best =
        CornerInWork(work.center() - QPoint(frame.width() / 2, frame.height() / 2), frame, work);
    // A negative first cost means no place has been weighed yet, so the first one is taken
    // whatever it covers.
    std::array<qint64, 3> bestCost{-1, -1, -1};
    for (const QRect& next : {owner, picture, textBox}) {
        if (next.isEmpty()) {
            continue;
        }
        // QRect::right() is the last column inside, hence the 1 added: a rectangle at x 100 and
        // 200 wide has right() 299, and the window starts at 299 + 1 + 8 = 308. The left-hand
        // place also takes off the window's own width, so that its right side ends at the gap.
        const QPoint corners[] = {
            {next.right() + 1 + kPlacementGap, next.top()},
            {next.left(), next.bottom() + 1 + kPlacementGap},
            {next.left() - kPlacementGap - frame.width(), next.top()},
            {next.left(), next.top() - kPlacementGap - frame.height()},
        };
        for (const QPoint& corner : corners) {
            const QPoint place = CornerInWork(corner, frame, work);
            const QRect at(place, frame);
            const std::array<qint64, 3> cost{covered(at, textBox), covered(at, picture),
                                             covered(at, owner)};
            // Arrays compare entry by entry, so one pixel of the text box outweighs any area of
            // the picture: {0, 5000, 0} beats {10, 0, 0}. On a tie the earlier place stays, which
            // favours the right side of the owner.
            if (bestCost[0] < 0 || cost < bestCost) {
                best = place;
                bestCost = cost;
            }
        }
    }
    return best;
}

void clsPaintTextFmtBar::HideEditor() {
    hide();
    m_hidden = true;
}

void clsPaintTextFmtBar::ClearText() {
    for (QTextEdit* box : m_boxes) {
        // Without this, clearing the visible box would send an empty text to the control; callers
        // that want that do it themselves.
        const QSignalBlocker quiet(box);
        box->clear();
    }
}

void clsPaintTextFmtBar::OnTextChanged() {
    m_ctrl->SetText(VisibleBox()->toPlainText());
}

void clsPaintTextFmtBar::OnClear() {
    ClearText();
    // ClearText is silent, so the control is told here, once.
    m_ctrl->SetText(QString());
    VisibleBox()->setFocus();
}

// Text, font and alignment reached the control as they were changed, so nothing is left to hand
// over. The text tool stays chosen, unlike on closing the window.
void clsPaintTextFmtBar::OnOK() {
    m_ctrl->SetTool(kToolAddText);
    HideEditor();
}

// Closing gives up the text tool for area selection. The placement is saved while the window is
// still shown.
void clsPaintTextFmtBar::closeEvent(QCloseEvent* event) {
    SavePlacement();
    m_hidden = true;
    event->accept();
    hide();
    m_ctrl->SetTool(kToolAreaSelection);
}

void clsPaintTextFmtBar::keyPressEvent(QKeyEvent* event) {
    // Escape empties the text and leaves the window open.
    if (event->key() == Qt::Key_Escape) {
        OnClear();
        return;
    }
    if (m_typing || focusWidget() == VisibleBox()) {
        // The box had the key, left it unaccepted, and Qt offers it to the box's window:
        // the key has had its one chance and ends here.
        event->ignore();
        return;
    }
    // A key that arrives while a button, say, has the focus is typed into the visible box.
    event->setAccepted(TypeIntoBox(*event));
}

// Returns whether the box took the key. A key it refuses is offered to this window in turn;
// m_typing lets keyPressEvent see that and end it, where it would otherwise be sent to the box
// again without end.
bool clsPaintTextFmtBar::TypeIntoBox(const QKeyEvent& event) {
    if (m_typing) {
        return false;
    }
    const QScopedValueRollback typing(m_typing, true);
    QTextEdit* box = VisibleBox();
    box->setFocus();
    // The given event is constant, and the copy has an accepted state of its own to report.
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                   ushort(event.count()));
    QCoreApplication::sendEvent(box, &copy);
    return copy.isAccepted();
}

void clsPaintTextFmtBar::LoadFont() {
    LogFont font;
    // ApplyFont writes the font back, so after the first opening the entry holds the font in use
    // and no longer the default.
    clsFontDesc::FromText(&font, Settings::GetProfileString(kSection, kFontEntry, kDefaultFont));
    ApplyFont(font);
}

// Gives, for example, "Text Editor [Serif, 12pt]".
QString clsPaintTextFmtBar::CaptionFor(const LogFont& font, int pixelsPerInch) {
    return QStringLiteral("%1 [%2, %3pt]")
        .arg(QCoreApplication::translate("clsPaintTextFmtBar", "Text Editor"), font.FaceName())
        .arg(font.PointSize(pixelsPerInch));
}

// Only the face System with height 0 is replaced, by the application's font; weight, italic and
// underline are kept. A LOGFONT height below zero is the character height in pixels, so a font of
// 16 pixels gives -16. At least 1 is used, as 0 would again mean a default height.
LogFont clsPaintTextFmtBar::ResolvedFont(const LogFont& font) {
    if (font.lfHeight != 0 || font.FaceName().compare(kSystemFace, Qt::CaseInsensitive) != 0) {
        return font;
    }
    const QFontInfo desktop(QGuiApplication::font());
    LogFont resolved = font;
    resolved.SetFaceName(desktop.family());
    resolved.lfHeight = -std::max(desktop.pixelSize(), 1);
    return resolved;
}

void clsPaintTextFmtBar::ApplyFont(const LogFont& given) {
    const LogFont font = ResolvedFont(given);
    const QFont shown = font.ToQFont();
    for (QTextEdit* box : m_boxes) {
        box->setFont(shown);
    }
    // The control must have the font before the lines below, which read it back: buttons, caption
    // and profile entry all follow what the control reports.
    m_ctrl->SetTextFont(font);
    UpdateButtons();
    const LogFont& used = m_ctrl->GetTextFont();
    setWindowTitle(CaptionFor(used, logicalDpiY()));
    Settings::WriteProfileString(kSection, kFontEntry, clsFontDesc::ToText(used));
}

void clsPaintTextFmtBar::ToggleFont(FormatButton which) {
    LogFont font = m_ctrl->GetTextFont();
    switch (which) {
    case kBold: {
        // A font that leaves its weight to the default (0, as the first font the editor
        // starts with) is drawn at the normal weight: Bold makes it bold as it does a normal
        // one, rather than normal, which the user would not see.
        const bool normal =
            font.lfWeight == LogFont::kWeightNormal || font.lfWeight == LogFont::kWeightDontCare;
        // Any other weight, a light one included, goes to normal.
        font.lfWeight = normal ? LogFont::kWeightBold : LogFont::kWeightNormal;
        break;
    }
    case kItalic:
        font.lfItalic = font.lfItalic ? 0 : 1;
        break;
    case kUnderline:
        font.lfUnderline = font.lfUnderline ? 0 : 1;
        break;
    // The alignment buttons are no font toggles; SetAlignment handles them.
    default:
        return;
    }
    ApplyFont(font);
}

void clsPaintTextFmtBar::OnChooseFont() {
    const platform::Choice<LogFont> choice =
        platform::PromptService::Get().ChooseFont(m_ctrl->GetTextFont(), false, {});
    // A dismissed prompt leaves the font and the profile as they are.
    if (choice.outcome == platform::ChoiceOutcome::Chosen) {
        ApplyFont(choice.value);
    }
}

// Also undoes the change a checkable button makes to itself when clicked, so the buttons end up
// showing the control's state.
void clsPaintTextFmtBar::UpdateButtons() {
    const unsigned format = m_ctrl->GetTextFormat();
    const LogFont& font = m_ctrl->GetTextFont();
    const bool states[] = {
        (format & kAlignmentBits) == 0,         (format & DT_CENTER) != 0, (format & DT_RIGHT) != 0,
        font.lfWeight > LogFont::kWeightNormal, font.lfItalic != 0,        font.lfUnderline != 0};
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(states[i]);
    }
}

void clsPaintTextFmtBar::SetAlignment(int alignment) {
    alignment = std::clamp(alignment, int(kLeft), int(kRight));
    // The alignment number is both the index of a box and the format bit: 0, 1 and 2 are DT_LEFT,
    // DT_CENTER and DT_RIGHT. Other format bits are kept.
    m_ctrl->SetTextFormat((m_ctrl->GetTextFormat() & ~kAlignmentBits) | unsigned(alignment));
    // Comes before the early return: a click on the button of the current alignment has just
    // unchecked it, and it must be checked again.
    UpdateButtons();
    if (alignment == m_alignment) {
        return;
    }
    QTextEdit* from = VisibleBox();
    QTextEdit* to = m_boxes[size_t(alignment)];
    {
        // The text is the same as before, so the control need not be told of it.
        const QSignalBlocker quiet(to);
        to->setPlainText(from->toPlainText());
        QTextCursor cursor = to->textCursor();
        // The anchor is set first and the position second, which keeps the direction of the
        // selection: one made backwards from 8 to 3 still extends from 8.
        cursor.setPosition(from->textCursor().anchor());
        cursor.setPosition(from->textCursor().position(), QTextCursor::KeepAnchor);
        to->setTextCursor(cursor);
    }
    from->hide();
    from->setEnabled(false);
    to->setEnabled(true);
    to->show();
    m_alignment = alignment;
    to->setFocus();
    Settings::WriteProfileInt(kSection, kAlignmentEntry, alignment);
}

void clsPaintTextFmtBar::SetUpAlignment() {
    // A stored number out of range, such as 7, becomes the nearest alignment, here right, and so
    // remains a valid box index.
    const int stored = std::clamp(Settings::GetProfileInt(kSection, kAlignmentEntry, kLeft),
                                  int(kLeft), int(kRight));
    for (QTextEdit* box : m_boxes) {
        box->hide();
        box->setEnabled(false);
    }
    // Set before SetAlignment is called, which then finds the alignment unchanged: it sets the
    // control's format and the buttons, but copies no text and writes nothing to the profile.
    m_alignment = stored;
    VisibleBox()->setEnabled(true);
    VisibleBox()->show();
    SetAlignment(stored);
}
