/*
 * Edits the defaults for new objects on a private set of controls and a private font copy. The
 * constructor loads both from the options, grouping the controls in labelled grids, and Store
 * writes everything back in one go. In between, leaving a size or width edit runs CorrectValues
 * over all four of them, and ChooseFont replaces only the page's font and its sample. Because
 * typed text may not yet be a value, both CorrectValues and Store have the edits interpret their
 * text before reading them.
 */
#include "app/OptionsObjDfltsDlg.h"

#include "app/ClampingSpin.h"
#include "common/OrvexOptions.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/IconSet.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr uint8_t kAntialiasedQuality = 4;

clsColorPicker* MakePicker(int id, platform::COLORREF color, QWidget* parent) {
    auto* picker = new clsColorPicker(parent);
    SetControlId(picker, id);
    picker->setFixedSize(60, 22);
    picker->SetFlat(false);
    picker->SetArrowOnly(true);
    picker->SetColor(color);
    return picker;
}

// A list of string-table texts, the value's entry chosen.
QComboBox* MakeChoice(int id, std::initializer_list<unsigned> texts, int value, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    SetControlId(combo, id);
    for (unsigned text : texts) {
        combo->addItem(platform::StringTable::Text(text));
    }
    // The stored value is the position in the list, so the order of the texts is part of the
    // option's meaning: line style 2 picks kStrDash. A value outside the list leaves nothing
    // selected, index -1, which Store turns into 0.
    combo->setCurrentIndex(value);
    return combo;
}

// A label, its control beside it, in the grid's next row.
void AddRow(QGridLayout* grid, const QString& label, QWidget* control) {
    // An empty QGridLayout already reports one row, so the first pair lands in row 1 and the next
    // in row 2; row 0 stays empty and takes no height of its own.
    const int row = grid->rowCount();
    // The label needs no parent here, as adding it to the group's grid gives it one.
    auto* text = new QLabel(label);
    text->setBuddy(control);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
}

} // namespace

