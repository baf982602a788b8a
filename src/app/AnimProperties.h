#pragma once
// The "Animation Properties" dialog: the animation's frame size, its looping, the display
// time of new frames and the GIF transparent colour. It edits copies of the options; the
// caller takes the six values after OK. Its check box, whether the dialog comes before a
// new animation, is stored in the options by the dialog itself on OK.

#include "app/AnimationHost.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QRadioButton;
class clsClampingSpin;
class clsColorPicker;
struct OrvexOptions;

class clsAnimProperties : public QDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        kRepeatForever = 4181,
        kRepeat = 4182,
        kDisplayTime = 1512,
        kRepeatTimes = 1511,
        kWidth = 1580,
        kHeight = 1510,
        kTransColor = 192,
        kShowBeforeNew = 4190,
    };
    enum Text : unsigned {
        kStrNewFileTitle = 359,    // "New Quillaret File"
        kStrPropertiesTitle = 360, // "Animation Properties"
    };
    static constexpr int kMinSize = 10;
    static constexpr int kMaxSize = 1600;
    static constexpr int kMaxRepeatTimes = 30000;
    static constexpr int kMinDisplayTime = 1;
    static constexpr int kMaxDisplayTime = 30000;

    // The values are taken from the options; OK stores the check box into them.
    explicit clsAnimProperties(OrvexOptions& options, QWidget* parent = nullptr);
    ~clsAnimProperties() override;

    // Before a new animation the dialog is titled "New Quillaret File".
    void SetNewFileMode(bool newFile);
    bool IsNewFileMode() const { return m_newFile; }

    // The values shown: repeat mode, repeat count, display time, width, height and colour.
    AnimationSettings GetSettings() const;

    // Reads the edits and corrects the first value out of its range, in the order width,
    // height, repeat count, display time: it goes to the bound it crossed and its edit takes
    // the focus. The later values are tested the next time.
    void CorrectValues();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The repeat count and its spin are enabled only for the "Repeat" choice.
    void ApplyRepeatMode();

    OrvexOptions& m_options;
    bool m_newFile = false;
    QRadioButton* m_forever;
    QRadioButton* m_repeat;
    clsClampingSpin* m_width;
    clsClampingSpin* m_height;
    clsClampingSpin* m_repeatTimes;
    clsClampingSpin* m_displayTime;
    clsColorPicker* m_transColor;
    QCheckBox* m_showBeforeNew;
};
