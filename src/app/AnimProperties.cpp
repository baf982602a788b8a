/*
 * Edits the animation's size, looping, default display time and transparent colour in widgets that
 * the constructor fills from the options. Whenever one of the four number edits is finished,
 * CorrectValues commits and checks them all, and accept runs it once more before the dialog
 * closes. GetSettings reads the widgets directly, so the dialog must still exist when it is
 * called. The options are held by reference and written in accept alone, so cancelling leaves them
 * as they were.
 */
#include "app/AnimProperties.h"

#include "app/ClampingSpin.h"
#include "app/DialogButtons.h"
#include "common/OrvexOptions.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The label is created without a parent; the layout it is added to hands it to the group box,
// which then owns it.
QLabel* MakeLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The options must outlive the dialog, because accept writes through the stored reference.
clsAnimProperties::clsAnimProperties(OrvexOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options),
      m_forever(new QRadioButton(QStringLiteral("Repeat &forever"), this)),
      m_repeat(new QRadioButton(QStringLiteral("&Repeat "), this)),
      m_width(MakeClampingSpin(kWidth, kMinSize, kMaxSize, options.PageSizeX, this)),
      m_height(MakeClampingSpin(kHeight, kMinSize, kMaxSize, options.PageSizeY, this)),
      m_repeatTimes(MakeClampingSpin(kRepeatTimes, 0, kMaxRepeatTimes, options.RepeatTimes, this)),
      m_displayTime(MakeClampingSpin(kDisplayTime, kMinDisplayTime, kMaxDisplayTime,
                                     options.DisplayTimes, this)),
      m_transColor(new clsColorPicker(this)),
      m_showBeforeNew(new QCheckBox(
          QStringLiteral("&Show this dialog before creating a new Quillaret file"), this)) {
    SetControlId(m_forever, kRepeatForever);
    SetControlId(m_repeat, kRepeat);
    SetControlId(m_transColor, kTransColor);
    SetControlId(m_showBeforeNew, kShowBeforeNew);

    auto* size = new QGroupBox(QStringLiteral("Frame size"), this);
    auto* sizeGrid = new QGridLayout(size);
    sizeGrid->addWidget(MakeLabel(QStringLiteral("Width:"), m_width), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(MakeLabel(QStringLiteral("Height:"), m_height), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);

    auto* color = new QGroupBox(QStringLiteral("Color"), this);
    auto* colorRow = new QHBoxLayout(color);
    colorRow->addWidget(MakeLabel(QStringLiteral("GIF transparent color:"), m_transColor));
    colorRow->addWidget(m_transColor);
    colorRow->addStretch();
    m_transColor->setFixedSize(60, 22);
    m_transColor->SetFlat(false);
    m_transColor->SetArrowOnly(true);
    m_transColor->SetTextButton(QStringLiteral("No GIF Transparent Color"));
    m_transColor->SetColor(options.TransColor);

    auto* looping = new QGroupBox(QStringLiteral("Animation looping"), this);
    auto* loopGrid = new QGridLayout(looping);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_forever);
    modes->addButton(m_repeat);
    loopGrid->addWidget(m_forever, 0, 0, 1, 3);
    loopGrid->addWidget(m_repeat, 1, 0);
    loopGrid->addWidget(m_repeatTimes, 1, 1);
    // The range in this text is written by hand and has to follow kMaxRepeatTimes.
    loopGrid->addWidget(new QLabel(QStringLiteral("times  (0 - 30000)"), looping), 1, 2);
    (options.RepeatType == 1 ? m_repeat : m_forever)->setChecked(true);

    auto* display = new QGroupBox(QStringLiteral("Default display time for new frames"), this);
    auto* displayRow = new QHBoxLayout(display);
    displayRow->addWidget(
        MakeLabel(QStringLiteral("Display time (in 1/100th sec.):"), m_displayTime));
    displayRow->addWidget(m_displayTime);

    // Go by the value, not the field's name: nonzero ticks the "Show this dialog" box, and accept
    // stores 1 for a ticked box.
    m_showBeforeNew->setChecked(options.SkipStartDlg != 0);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(size);
    top->addWidget(color);
    layout->addLayout(top);
    layout->addWidget(looping);
    layout->addWidget(display);
    layout->addWidget(m_showBeforeNew);
    layout->addWidget(MakeOkCancelButtons(this));

    // The clicked signal is not emitted by setChecked, so the choice made above does not reach
    // ApplyRepeatMode; the call at the end of the constructor sets the first state.
    for (QRadioButton* mode : {m_forever, m_repeat}) {
        connect(mode, &QRadioButton::clicked, this, &clsAnimProperties::ApplyRepeatMode);
    }
    // editingFinished comes when Enter is pressed or the edit loses the focus, not at each typed
    // digit, so a half-typed number is left alone.
    for (clsClampingSpin* edit : {m_width, m_height, m_repeatTimes, m_displayTime}) {
        connect(edit, &QSpinBox::editingFinished, this, &clsAnimProperties::CorrectValues);
    }
    SetNewFileMode(false);
    ApplyRepeatMode();
}

// The child widgets are deleted by the QWidget base destructor, after this body has run. An edit
// losing the focus at that time would emit editingFinished into CorrectValues on an object whose
// derived part is already gone.
clsAnimProperties::~clsAnimProperties() {
    // The edits' last focus change comes too late for the dialog.
    for (clsClampingSpin* edit : {m_width, m_height, m_repeatTimes, m_displayTime}) {
        // The null signal and null slot are wildcards: every connection from the edit to this
        // dialog goes.
        disconnect(edit, nullptr, this, nullptr);
    }
}

// The mode changes the flag and the title; the values and the check box stay as they are.
void clsAnimProperties::SetNewFileMode(bool newFile) {
    m_newFile = newFile;
    setWindowTitle(platform::StringTable::Text(newFile ? kStrNewFileTitle : kStrPropertiesTitle));
}

// Selecting the width's text lets the first typed digit replace the old number.
void clsAnimProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_width->setFocus();
    m_width->selectAll();
}

AnimationSettings clsAnimProperties::GetSettings() const {
    AnimationSettings settings;
    // Anything but the "Repeat" choice is returned as 0. A RepeatType of 2 in the options
    // therefore shows as "Repeat forever" and comes back as 0.
    settings.repeatType = m_repeat->isChecked() ? 1 : 0;
    settings.repeatTimes = m_repeatTimes->value();
    settings.displayTimes = m_displayTime->value();
    settings.width = m_width->value();
    settings.height = m_height->value();
    settings.transColor = m_transColor->GetColor();
    return settings;
}

void clsAnimProperties::ApplyRepeatMode() {
    // The count keeps its value while it is disabled, and is still returned.
    m_repeatTimes->setEnabled(m_repeat->isChecked());
}

// With 5 typed as the width and 2000 as the height, the width becomes 10 and takes the focus, and
// the function returns before it asks the height.
void clsAnimProperties::CorrectValues() {
    const std::array<clsClampingSpin*, 4> order{m_width, m_height, m_repeatTimes, m_displayTime};
    // All four texts are read first, so value() is up to date even for the edits behind the one
    // that ends the second loop.
    for (clsClampingSpin* edit : order) {
        edit->interpretText();
    }
    for (clsClampingSpin* edit : order) {
        if (edit->TakeClamped()) {
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
}

// CorrectValues reports nothing back, so OK closes the dialog even after a correction, and
// GetSettings then returns the corrected value.
void clsAnimProperties::accept() {
    CorrectValues();
    m_options.SkipStartDlg = m_showBeforeNew->isChecked() ? 1 : 0;
    QDialog::accept();
}
