/*
 * Edits the arrow settings in place in the program's options. The constructor copies the options
 * into the fields and into a saved set; each complete change then goes through OnChange into the
 * options and repaints the preview. Accepting needs no further step, since the options already
 * hold the values, while reject writes the saved set back.
 */
#include "paint/ArrowSettingsDlg.h"

#include "common/ControlUtil.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ControlId.h"
#include "objects/ArrowGeometry.h"
#include "objects/SmoothDrawing.h"
#include "paint/PreviewArea.h"
#include "paint/SpinNumberEdit.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum : int {
    kIdWidth = 28401,
    kIdLength = 28404,
    kIdStart = 28406,
    kIdEnd = 28408,
    kIdBoth = 28409,
    kIdPreview = 1597,
};
enum : unsigned {
    kTipWidth = 28454,
    kTipLength = 28455,
    kTipStart = 28456,
    kTipEnd = 28457,
    kTipBoth = 28458
};
constexpr int kMinSize = 1;
constexpr int kMaxSize = 50;
constexpr int kLineInset = 10;

OrvexOptions& Options() {
    return ProgramEnvironment::Get().Options();
}

} // namespace

// The saved position is the option as found, while m_position is clamped for use as an index into
// the three buttons. An option of 7 selects button 2, yet rejecting the dialog writes 7 back.
clsArrowSettingsDlg::clsArrowSettingsDlg(QWidget* parent)
    : QDialog(parent), m_width(Options().ArrowWidth), m_length(Options().ArrowLength),
      m_position(std::clamp(Options().ArrowPointType, 0, 2)), m_savedWidth(m_width),
      m_savedLength(m_length), m_savedPosition(Options().ArrowPointType),
      m_widthBox(new clsSpinNumberEdit),
      m_lengthBox(new clsSpinNumberEdit), m_positions{new QRadioButton(tr("&Start of the line")),
                                                      new QRadioButton(tr("&End of the line")),
                                                      new QRadioButton(tr("&Both ends"))},
      m_preview(new clsPreviewArea(
          QColor(Qt::white), QSize(240, 110),
          [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this)) {
    setWindowTitle(tr("Arrow Settings"));
    SetControlId(m_widthBox, kIdWidth);
    SetControlId(m_lengthBox, kIdLength);
    SetControlId(m_positions[0], kIdStart);
    SetControlId(m_positions[1], kIdEnd);
    SetControlId(m_positions[2], kIdBoth);
    SetControlId(m_preview, kIdPreview);

    auto* sizes = new QFormLayout;
    sizes->addRow(tr("Width:"), m_widthBox);
    sizes->addRow(tr("Length:"), m_lengthBox);
    auto* placeBox = new QGroupBox(this);
    auto* place = new QVBoxLayout(placeBox);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* radio : m_positions) {
        group->addButton(radio);
        place->addWidget(radio);
        // clicked is sent for the user's clicks and not for setChecked, so selecting the initial
        // button below does not write to the options.
        connect(radio, &QRadioButton::clicked, this, &clsArrowSettingsDlg::OnChange);
    }
    auto* top = new QHBoxLayout;
    top->addLayout(sizes);
    top->addWidget(placeBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_preview, 1);
    layout->addWidget(buttons);

    m_widthBox->SetRange(kMinSize, kMaxSize);
    m_lengthBox->SetRange(kMinSize, kMaxSize);
    m_widthBox->SetValue(m_width);
    m_lengthBox->SetValue(m_length);
    m_positions[size_t(m_position)]->setChecked(true);
    AddControlTooltip(m_widthBox->Edit(), kTipWidth);
    AddControlTooltip(m_lengthBox->Edit(), kTipLength);
    AddControlTooltip(m_positions[0], kTipStart);
    AddControlTooltip(m_positions[1], kTipEnd);
    AddControlTooltip(m_positions[2], kTipBoth);
    // Connected after the fields are filled. Earlier, setting the width could run OnChange while
    // the length field did not yet hold its value, and that would go into the options.
    connect(m_widthBox, &clsSpinNumberEdit::Changed, this, &clsArrowSettingsDlg::OnChange);
    connect(m_lengthBox, &clsSpinNumberEdit::Changed, this, &clsArrowSettingsDlg::OnChange);
    m_ready = true;
    m_preview->update();
}

int clsArrowSettingsDlg::DoModal() {
    return exec();
}

void clsArrowSettingsDlg::OnChange() {
    // A field is empty while the user retypes its number. The options then keep the last complete
    // values until both fields hold something again.
    if (m_ready && (m_widthBox->IsEmpty() || m_lengthBox->IsEmpty())) {
        return;
    }
    m_width = m_widthBox->Value();
    m_length = m_lengthBox->Value();
    // The array index is the value of ArrowPointType: 0 start, 1 end, 2 both.
    for (size_t i = 0; i < m_positions.size(); ++i) {
        if (m_positions[i]->isChecked()) {
            m_position = int(i);
        }
    }
    // The options follow the fields at once: the preview and the paint tools draw with them.
    OrvexOptions& options = Options();
    options.ArrowPointType = m_position;
    options.ArrowLength = m_length;
    options.ArrowWidth = m_width;
    m_preview->update();
}

// Qt also comes here for the Escape key and the window's close button, so these restore the
// options just as Cancel does.
void clsArrowSettingsDlg::reject() {
    OrvexOptions& options = Options();
    options.ArrowWidth = m_savedWidth;
    options.ArrowLength = m_savedLength;
    options.ArrowPointType = m_savedPosition;
    QDialog::reject();
}

// Reads the position and sizes from the members, which OnChange sets before it asks for the
// repaint, and the arrow type and pen width from the options. It writes nothing.
void clsArrowSettingsDlg::PaintPreview(QPainter& painter, const QRect& area) {
    const OrvexOptions& options = Options();
    const int y = area.top() + area.height() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect's right edge is inclusive, hence the + 1: an area 240 wide from 0 has right() 239, and
    // the line runs from 10 to 230, equally far from both sides.
    DrawArrowLine(painter, platform::Point(area.left() + kLineInset, y),
                  platform::Point(area.right() + 1 - kLineInset, y), platform::RGB(0, 0, 0),
                  options.ArrowType, m_position, m_length, m_width, options.PenWidth, 255,
                  kDashSolid, false);
}

bool RunArrowSettingsDlg(QWidget* parent) {
    clsArrowSettingsDlg dialog(parent);
    // The fields were written to the options as they changed; Cancel put the old ones back.
    return dialog.DoModal() == QDialog::Accepted;
}
