/*
 * Runs the image editor as a modal dialog around a paint control. EditImage loads the caller's
 * picture into the control, runs the dialog and, after OK, stores the settings and copies the
 * result back. The constructor builds and connects the widgets, and OnInitDialog gives them their
 * start values. Slider and control keep each other's zoom in step, with signals blocked in one
 * direction so that they don't call each other in a circle. Three effects preview on the image
 * itself over a saved undo state, whereas rotation previews on a reduced copy and changes the
 * image only after OK.
 */
#include "paint/PaintBitmapEditDlg.h"

#include "common/ControlUtil.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ControlId.h"
#include "controls/HoverButton.h"
#include "image/ExtDib.h"
#include "paint/AdjustColorDlg.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using platform::Size;

namespace {

enum : int {
    kIdSlider = 28000,
    kIdPaintCtrl = 28004,
    kIdImageStatus = 28007,
    kIdSelectionStatus = 28011,
    kIdZoomText = 28037,
    kIdGrid = 28047,
    kIdSmooth = 28048,
    kIdColor = 28500,
    kIdSmoothness = 28501,
    kIdHueSaturation = 28502,
    kIdRotation = 28503,
    kIdToolsBar = 28507,
};
enum : unsigned { kTipSmooth = 28421, kTipGrid = 28422 };

// The scale beside the slider: each label with the slider position of its tick.
struct ScaleLabel {
    int id;
    const char* text;
    double position;
};
// Positions count quarters of 1X: 4 is 1X, 8 is 2X and 40 is 10X. Entry i belongs to
// m_scaleLabels[i].
constexpr std::array<ScaleLabel, 8> kScale{{
    {28001, "1/10", 0.2}, // four fifths of a tick step beyond the first tick
    {28012, "1/2", 2},
    {28002, "> 1X", 4},
    {28008, "2X", 8},
    {28009, "4X", 16},
    {28003, "6X", 24},
    {28010, "8X", 32},
    {28006, "10X", 40},
}};
// Fills the strip and is also handed to SetPicture as its key, so both places must use the same
// colour.
constexpr QRgb kStripKey = qRgb(255, 0, 255);

OrvexOptions& Options() {
    return ProgramEnvironment::Get().Options();
}

// The four pictures of an effect button (normal, hot, pressed, blocked) with its text, wide
// and high enough for the text in the font.
QImage EffectButtonStrip(const QString& text, const QFont& font, const QPalette& palette) {
    const QFontMetrics metrics(font);
    // Text 120 pixels wide gives a button of 136; text of 80 would give 96 and is raised to 110.
    const QSize size(std::max(110, metrics.horizontalAdvance(text) + 16),
                     std::max(24, metrics.height() + 8));
    QImage strip(size.width() * 4, size.height(), QImage::Format_RGB32);
    strip.fill(kStripKey);
    QPainter painter(&strip);
    painter.setFont(font);
    // The frame's place in the strip is the button state it shows, so the numbers here must agree
    // with clsHoverButton's state constants.
    for (int frame = 0; frame < 4; ++frame) {
        const QRect face(frame * size.width(), 0, size.width(), size.height());
        const bool hot = frame == clsHoverButton::kHot;
        const bool pressed = frame == clsHoverButton::kPressed;
        painter.fillRect(face.adjusted(1, 1, -1, -1),
                         hot ? palette.color(QPalette::Light) : palette.color(QPalette::Button));
        painter.setPen(pressed ? palette.color(QPalette::Dark) : palette.color(QPalette::Mid));
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height; without the cut it would run into the next frame.
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        painter.setPen(frame == clsHoverButton::kBlocked ? palette.color(QPalette::Mid)
                                                         : palette.color(QPalette::ButtonText));
        painter.drawText(face.translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter, text);
    }
    return strip;
}

} // namespace

