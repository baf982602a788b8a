#pragma once
// The text tool's editor window as the paint control sees it: the window in which the
// user types the text that the Add Text tool renders. The bitmap edit dialog gives the
// control one; without one the text comes only through clsPaintCtrl::SetText.

class QKeyEvent;

class PaintTextEditor {
public:
    virtual ~PaintTextEditor() = default;

    // Shows the window, making it on first use; hides it.
    virtual void ShowEditor() = 0;
    virtual void HideEditor() = 0;
    virtual bool IsEditorShown() const = 0;
    // Empties the text boxes.
    virtual void ClearText() = 0;
    // Gives the keyboard focus to the visible text box.
    virtual void TakeFocus() = 0;
    // The visible text box takes the focus and the key.
    virtual void ForwardKey(const QKeyEvent& event) = 0;
    // The text box has been drawn or moved: the window keeps clear of it.
    virtual void TextBoxPlaced() {}
    // Clipboard commands of the visible text box.
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
};
