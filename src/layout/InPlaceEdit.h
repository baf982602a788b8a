#pragma once
// The in-place text editor of a layout view: a borderless multi-line edit control laid over
// a text object's text, in the object's font scaled to the zoom. The typed text goes back
// into the object, as one "Text Edit" undo step, when the editing ends.

#include "platform/CommandIds.h"

#include <QFont>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

class clsLumenObj;
class clsLumenView;
namespace platform {
struct LogFont;
}

class clsInPlaceEdit : public QObject {
    Q_OBJECT

public:
    // The child window id of the edit control.
    static constexpr unsigned kCtrlId = 9999;
    // The layout view's Esc command: ending with it drops the typed text.
    static constexpr unsigned kEscapeCommand = 60445;
    // The Edit commands the control takes while it is open.
    enum EditCommand : unsigned {
        kFirstEditCommand = cmd::kEditDelete,
        kLastEditCommand = cmd::kEditRedo,
    };

    explicit clsInPlaceEdit(clsLumenView& view);
    ~clsInPlaceEdit() override;

    // Starts editing the object at the page point, with the character that started it (0
    // for a click: the point must then lie in the object's text). An open edit ends first,
    // keeping its text. False, with nothing opened, when the object has no editable text or
    // font, or its text would show under 9 pixels tall at the zoom.
    bool BeginEdit(int x, int y, clsLumenObj* object, QChar ch);
    // Whether the object's text can be edited in place at the view's zoom: it has a text
    // and a font, and the text shows at least 9 pixels tall.
    bool CanEdit(const clsLumenObj& object) const;
    // An Edit command goes to the open control (true); any other command ends the editing,
    // writing the text as one undo step when commit is set (not for the Esc command). False
    // when nothing is being edited.
    bool EndEdit(bool commit, unsigned command);
    // While editing: the control's id is kCtrlId.
    bool IsEditing(unsigned id) const;
    bool IsEditing() const { return m_bActive; }
    // While editing, whether the page point lies in the object's editing rectangle.
    bool IsPointInEditRect(int x, int y) const;
    // The state of an Edit command while editing (Undo follows the control); false when
    // the editor does not answer it.
    bool QueryCommand(unsigned command, bool* enabled) const;

    clsLumenObj* GetObject() const { return m_pObject; }
    QPlainTextEdit* GetControl() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The font's height in pixels at 100 % when the object's text can be edited in place at
    // the view's zoom, with its text and font read into text and lf; 0 when it cannot.
    int64_t EditHeight(const clsLumenObj& object, QString& text, platform::LogFont& lf) const;
    // The key the control is about to get: true when the editor took it.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

    clsLumenView& m_view;
    clsLumenObj* m_pObject = nullptr; // not owned
    bool m_bActive = false;
    QFont m_font;
    QPointer<QPlainTextEdit> m_control;
};