// Builds, lays out and connects the widgets; ranges, slider value and check marks wait for
// OnInitDialog. The grid and smooth flags start from the options but are working copies, which
// EditImage writes back only after OK.
clsPaintBitmapEditDlg::clsPaintBitmapEditDlg(QWidget* parent)
    : clsPaintDlg(kTemplateId, parent), m_ctrl(new clsPaintCtrl(this)),
      m_toolsBar(new clsPaintToolsBar(this)), m_slider(new QSlider(Qt::Vertical, this)),
      m_scale(new QWidget(this)), m_zoomText(new QLabel(QStringLiteral("100%"), this)),
      m_imageStatus(new QLabel(tr("Image size:"), this)),
      m_selectionStatus(new QLabel(tr("Selection:"), this)),
      m_gridBox(new QCheckBox(tr("&Grid"), this)), m_smoothBox(new QCheckBox(tr("&Smooth"), this)),
      m_grid(Options().ShowGrid400 != 0), m_smooth(Options().HQZooming != 0) {
    setWindowTitle(tr("Image Editor"));
    setSizeGripEnabled(true);
    SetControlId(m_ctrl, kIdPaintCtrl);
    SetControlId(m_toolsBar, kIdToolsBar);
    SetControlId(m_slider, kIdSlider);
    SetControlId(m_zoomText, kIdZoomText);
    SetControlId(m_imageStatus, kIdImageStatus);
    SetControlId(m_selectionStatus, kIdSelectionStatus);
    SetControlId(m_gridBox, kIdGrid);
    SetControlId(m_smoothBox, kIdSmooth);

    // The order must match kColorButton, kSmoothnessButton, kHueSaturationButton and
    // kRotationButton: the buttons are stored by their place here and connected by those indexes.
    const std::array<std::pair<QString, int>, 4> effects{
        {{tr("Color"), kIdColor},
         {tr("Smoothness"), kIdSmoothness},
         {tr("Hue && Saturation"), kIdHueSaturation},
         {tr("Rotation"), kIdRotation}}};
    auto* effectRow = new QHBoxLayout;
    for (size_t i = 0; i < effects.size(); ++i) {
        auto* button = new clsHoverButton(this);
        QString text = effects[i].first;
        // The picture is drawn without mnemonic handling, so a doubled "&&" would appear as two
        // characters.
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        button->setText(text);
        button->SetPicture(EffectButtonStrip(text, font(), palette()), kStripKey);
        SetControlId(button, effects[i].second);
        effectRow->addWidget(button);
        m_effects[i] = button;
    }
    effectRow->addStretch(1);
    connect(m_effects[kColorButton], &QAbstractButton::clicked, this,
            &clsPaintBitmapEditDlg::OnColor);
    connect(m_effects[kSmoothnessButton], &QAbstractButton::clicked, this,
            &clsPaintBitmapEditDlg::OnSmoothness);
    connect(m_effects[kHueSaturationButton], &QAbstractButton::clicked, this,
            &clsPaintBitmapEditDlg::OnHueSaturation);
    connect(m_effects[kRotationButton], &QAbstractButton::clicked, this,
            &clsPaintBitmapEditDlg::OnRotation);

    // The scale labels in a small font, each beside its tick.
    QFont small = font();
    small.setPointSize(7);
    for (size_t i = 0; i < kScale.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(kScale[i].text), m_scale);
        label->setFont(small);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetControlId(label, kScale[i].id);
        m_scaleLabels[i] = label;
    }
    m_scale->setFixedWidth(34);
    // A vertical slider has its minimum at the bottom by default; inverted, position 0 is at the
    // top, which is where PlaceScaleLabels starts counting.
    m_slider->setInvertedAppearance(true);
    m_slider->setInvertedControls(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* zoom = new QVBoxLayout;
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(0);
    sliderRow->addWidget(m_scale);
    sliderRow->addWidget(m_slider);
    zoom->addLayout(sliderRow, 1);
    zoom->addWidget(m_zoomText, 0, Qt::AlignHCenter);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_gridBox);
    checks->addWidget(m_smoothBox);
    checks->addStretch(1);
    auto* status = new QVBoxLayout;
    status->addWidget(m_imageStatus);
    status->addWidget(m_selectionStatus);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(status, 1);
    bottom->addWidget(buttons, 0, Qt::AlignBottom);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_toolsBar, 0, 0, Qt::AlignTop);
    grid->addWidget(m_ctrl, 0, 1);
    grid->addLayout(zoom, 0, 2);
    grid->addLayout(checks, 1, 1);
    // Under the whole width: the effect buttons keep their whole captions also when the
    // screen leaves the dialog little room.
    grid->addLayout(effectRow, 2, 0, 1, 3);
    grid->addLayout(bottom, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    m_ctrl->setMinimumSize(320, 240);
    // No larger than the screen, so that a small or scaled screen shows the whole window.
    resize(QSize(760, 520).boundedTo(screen()->availableGeometry().size()));

    m_toolsBar->CreateToolsBar(m_ctrl);
    m_ctrl->SetTextEditor(clsPaintTextFmtBar::MakeEditor(m_ctrl));
    connect(m_ctrl, &clsPaintCtrl::ImageStatusChanged, m_imageStatus, &QLabel::setText);
    connect(m_ctrl, &clsPaintCtrl::SelectionStatusChanged, m_selectionStatus, &QLabel::setText);
    // The list has a single element type, so a signal added here must have the same signature as
    // the others.
    for (auto signal :
         {&clsPaintCtrl::ImageChanged, &clsPaintCtrl::ColorSampled, &clsPaintCtrl::ModeChanged}) {
        connect(m_ctrl, signal, m_toolsBar, &clsPaintToolsBar::OnUpdateCmdUI);
    }
    connect(m_ctrl, &clsPaintCtrl::MagChanged, this, &clsPaintBitmapEditDlg::OnMagChanged);
    connect(m_slider, &QSlider::actionTriggered, this, &clsPaintBitmapEditDlg::OnSliderAction);
    connect(m_slider, &QSlider::valueChanged, this, &clsPaintBitmapEditDlg::OnSliderMoved);
    // clicked, unlike toggled, isn't emitted by setChecked, so setting the box from code doesn't
    // come through here.
    connect(m_gridBox, &QCheckBox::clicked, this, [this](bool on) {
        m_grid = on;
        m_ctrl->SetGrid(on);
    });
    connect(m_smoothBox, &QCheckBox::clicked, this, [this](bool on) {
        m_smooth = on;
        m_ctrl->SetSmoothZoom(on);
    });
}

