#pragma once
// The format bar level with the font name and size boxes: on each update it asks the
// owner's layout view for the selection's font and shows its face and size (or nothing
// when the targets differ, the boxes disabled when no target has a font), and it sends the
// face or size the user picks to the view.

#include "controls/DropLayoutBar.h"
#include "platform/CommandIds.h"

class clsFontNameCombo;
class clsFontSizeCombo;
struct CharFormat;

class clsFontBar : public clsDropLayoutBar {
    Q_OBJECT

public:
    enum : unsigned {
        kFontNameId = cmd::kFontNameBox,
        kFontSizeId = cmd::kFontSizeBox,
        kNoneText = 26625,   // "(None)"
        kNoneLower = 26670,  // "(none)"
        kNotANumber = 27451, // "This is not a valid number."
        kOutOfRange = 27452, // "The number must be between 1 and 1638."
        kToggleOffset = 32030,
    };
    // Twips a size must lie in (1 to 1638 points).
    static constexpr int kMinTwips = 20;
    static constexpr int kMaxTwips = 32760;
    // The size shown when the view reports none: 8 points.
    static constexpr int kFallbackTwips = 165;

    explicit clsFontBar(QWidget* parent = nullptr);

    clsFontNameCombo* GetFontNameCombo() const { return m_fontName; }
    clsFontSizeCombo* GetFontSizeCombo() const { return m_fontSize; }
    // The font boxes, their font list filled.
    bool CreateFontCombos();

    void OnUpdateCmdUI() override;
    unsigned GetToggleCommandId() const override { return BarId() + kToggleOffset; }

    // Shows the view's font in the boxes (neither holding the focus).
    virtual void UpdateFromView();
    // Shows a text of "no font" in the name box (a face that is none, or no face, which
    // shows the string of the id); true when the size box was cleared and disabled.
    bool CheckNoFont(unsigned stringId, const QString& face);

    // The vertical pixels per inch of the screen.
    int ScreenDpi() const;

protected:
    // Asks the view for the font; false without a view.
    bool QueryFont(CharFormat& format) const;
    void SendFontChoice(const CharFormat& format) const;
    void NotifyView(int code) const;

private:
    void OnFontNameKillFocus();
    void OnFontSizeKillFocus();
    void OnFontSizeDropDown();
    // The typed size in twips; a message and the last size for a bad one, -1 for none.
    int CheckedTwipSize(bool fallBackToLast);

    clsFontNameCombo* m_fontName = nullptr;
    clsFontSizeCombo* m_fontSize = nullptr;
};
