/*
 * Lays a plain text control over an object on the page and carries its text back when the edit
 * ends. BeginEdit checks the object through EditHeight, builds the control and filters its events;
 * keys, loss of focus or another BeginEdit lead to EndEdit, which takes the control down and, on
 * commit, writes the text inside a clsEditStep. m_bActive, m_pObject and m_control together
 * describe the running edit. The object is not owned and must outlive the edit.
 */
#include "layout/InPlaceEdit.h"

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/LumenObj.h"
#include "objects/SmoothDrawing.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/Color.h"
#include "platform/LogFont.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>
#include <cstdlib>

using platform::Rect;

namespace {

// Text under this many pixels tall is not edited in place.
constexpr int64_t kMinEditPixels = 9;
// The control is at least one line and this much taller.
constexpr int kLineSlack = 2;
// The control's background when the object has no fill.
constexpr platform::COLORREF kNoFillBackground = platform::RGB(0xD4, 0xD4, 0xD4);

QString ToObjectText(QString text) {
    // The control separates lines with \n alone, and the object is given \r\n: "a\nb" becomes
    // "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

Qt::Alignment AlignmentOf(int editStyle) {
    switch (editStyle) {
    case 0:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// Where the object's text is edited (page coordinates): its editing rectangle, or its
// rectangle before it was first painted.
Rect EditRectOf(const clsLumenObj& object) {
    return object.m_editRect.IsRectEmpty() ? object.GetBoundRect(false) : object.m_editRect;
}

bool IsEditCommand(unsigned command) {
    return command >= clsInPlaceEdit::kFirstEditCommand &&
           command <= clsInPlaceEdit::kLastEditCommand;
}

// The font's height in pixels at 100 %; a font that leaves it to the system (height 0) is
// taken at the height it is shown with.
int64_t PixelHeight(const platform::LogFont& lf) {
    // The sign only tells how LOGFONT measures the height, so it is dropped. Widening first keeps
    // abs from overflowing on the lowest 32-bit value.
    return lf.lfHeight != 0 ? std::abs(int64_t{lf.lfHeight}) : QFontMetrics(lf.ToQFont()).height();
}

} // namespace

clsInPlaceEdit::clsInPlaceEdit(clsLumenView& view) : m_view(view) {}

clsInPlaceEdit::~clsInPlaceEdit() {
    if (m_control) {
        // The filter goes first, so that a focus loss during deletion cannot start EndEdit from
        // within the destructor.
        m_control->removeEventFilter(this);
        delete m_control;
    }
}

// Returns the font height at 100 %, or 0 when the object gives no text or font, or when its text
// would be too small at the current zoom. A 12-pixel font needs a zoom of 900 / 12 = 75 %; the
// division rounds down, so a 16-pixel font is accepted from 56 %.
int64_t clsInPlaceEdit::EditHeight(const clsLumenObj& object, QString& text,
                                   platform::LogFont& lf) const {
    if (!object.GetTextContent(&text) || !object.GetLogFont(&lf, true)) {
        return 0;
    }
    const int64_t height = PixelHeight(lf);
    return height > 0 && m_view.GetZoom() >= kMinEditPixels * 100 / height ? height : 0;
}

bool clsInPlaceEdit::CanEdit(const clsLumenObj& object) const {
    QString text;
    platform::LogFont lf;
    return EditHeight(object, text, lf) > 0;
}

bool clsInPlaceEdit::BeginEdit(int x, int y, clsLumenObj* object, QChar ch) {
    if (m_bActive) {
        // The running edit is committed before the new object is looked at, so it ends even when
        // no new one can start.
        EndEdit(true, 0);
    }
    if (!object || ch == QLatin1Char('\t')) {
        return false;
    }
    QString text;
    platform::LogFont lf;
    const int64_t height = EditHeight(*object, text, lf);
    // A null character means a click, which must hit the editing rectangle; for a typed character
    // the position is ignored.
    if (height == 0 || (ch.isNull() && !EditRectOf(*object).PtInRect(platform::Point(x, y))) ||
        !object->GetView()) {
        return false;
    }
    QFont font = lf.ToQFont();
    const int zoom = m_view.GetZoom();
    m_pObject = object;
    font.setPixelSize(static_cast<int>(std::clamp<int64_t>(height * zoom / 100, 1, 0xFFFF)));
    m_font = font;
    const int lineHeight = QFontMetrics(m_font).height() * 100 / zoom;

    Rect r = EditRectOf(*object);
    r.bottom = std::max(r.bottom, r.top + lineHeight + kLineSlack);
    const Rect client = m_view.DocToClientRect(r, true);

    auto* control = new QPlainTextEdit(m_view.viewport());
    control->setObjectName(QStringLiteral("InPlaceEdit%1").arg(kCtrlId));
    control->setFrameShape(QFrame::NoFrame);
    control->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->document()->setDocumentMargin(0);
    control->document()->setDefaultTextOption(QTextOption(AlignmentOf(object->GetEditStyle())));
    control->setFont(m_font);
    platform::COLORREF textColor = platform::RGB(0, 0, 0);
    platform::COLORREF fill = platform::kColorNone;
    object->GetLineColor(&textColor);
    object->GetFillColor(&fill, false);
    QPalette palette = control->palette();
    palette.setColor(
        QPalette::Text,
        platform::ToQColor(IsRealColor(textColor) ? textColor : platform::RGB(0, 0, 0)));
    palette.setColor(QPalette::Base,
                     platform::ToQColor(fill != platform::kColorNone ? fill : kNoFillBackground));
    control->setPalette(palette);
    control->setGeometry(client.ToQRect());
    m_control = control;
    m_bActive = true;

    // The typed character joins the text, the caret after it; a click puts the caret at
    // the start. Enter and Esc only open the editor.
    text = clsTextObj::DisplayText(text);
    const bool append = !ch.isNull() && ch != QLatin1Char('\r') && ch != QChar(27);
    if (append) {
        text += ch;
    }
    control->setPlainText(text);
    QTextCursor caret = control->textCursor();
    caret.movePosition(append ? QTextCursor::End : QTextCursor::Start);
    control->setTextCursor(caret);
    control->ensureCursorVisible();
    // Installed before the control takes the focus, so that losing it again is noticed and ends
    // the edit.
    control->installEventFilter(this);
    control->show();
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool clsInPlaceEdit::EndEdit(bool commit, unsigned command) {
    if (!m_bActive || !m_pObject || !m_control) {
        return false;
    }
    // These commands act on the control's text and leave the edit open, whatever commit says. The
    // result is true even for one in the range without a case of its own.
    if (IsEditCommand(command)) {
        switch (command) {
        case cmd::kEditDelete:
            m_control->textCursor().removeSelectedText();
            break;
        case cmd::kEditCopy:
            m_control->copy();
            break;
        case cmd::kEditCut:
            m_control->cut();
            break;
        case cmd::kEditPaste:
            m_control->paste();
            break;
        case cmd::kEditUndo:
            m_control->undo();
            break;
        default:
            break;
        }
        return true;
    }
    const QString text = ToObjectText(m_control->toPlainText());
    // Lowered before the control is hidden and the focus moves: a call that comes back here
    // meanwhile returns false at the top instead of committing a second time.
    m_bActive = false;
    // The control goes once its own event is handled; it no longer reports to the editor.
    QPlainTextEdit* control = m_control;
    m_control = nullptr;
    control->removeEventFilter(this);
    // Asked before hide, which takes the focus away. The view gets the focus only if the control
    // still had it, so an edit ended by a click into another window does not pull it back.
    const bool hadFocus = control->hasFocus();
    control->hide();
    control->deleteLater();
    if (hadFocus) {
        m_view.setFocus(Qt::OtherFocusReason);
    }
    clsLumenObj* object = m_pObject;
    m_pObject = nullptr;
    // kEscapeCommand discards the text even when commit is set.
    if (commit && command != kEscapeCommand) {
        // The step opens before the text is replaced, so its snapshot holds the old text; if a
        // call below throws, its destructor handles the rollback.
        clsEditStep step(m_view, clsUndoSnapshot::kTextEdit);
        object->SetTextContent(text);
        object->Update(true, 0);
        m_view.InvalidateGroups();
        m_view.viewport()->update();
        step.Commit();
    }
    return true;
}

bool clsInPlaceEdit::IsEditing(unsigned id) const {
    return m_bActive && id == kCtrlId;
}

bool clsInPlaceEdit::IsPointInEditRect(int x, int y) const {
    return m_bActive && m_pObject && EditRectOf(*m_pObject).PtInRect(platform::Point(x, y));
}

// False means the editor has no say and *enabled is untouched; true means it has answered, even
// for a command it disables.
bool clsInPlaceEdit::QueryCommand(unsigned command, bool* enabled) const {
    if (!m_bActive || !m_control || !IsEditCommand(command)) {
        return false;
    }
    switch (command) {
    case cmd::kEditUndo:
        *enabled = m_control->document()->isUndoAvailable();
        break;
    case cmd::kEditDelete:
    case cmd::kEditCopy:
    case cmd::kEditCut:
    case cmd::kEditPaste:
        *enabled = true;
        break;
    default:
        *enabled = false;
        break;
    }
    return true;
}

bool clsInPlaceEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_control) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key goes to the text: no shortcut of the window takes it away.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // True swallows the key; false passes it on to the control, which types it.
        return OnKeyDown(key->key(), key->modifiers());
    }
    case QEvent::FocusOut:
        // A menu opening over the control leaves it open for the Edit commands.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            EndEdit(true, 0);
        }
        // The control still handles its own focus loss after EndEdit, which is why EndEdit defers
        // its deletion.
        return false;
    default:
        return false;
    }
}

bool clsInPlaceEdit::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        EndEdit(false, 0);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    // The setting makes plain Enter count as Ctrl+Enter. Where the object allows no line breaks,
    // Enter commits with or without modifiers. m_pObject is set here because keys arrive only
    // through the filter of a running edit.
    const bool ctrl =
        modifiers.testFlag(Qt::ControlModifier) ||
        clsFrameworkGlobals::Get().m_dwEnterEndsEdit == clsFrameworkGlobals::kEnterEndsEditKey;
    if ((ctrl || modifiers.testFlag(Qt::ShiftModifier)) && m_pObject->AllowsLineBreaks()) {
        m_control->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    EndEdit(true, 0);
    return true;
}
