#pragma once
// The "Text Editor" of the Add Text tool: a small window beside the image in which the
// user types the text (three text boxes on one place, one per alignment, only the one of
// the current alignment shown), chooses the font, bold, italic, underline and the
// alignment, and sees the text rendered into the image while typing. It keeps its
// placement, and the font and the alignment in the profile section "Text Tool".

#include "paint/PaintDlg.h"
#include "paint/PaintTextEditor.h"
#include "platform/LogFont.h"

#include <array>
#include <memory>

class QTextEdit;
class QToolButton;
class clsPaintCtrl;

class clsPaintTextFmtBar : public clsPaintDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 28104;
    enum Alignment { kLeft = 0, kCenter = 1, kRight = 2 };
    enum FormatButton { kLeftButton = 0, kCenterButton, kRightButton, kBold, kItalic, kUnderline };

    clsPaintTextFmtBar(clsPaintCtrl* ctrl, QWidget* parent);

    // The editor the paint control owns: it makes the window on first use (a tool window of
    // the control's window) and destroys it with itself.
    static std::unique_ptr<PaintTextEditor> MakeEditor(clsPaintCtrl* ctrl);

    void ShowEditor();
    void HideEditor();
    bool IsEditorShown() const { return !m_hidden; }
    void ClearText();
    QTextEdit* VisibleBox() const { return m_boxes[size_t(m_alignment)]; }
    QTextEdit* Box(int alignment) const { return m_boxes[size_t(alignment)]; }
    QToolButton* Button(FormatButton which) const { return m_buttons[size_t(which)]; }
    int GetAlignment() const { return m_alignment; }

    // Makes the font of the boxes and of the paint control, shows it in the caption and
    // stores it.
    void ApplyFont(const platform::LogFont& font);
    // The paint control's text alignment; the text and its selection move to the box of
    // the new alignment.
    void SetAlignment(int alignment);
    // The format buttons' states from the paint control.
    void UpdateButtons();
    // The Clear button and Esc: the boxes and the image's text are emptied.
    void OnClear();
    // The OK button: the text is finished and a new one begins.
    void OnOK();
    // A key typed for the text, given once to the visible box, which takes the focus;
    // whether the box accepted it. A key the box leaves unaccepted goes no further.
    bool TypeIntoBox(const QKeyEvent& event);
    // The caption for a font: "Text Editor [face, size pt]".
    static QString CaptionFor(const platform::LogFont& font, int pixelsPerInch);
    // The font the text is drawn in: the stored default, the "System" face of height 0,
    // is the desktop's font at its own size, named by its real face.
    static platform::LogFont ResolvedFont(const platform::LogFont& font);

    // Opened where the user last left the window; else beside the image, clear of the text
    // box: the window's corner for its frame of the size, in the work area, away from the
    // text box first, then the picture, then the Image Editor's window.
    bool RestorePlacement() override;
    static QPoint PlaceBeside(QSize frame, const QRect& work, const QRect& owner,
                              const QRect& picture, const QRect& textBox);
    // Whether the user has moved the window (it then opens where it was left).
    bool IsPlacedByUser() const;
    // The text box has been drawn: a window the user has not placed moves off it.
    void KeepClearOfTextBox();

protected:
    bool OnInitDialog() override;
    void OnMovedByUser() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadFont();
    void PlaceBesideImage(const QRect& textBox);
    void SetUpAlignment();
    void OnTextChanged();
    void OnChooseFont();
    void ToggleFont(FormatButton which);

    clsPaintCtrl* m_ctrl;
    std::array<QTextEdit*, 3> m_boxes{};
    std::array<QToolButton*, 6> m_buttons{};
    int m_alignment = kLeft;
    bool m_hidden = true;
    // While a key is given to the box.
    bool m_typing = false;
    // The window has been shown before: each later opening places it again.
    bool m_opened = false;
};
