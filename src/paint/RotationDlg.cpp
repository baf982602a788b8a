/*
 * Connects the rotation controls to three fields (kind, angle and background colour) and paints a
 * live preview of the choice. The constructor loads the fields from the options and pushes them
 * into the controls. After that the flow is reversed: UpdateControls reads the controls back into
 * the fields and asks for a repaint. The paint callback then goes through PaintPreview and
 * PreviewPicture, which turn a new copy of the stored picture using the current fields.
 */
#include "paint/RotationDlg.h"

#include "common/ControlUtil.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "paint/PreviewArea.h"
#include "paint/SpinNumberEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum : int {
    kIdDegrees = 28401,
    kIdMirror = 28410,
    kIdByDegree = 28411,
    kIdLeft = 28412,
    kIdRight = 28413,
    kIdUpsideDown = 28414,
    kIdBackgroundLabel = 28415,
    kIdBackground = 28416,
    kIdInvert = 28418,
    kIdPreview = 1597,
};
enum : unsigned { kTipDegrees = 28445 };
constexpr int kPreviewMargin = 5;

} // namespace

clsRotationDlg::clsRotationDlg(clsPaintCtrl* ctrl, QWidget* parent)
    : clsEffectDlg(ctrl, tr("Rotation"), parent), m_degreeBox(new clsSpinNumberEdit),
      m_backgroundLabel(new QLabel(tr("Background color:"))), m_picker(new clsColorPicker),
      m_preview(new clsPreviewArea(
          palette().color(QPalette::Button), QSize(180, 180),
          [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this)) {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    // The kind is used below as an index into m_kinds, so a stored number outside 0 to 5 must be
    // pulled in: 9 becomes 5 (kByDegree) and -1 becomes 0 (kLeft).
    m_kind = std::clamp(options.RotationType, int(kLeft), int(kByDegree));
    m_degrees = options.RotationDegree;
    m_background = options.RotationBKColor;

    // The entries must stay in the order of the Kind enum, because a button's index serves as its
    // kind both here and in UpdateControls. "Invert" is third since kInvert is 2.
    const std::array<std::pair<QString, int>, 6> kinds{{{tr("Rotate &left"), kIdLeft},
                                                        {tr("Rotate &right"), kIdRight},
                                                        {tr("&Invert"), kIdInvert},
                                                        {tr("&Mirror"), kIdMirror},
                                                        {tr("&Upside down"), kIdUpsideDown},
                                                        {tr("&By degree:"), kIdByDegree}}};
    auto* group = new QButtonGroup(this);
    auto* choices = new QGridLayout;
    for (size_t i = 0; i < kinds.size(); ++i) {
        m_kinds[i] = new QRadioButton(kinds[i].first);
        SetControlId(m_kinds[i], kinds[i].second);
        group->addButton(m_kinds[i]);
        choices->addWidget(m_kinds[i], int(i), 0);
        connect(m_kinds[i], &QRadioButton::clicked, this, &clsRotationDlg::UpdateControls);
    }
    SetControlId(m_degreeBox, kIdDegrees);
    SetControlId(m_backgroundLabel, kIdBackgroundLabel);
    SetControlId(m_picker, kIdBackground);
    SetControlId(m_preview, kIdPreview);
    // The loop put each button in the row of its kind, so this lands beside "By degree" in row 5;
    // the colour label and picker share row 6.
    choices->addWidget(m_degreeBox, int(kByDegree), 1);
    choices->addWidget(m_backgroundLabel, int(kByDegree) + 1, 0, Qt::AlignRight);
    choices->addWidget(m_picker, int(kByDegree) + 1, 1);
    m_picker->setFixedSize(28, 22);
    auto* body = new QHBoxLayout;
    body->addLayout(choices);
    body->addWidget(m_preview, 1);
    SetBody(body);

    // The values go in before the signals are connected. A change reported earlier would run
    // UpdateControls, which would replace m_background with whatever the picker held before
    // SetColor.
    m_degreeBox->SetRange(0, 359);
    m_degreeBox->SetValue(m_degrees);
    m_kinds[size_t(m_kind)]->setChecked(true);
    // The classic look, the arrow alone, and no "Transparent" button.
    m_picker->SetFlat(false);
    m_picker->SetArrowOnly(true);
    m_picker->SetTextButton(QString());
    m_picker->SetColor(m_background);
    AddControlTooltip(m_degreeBox->Edit(), kTipDegrees);
    connect(m_degreeBox, &clsSpinNumberEdit::Changed, this, &clsRotationDlg::UpdateControls);
    connect(m_picker, &clsCoolCombo::Notified, this, [this](int, int) { UpdateControls(); });
    // Setting a radio button by setChecked does not emit clicked, so the enabled states for the
    // starting kind have to be set by this direct call.
    UpdateControls();
}

void clsRotationDlg::SetPreviewImage(const clsDIBSection& image) {
    m_previewImage.CopyFrom(image);
    m_preview->update();
}

void clsRotationDlg::UpdateControls() {
    // The button group is exclusive, so at most one button matches; if none is checked, m_kind
    // keeps its value.
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds[i]->isChecked()) {
            m_kind = int(i);
        }
    }
    // Angle and colour are read for every kind, even when their controls are about to be disabled.
    m_degrees = m_degreeBox->Value();
    m_background = m_picker->GetColor();
    const bool byDegree = m_kind == kByDegree;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_degreeBox, m_backgroundLabel, m_picker}) {
        control->setEnabled(byDegree);
    }
    m_preview->update();
}

// Starts again from the untouched m_previewImage on each call, so turns do not add up: 30 degrees
// followed by 40 shows 40, not 70. A failed copy gives false just like a missing one.
bool clsRotationDlg::PreviewPicture(clsDIBSection& picture) const {
    if (m_previewImage.IsEmpty() || !picture.CopyFrom(m_previewImage)) {
        return false;
    }
    RotateByKind(picture, m_kind, m_degrees, m_background);
    return true;
}

void clsRotationDlg::PaintPreview(QPainter& painter, const QRect& area) const {
    clsDIBSection picture;
    if (!PreviewPicture(picture)) {
        return;
    }
    // Centres the picture but keeps the margin at the left and top when it is too large: in a
    // width of 180, a picture 100 wide starts at 40, and one 176 wide starts at 5 instead of 2.
    const int x = std::max(kPreviewMargin, (area.width() - picture.GetWidth()) / 2);
    const int y = std::max(kPreviewMargin, (area.height() - picture.GetHeight()) / 2);
    picture.Draw(painter, area.left() + x, area.top() + y);
}