clsPaintBitmapEditDlg::~clsPaintBitmapEditDlg() = default;

int clsPaintBitmapEditDlg::DoModal() {
    // An editor opened without a picture starts with a new one; if that can't be made, the dialog
    // isn't shown and the caller sees the same result as for Cancel.
    if (m_ctrl->GetImage().IsEmpty() && !m_ctrl->NewImage(-1, -1, -1)) {
        return QDialog::Rejected;
    }
    EnsureInitDialog();
    raise();
    activateWindow();
    return exec();
}

bool clsPaintBitmapEditDlg::OnInitDialog() {
    clsPaintDlg::OnInitDialog();
    m_slider->setRange(0, kSliderMax);
    m_slider->setPageStep(4);
    m_slider->setTickPosition(QSlider::TicksLeft);
    m_slider->setTickInterval(4);
    {
        // Position 4 is 1X, which the zoom text already says. Blocking the signal keeps
        // OnSliderMoved from setting the control's zoom during the set-up.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(4);
    }
    m_gridBox->setChecked(m_grid);
    m_smoothBox->setChecked(m_smooth);
    m_ctrl->SetTool(kToolAreaSelection);
    // Setting the check boxes doesn't run their click handlers, so the control has to be told both
    // flags separately.
    m_ctrl->SetGrid(m_grid);
    m_ctrl->SetSmoothZoom(m_smooth);
    m_ctrl->SetTransparentMode(true);
    m_ctrl->SetCentered(true);
    m_ctrl->ResetState();
    m_toolsBar->OnUpdateCmdUI();
    AddControlTooltip(m_smoothBox, kTipSmooth);
    AddControlTooltip(m_gridBox, kTipGrid);
    // Smooth zooming is always available here.
    m_smoothBox->setEnabled(true);
    PlaceScaleLabels();
    return true;
}

