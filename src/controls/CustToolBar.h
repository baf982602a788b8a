#pragma once
// A toolbar the user rearranges: Shift- or Alt-drag moves a button along the bar or off it,
// a double click on the bar opens the customise dialog. It remembers the buttons it was
// first given (the default set) and those at the start of each customisation, keeps the
// controls on its separators in step with the buttons, and stores its button list in the
// settings under a section of its own.

#include "controls/ToolBarEx.h"

#include <QString>
#include <optional>

namespace platform {
class Archive;
}

class clsCustToolBar : public clsToolBarEx {
    Q_OBJECT

public:
    explicit clsCustToolBar(QWidget* parent = nullptr);

    bool LoadToolBar(unsigned resourceId) override;
    // Buttons for the ids with the pictures of the bitmap, then the controls; in every case
    // the buttons become the default set. True when all three steps succeeded.
    virtual bool SetButtons(const std::vector<unsigned>& ids, unsigned bitmapId);
    using clsToolBarEx::SetButtons;

    // The button list under "ToolBar State(0xID)" of the section.
    virtual void SaveBarState(const QString& section) const;
    // Reads "Separator Width" and the button list of the section; a list that is damaged or
    // holds buttons this bar does not have is ignored. With keepSection, every later change
    // is saved there.
    virtual void LoadBarState(const QString& section, bool keepSection);
    // Made after the buttons are set; the format bars make their combo boxes here.
    virtual bool CreateControls() { return true; }
    // Controls follow their separators; those whose separator was removed are hidden.
    virtual void RepositionControls();
    // Replaces every button.
    void SetButtonsFrom(std::vector<ToolButton> buttons);
    // The command that shows or hides the bar.
    virtual unsigned GetToggleCommandId() const { return BarId(); }

    // The archive form: the block's length in 16 bits, then the block.
    void Serialize(platform::Archive& ar);

    // The customisation, step by step, as the dialog and the drags drive it.
    void OnBeginAdjust();
    void OnEndAdjust();
    // Ctrl held: the default set comes back; otherwise the buttons of this customisation's
    // start.
    void OnReset(bool withCtrl);
    // The default set's button of the index with its text; nothing past the end.
    std::optional<std::pair<ToolButton, QString>> OnGetButtonInfo(int index) const;
    // After every change: the controls follow, and the list is saved to a kept section.
    void OnToolBarChange();
    // Opens the customise dialog.
    void Customize();

    const std::vector<ToolButton>& DefaultSet() const { return m_defaultSet; }
    int SeparatorWidth() const { return m_separatorWidth; }
    const QString& Section() const { return m_section; }
    // "ToolBar State(0x6F91)" for the bar 28561.
    static QString StateValueName(unsigned barId);

protected:
    void OnStripMousePress(QMouseEvent* event) override;
    void OnStripMouseMove(QMouseEvent* event) override;
    void OnStripMouseRelease(QMouseEvent* event) override;
    void OnStripDoubleClick(QMouseEvent* event) override;

private:
    // Takes a block read from the settings or an archive; false when it is ignored.
    bool ApplyBlock(const QByteArray& block);
    // Every button is a plain separator or one of the default set.
    bool FitsDefaultSet(const std::vector<ToolButton>& buttons) const;

    QString m_section;
    std::vector<ToolButton> m_defaultSet;
    std::optional<std::vector<ToolButton>> m_startSet;
    int m_separatorWidth = -1;
    int m_dragged = -1; // the button a Shift- or Alt-drag is moving
};