clsOptionsObjDfltsDlg::clsOptionsObjDfltsDlg(const OrvexOptions& options, QWidget* parent)
    : QWidget(parent), m_font(options.DefaultObjectFont),
      m_width(MakeClampingSpin(kWidth, kMinSize, kMaxSize, options.ObjSizeX, this)),
      m_height(MakeClampingSpin(kHeight, kMinSize, kMaxSize, options.ObjSizeY, this)),
      m_lineColor(MakePicker(kLineColor, options.ObjFrgndColor, this)),
      m_lineStyle(
          MakeChoice(kLineStyle, {kStrSolid, kStrDot, kStrDash}, options.DfltLineStyle, this)),
      m_lineWidth(MakeClampingSpin(kLineWidth, 0, kMaxLineWidth, options.ObjPenWidth, this)),
      m_fillColor(MakePicker(kFillColor, options.ObjBkgndColor, this)),
      m_drawingStyle(
          MakeChoice(kDrawingStyle, {kStrOpaque, kStrTranslucent}, options.ObjRectStyle, this)),
      m_brushWidth(MakeClampingSpin(kBrushWidth, 1, kMaxLineWidth, options.ObjBrushWidth, this)),
      m_opacity(MakeClampingSpin(kOpacity, 0, kMaxOpacity, options.DfltOpacity, this)),
      m_keepAspectRatio(new QCheckBox(QStringLiteral("Keep aspect ratio"), this)),
      m_textColor(MakePicker(kTextColor, options.ObjTextColor, this)),
      m_fontSample(new QLabel(QStringLiteral("AaBbYyZz"), this)) {
    setWindowTitle(QStringLiteral("Default New Object Values"));
    // Set on the page's copy before the sample is drawn. Store writes the copy back, so OK saves
    // this quality even when no font was chosen.
    m_font.lfQuality = kAntialiasedQuality;
    SetControlId(m_keepAspectRatio, kKeepAspectRatio);
    SetControlId(m_fontSample, kFontSample);
    m_keepAspectRatio->setChecked(options.DfltKeepAspectRatio != 0);
    m_fontSample->setFont(m_font.ToQFont());
    m_fontSample->setFrameShape(QFrame::StyledPanel);
    m_fontSample->setMinimumHeight(40);
    auto* fontButton =
        new QPushButton(clsIconSet::NamedIcon(QStringLiteral("font-scalable")), QString(), this);
    SetControlId(fontButton, kFontButton);
    connect(fontButton, &QPushButton::clicked, this, &clsOptionsObjDfltsDlg::ChooseFont);

    // Giving the box to the grid's constructor installs the grid as its layout, so AddRow can fill
    // it at once.
    const auto group = [this](const QString& title) {
        auto* box = new QGroupBox(title, this);
        return std::make_pair(box, new QGridLayout(box));
    };
    auto [size, sizeGrid] = group(QStringLiteral("Object Size"));
    AddRow(sizeGrid, QStringLiteral("Width:"), m_width);
    AddRow(sizeGrid, QStringLiteral("Height:"), m_height);
    auto [line, lineGrid] = group(QStringLiteral("Border / Line"));
    AddRow(lineGrid, QStringLiteral("Color:"), m_lineColor);
    AddRow(lineGrid, QStringLiteral("Style:"), m_lineStyle);
    AddRow(lineGrid, QStringLiteral("Width:"), m_lineWidth);
    auto [fill, fillGrid] = group(QStringLiteral("Fill / Drawing"));
    AddRow(fillGrid, QStringLiteral("Color:"), m_fillColor);
    AddRow(fillGrid, QStringLiteral("Drawing style:"), m_drawingStyle);
    AddRow(fillGrid, QStringLiteral("Brush line width:"), m_brushWidth);
    // The fill group spans two rows of the page and can be taller than its content; the empty row
    // after the last one takes the extra height and keeps the controls at the top.
    fillGrid->setRowStretch(fillGrid->rowCount(), 1);
    auto [image, imageGrid] = group(QStringLiteral("Image"));
    AddRow(imageGrid, QStringLiteral("Opacity:"), m_opacity);
    imageGrid->addWidget(m_keepAspectRatio, imageGrid->rowCount(), 0, 1, 2);
    auto [text, textGrid] = group(QStringLiteral("Text"));
    AddRow(textGrid, QStringLiteral("Color:"), m_textColor);
    AddRow(textGrid, QStringLiteral("Font :"), fontButton);
    textGrid->addWidget(m_fontSample, textGrid->rowCount(), 0, 1, 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(size, 0, 0);
    layout->addWidget(image, 1, 0);
    layout->addWidget(text, 2, 0);
    layout->addWidget(line, 0, 1);
    layout->addWidget(fill, 1, 1, 2, 1);

    // The opacity edit is left out, so leaving it neither runs CorrectValues nor moves the focus.
    for (clsClampingSpin* edit : {m_width, m_height, m_lineWidth, m_brushWidth}) {
        connect(edit, &QSpinBox::editingFinished, this, &clsOptionsObjDfltsDlg::CorrectValues);
    }
}

clsOptionsObjDfltsDlg::~clsOptionsObjDfltsDlg() {
    // The edits' last focus change comes too late for the page.
    for (clsClampingSpin* edit : {m_width, m_height, m_lineWidth, m_brushWidth}) {
        disconnect(edit, nullptr, this, nullptr);
    }
}

void clsOptionsObjDfltsDlg::CorrectValues() {
    const std::array<clsClampingSpin*, 4> order{m_brushWidth, m_lineWidth, m_width, m_height};
    clsClampingSpin* corrected = nullptr;
    for (clsClampingSpin* edit : order) {
        // The text is interpreted first, so that a number just typed is judged rather than the
        // value before it.
        edit->interpretText();
        if (edit->TakeClamped()) {
            // The loop goes on after a hit, so every edit is corrected and the last hit wins. With
            // line width 150 and width 5 typed, they become 100 and 10, and the focus goes to the
            // width.
            corrected = edit;
        }
    }
    if (corrected) {
        corrected->setFocus();
        corrected->selectAll();
    }
}

void clsOptionsObjDfltsDlg::ChooseFont() {
    const platform::Choice<platform::LogFont> choice =
        platform::PromptService::Get().ChooseFont(m_font, false, {});
    // A cancelled or failed choice leaves both the font and its sample alone.
    if (choice.outcome != platform::ChoiceOutcome::Chosen) {
        return;
    }
    m_font = choice.value;
    m_fontSample->setFont(m_font.ToQFont());
}

void clsOptionsObjDfltsDlg::Store(OrvexOptions& options) const {
    // OK can be pressed by keyboard while an edit still has the focus, so pending text is taken in
    // first; opacity is included here.
    for (clsClampingSpin* edit : {m_width, m_height, m_lineWidth, m_brushWidth, m_opacity}) {
        edit->interpretText();
    }
    options.ObjSizeX = m_width->value();
    options.ObjSizeY = m_height->value();
    options.ObjFrgndColor = m_lineColor->GetColor();
    options.ObjBkgndColor = m_fillColor->GetColor();
    options.ObjTextColor = m_textColor->GetColor();
    options.ObjPenWidth = m_lineWidth->value();
    options.ObjBrushWidth = m_brushWidth->value();
    // An empty selection gives -1, which is stored as the first entry.
    options.ObjRectStyle = std::max(0, m_drawingStyle->currentIndex());
    options.DfltLineStyle = std::max(0, m_lineStyle->currentIndex());
    options.DfltOpacity = m_opacity->value();
    options.DfltKeepAspectRatio = m_keepAspectRatio->isChecked() ? 1 : 0;
    options.DefaultObjectFont = m_font;
}