void clsPaintBitmapEditDlg::resizeEvent(QResizeEvent* event) {
    clsPaintDlg::resizeEvent(event);
    // The labels are placed by hand and not by a layout, so they have to follow the slider's new
    // height here.
    PlaceScaleLabels();
}

// Puts each label level with the centre of the slider's handle at that label's position. The
// centre travels from half a handle below the top to half a handle above the bottom: with a slider
// of 420 pixels and a handle of 20 the span is 400, and a label halfway through the range is
// centred 10 + 200 = 210 pixels below the slider's top.
void clsPaintBitmapEditDlg::PlaceScaleLabels() {
    const int handle = m_slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, m_slider);
    // A slider shorter than its handle would give a negative span and reverse the labels.
    const int span = std::max(0, m_slider->height() - handle);
    // Slider and scale have the same parent, so the difference of their y values converts to the
    // scale's own coordinates.
    const int top = m_slider->y() - m_scale->y() + handle / 2;
    for (size_t i = 0; i < kScale.size(); ++i) {
        QLabel* label = m_scaleLabels[i];
        // Worked out in floating point and cut at the end, as a position can be a fraction such as
        // 0.2.
        const int y = top + int(kScale[i].position * span / kSliderMax);
        const int h = label->sizeHint().height();
        label->setGeometry(0, y - h / 2, m_scale->width() - 2, h);
    }
}

QString clsPaintBitmapEditDlg::ZoomText() const {
    return m_zoomText->text();
}

QString clsPaintBitmapEditDlg::ImageStatusText() const {
    return m_imageStatus->text();
}

QString clsPaintBitmapEditDlg::SelectionStatusText() const {
    return m_selectionStatus->text();
}

// Qt sends actionTriggered after it has moved the slider position but before it takes that over as
// the value, so a position set here replaces the ordinary page step. Other actions keep their
// usual effect.
void clsPaintBitmapEditDlg::OnSliderAction(int action) {
    if (action != QAbstractSlider::SliderPageStepAdd &&
        action != QAbstractSlider::SliderPageStepSub) {
        return;
    }
    // A page goes to the next level of the zoom table.
    const int level = m_ctrl->NextZoomLevel(-1, action == QAbstractSlider::SliderPageStepAdd);
    // Without a usable level the page step set in OnInitDialog stands.
    if (level > 0) {
        m_slider->setSliderPosition(level / kSliderStep);
    }
}

void clsPaintBitmapEditDlg::OnSliderMoved(int position) {
    // Position 0 would mean 0 percent, so it is taken as 10, the 1/10 of the scale. Elsewhere the
    // percentage is proportional: position 8 is 2X, or 200%.
    const int percent = position == 0 ? 10 : position * kSliderStep;
    m_ctrl->SetZoomPercent(percent);
    m_zoomText->setText(QString::asprintf("%d%%", percent));
}

void clsPaintBitmapEditDlg::OnMagChanged() {
    // The division cuts a zoom that lies between two slider steps. Were the signal let through,
    // OnSliderMoved would set the control to that cut value and change the zoom just chosen.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_ctrl->GetZoomPercent() / kSliderStep);
}

// Runs an effect dialog that changes the control's image while it is open. The undo state has to
// be saved first: it is what Cancel steps back to, and what a dialog can revert to between
// previews. After OK it stays, so the effect can still be undone.
void clsPaintBitmapEditDlg::RunPreviewDialog(clsEffectDlg& dialog) {
    m_ctrl->SaveUndoState();
    if (dialog.DoModal() != QDialog::Accepted) {
        m_ctrl->OnEditUndo();
    }
    m_toolsBar->OnUpdateCmdUI();
}

void clsPaintBitmapEditDlg::OnColor() {
    clsAdjustColorDlg dialog(m_ctrl, this);
    RunPreviewDialog(dialog);
}

void clsPaintBitmapEditDlg::OnSmoothness() {
    clsSmoothnessDlg dialog(m_ctrl, this);
    RunPreviewDialog(dialog);
}

void clsPaintBitmapEditDlg::OnHueSaturation() {
    clsHueSaturationDlg dialog(m_ctrl, this);
    RunPreviewDialog(dialog);
}

// Fits a picture into the preview box with its proportions kept, by the smaller of the two ratios.
// For a box of 200 x 200, a picture of 800 x 400 would get the scale 0.25 and become 200 x 100. A
// picture smaller than the box is enlarged. A width or height of zero or less gives an empty size
// and avoids a division by zero.
Size clsPaintBitmapEditDlg::RotationPreviewSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const float scale = std::min(float(kRotationPreviewWidth) / float(width),
                                 float(kRotationPreviewHeight) / float(height));
    // A very long, thin picture could be cut to 0 on its short side; at least one pixel is kept.
    return Size(std::max(1, int(float(width) * scale)), std::max(1, int(float(height) * scale)));
}

void clsPaintBitmapEditDlg::OnRotation() {
    const clsDIBSection& image = m_ctrl->GetImage();
    clsDIBSection preview;
    const Size size = RotationPreviewSize(image.GetWidth(), image.GetHeight());
    // The dialog works on this reduced copy, in the image's own bit count. If copying or
    // resampling fails, the command ends without a dialog and the image stays as it is.
    if (!preview.CopyFrom(image) ||
        !preview.Resample(size.cx, size.cy, 1, image.GetBitCount(), nullptr, true, true, false)) {
        return;
    }
    clsRotationDlg dialog(m_ctrl, this);
    dialog.SetPreviewImage(preview);
    if (dialog.DoModal() != QDialog::Accepted) {
        return;
    }
    // Saved only after OK, since the dialog hasn't touched the control's image; Cancel therefore
    // has nothing to undo.
    m_ctrl->SaveUndoState();
    OrvexOptions& options = Options();
    // ApplyRotation takes no arguments, so kind, angle and background are put into the shared
    // options before the call.
    options.RotationType = dialog.GetKind();
    options.RotationDegree = dialog.GetDegrees();
    options.RotationBKColor = dialog.GetBackground();
    m_ctrl->ApplyRotation();
    m_toolsBar->OnUpdateCmdUI();
}

// Lets the user edit the picture and returns true only when OK was chosen and the result was
// copied into it. A failed load, Cancel or a failed conversion returns false before that copy.
bool clsPaintBitmapEditDlg::EditImage(clsExtDib& image) {
    clsPaintBitmapEditDlg dialog;
    clsPaintCtrl& ctrl = dialog.PaintCtrl();
    // A picture without data isn't loaded; DoModal then starts with a new one.
    if (image.GetDataSize() > 0 && !ctrl.SetImage(&image)) {
        return false;
    }
    OrvexOptions& options = Options();
    if (options.TransColor != platform::kColorNone) {
        ctrl.SetTransparentMode(true);
        ctrl.SetTransparentColor(options.TransColor);
    }
    if (dialog.DoModal() != QDialog::Accepted) {
        return false;
    }
    // Reached only after OK, so Cancel drops changes to the grid, smoothing, pen and eraser. They
    // are stored before the conversion below and stay stored even if it fails.
    options.ShowGrid400 = dialog.GetGrid() ? 1 : 0;
    options.HQZooming = dialog.GetSmooth() ? 1 : 0;
    options.PenColor = ctrl.GetDrawColor();
    options.EraserWidth = ctrl.GetEraserWidth();
    options.PenWidth = ctrl.GetLineWidth();

    // The edited pixels as a BMP file image, shared with the editor's store, not copied.
    clsExtDib edited;
    if (!edited.CreateFromBmpFileImage(ctrl.GetImage().ToBmpFile())) {
        return false;
    }
    // The new picture was made from pixels alone, so the transparent colour, loader and flag are
    // carried over from the old one. This must come before CopyFrom, which overwrites the object
    // they are read from.
    edited.SetTransparentColor(image.GetTransparentColor());
    edited.SetLoader(image.GetLoader());
    edited.SetAuxFlag(image.GetAuxFlag());
    // Source kind and file name are not carried over: the result is marked as made and no longer
    // bears the name of a file.
    edited.SetSourceKind(clsExtDib::kindMade);
    edited.SetFileName(QString());
    image.CopyFrom(&edited);
    return true;
}
