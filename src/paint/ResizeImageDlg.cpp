/*
 * Lets the user choose between cropping and resizing an image, and works out the new size. The
 * constructor reads the stored options into the fields, SetImageInfo supplies the image's size,
 * and OnInitDialog then fits ranges and values to that image and loads the controls. From there on
 * UpdateControls is the centre: it copies the controls into the fields, enables what the choice
 * allows and has UpdateSizeLabel compute the resulting size. After the dialog closes, the owner
 * reads the result from the fields through GetNewWidth, GetNewHeight and StoreOptions.
 */
#include "paint/ResizeImageDlg.h"

#include "common/ControlUtil.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ControlId.h"
#include "paint/SpinNumberEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::Size;

namespace {

enum : int {
    kIdZoomed = 28022,
    kIdResize = 28045,
    kIdCrop = 28046,
    kIdKeepAspect = 28053,
    kIdFixedSize = 28057,
    kIdFixedWidth = 28058,
    kIdFixedHeight = 28059,
    kIdByWidth = 28060,
    kIdWidth = 28061,
    kIdByHeight = 28064,
    kIdHeight = 28065,
    kIdByPercent = 28068,
    kIdPercent = 28069,
    kIdSizeText = 28076,
};

enum : unsigned {
    kTipCrop = 28446,
    kTipResize = 28447,
    kTipKeepAspect = 28448,
    kTipByWidth = 28449,
    kTipByHeight = 28450,
    kTipByPercent = 28451,
    kTipFixedSize = 28452,
    kTipZoomed = 28453,
};

// Takes a long long so that a large product is limited before it is narrowed to int. A side of 0,
// as 1 percent of a 50-pixel side gives, becomes 1.
int ClampSide(long long side) {
    return int(std::clamp<long long>(side, 1, clsResizeImageDlg::kMaxSide));
}

// Returns the widget it was given, so that a control can be made and numbered within the
// constructor's initializer list.
template <typename T> T* WithId(T* widget, int id) {
    SetControlId(widget, id);
    return widget;
}

} // namespace

clsResizeImageDlg::clsResizeImageDlg(QWidget* parent)
    : QDialog(parent),
      m_crop(WithId(new QRadioButton(tr("Crop to &selection rectangle ")), kIdCrop)),
      m_resize(WithId(new QRadioButton(tr("&Resize")), kIdResize)),
      m_zoomedBox(WithId(new QCheckBox(tr("&Zoomed")), kIdZoomed)),
      m_keepAspect(WithId(new QRadioButton(tr("&Keep aspect ratio")), kIdKeepAspect)),
      m_fixedSize(WithId(new QRadioButton(tr("&To this size")), kIdFixedSize)),
      m_byWidth(WithId(new QRadioButton(tr("To this &width:")), kIdByWidth)),
      m_byHeight(WithId(new QRadioButton(tr("To this &height:")), kIdByHeight)),
      m_byPercent(WithId(new QRadioButton(tr("&Percentage:")), kIdByPercent)),
      m_widthBox(WithId(new clsSpinNumberEdit, kIdWidth)),
      m_heightBox(WithId(new clsSpinNumberEdit, kIdHeight)),
      m_percentBox(WithId(new clsSpinNumberEdit, kIdPercent)),
      m_fixedWidthBox(WithId(new clsSpinNumberEdit, kIdFixedWidth)),
      m_fixedHeightBox(WithId(new clsSpinNumberEdit, kIdFixedHeight)),
      m_sizeLabel(WithId(new QLabel, kIdSizeText)), m_widthUnit(new QLabel(tr("pixels"))),
      m_heightUnit(new QLabel(tr("pixels"))), m_percentUnit(new QLabel(tr("%"))),
      m_fixedWidthLabel(new QLabel(tr("Width:"))), m_fixedHeightLabel(new QLabel(tr("Height:"))) {
    setWindowTitle(tr("Resize Image"));
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    // Stored values may be out of range, so each choice falls back to a default: resize, keep the
    // aspect ratio, by width. The numbers are taken as they are and are fitted later, in
    // OnInitDialog.
    m_mode = options.ResizeType == kCrop ? kCrop : kResize;
    m_zoomed = options.ResizeTypeZoomed != 0;
    m_sizeKind = options.KeepType == kFixedSize ? kFixedSize : kKeepAspect;
    m_aspectKind = options.AspectType >= kByWidth && options.AspectType <= kByPercent
                       ? options.AspectType
                       : kByWidth;
    m_keepX = options.KeepX;
    m_keepY = options.KeepY;
    m_keepPercent = options.KeepPercent;
    m_fixedX = options.FixedX;
    m_fixedY = options.FixedY;

    // Qt makes radio buttons with the same parent exclude each other. Five of these share the
    // group box, so without groups of their own a click on "To this width" would clear "Keep
    // aspect ratio".
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_crop);
    modes->addButton(m_resize);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_keepAspect);
    kinds->addButton(m_fixedSize);
    auto* aspects = new QButtonGroup(this);
    aspects->addButton(m_byWidth);
    aspects->addButton(m_byHeight);
    aspects->addButton(m_byPercent);

    auto* sizes = new QGroupBox(this);
    auto* grid = new QGridLayout(sizes);
    grid->addWidget(m_keepAspect, 0, 0, 1, 3);
    grid->addWidget(m_byWidth, 1, 0);
    grid->addWidget(m_widthBox, 1, 1);
    grid->addWidget(m_widthUnit, 1, 2);
    grid->addWidget(m_byHeight, 2, 0);
    grid->addWidget(m_heightBox, 2, 1);
    grid->addWidget(m_heightUnit, 2, 2);
    grid->addWidget(m_byPercent, 3, 0);
    grid->addWidget(m_percentBox, 3, 1);
    grid->addWidget(m_percentUnit, 3, 2);
    grid->addWidget(m_sizeLabel, 4, 0, 1, 3);
    grid->addWidget(m_fixedSize, 5, 0, 1, 3);
    grid->addWidget(m_fixedWidthLabel, 6, 0, Qt::AlignRight);
    grid->addWidget(m_fixedWidthBox, 6, 1);
    grid->addWidget(m_fixedHeightLabel, 7, 0, Qt::AlignRight);
    grid->addWidget(m_fixedHeightBox, 7, 1);
    grid->setColumnMinimumWidth(0, 120);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_crop);
    layout->addWidget(m_resize);
    layout->addWidget(sizes);
    layout->addWidget(m_zoomedBox);
    layout->addWidget(buttons);

    // The signal clicked comes from the user and not from setChecked. The Zoomed box is not
    // connected, as nothing else depends on it; its state is picked up at the next ReadFields, at
    // the latest in accept.
    for (QRadioButton* radio :
         {m_crop, m_resize, m_keepAspect, m_fixedSize, m_byWidth, m_byHeight, m_byPercent}) {
        connect(radio, &QRadioButton::clicked, this, &clsResizeImageDlg::UpdateControls);
    }
    for (clsSpinNumberEdit* box : {m_widthBox, m_heightBox, m_percentBox}) {
        connect(box, &clsSpinNumberEdit::Changed, this, &clsResizeImageDlg::UpdateControls);
    }
    // The fixed-size boxes affect no other control, so they are read when the user leaves them
    // rather than at each change.
    for (clsSpinNumberEdit* box : {m_widthBox, m_heightBox, m_fixedWidthBox, m_fixedHeightBox}) {
        connect(box, &clsSpinNumberEdit::Left, this, &clsResizeImageDlg::UpdateControls);
    }
}

// Call this before the dialog opens: OnInitDialog derives the ranges from these numbers once and
// does not run again.
void clsResizeImageDlg::SetImageInfo(int width, int height, int bitCount) {
    m_imageWidth = width;
    m_imageHeight = height;
    m_bitCount = bitCount;
}

int clsResizeImageDlg::DoModal() {
    OnInitDialog();
    return exec();
}

// Reads the controls a last time, since a click on Zoomed or a number just typed into a fixed-size
// box may not have reached the fields yet.
void clsResizeImageDlg::accept() {
    UpdateControls();
    QDialog::accept();
}

// Covers a dialog opened without DoModal. After DoModal the set-up is already done and
// OnInitDialog returns at once.
void clsResizeImageDlg::showEvent(QShowEvent* event) {
    OnInitDialog();
    QDialog::showEvent(event);
}

void clsResizeImageDlg::OnInitDialog() {
    if (m_initDone) {
        return;
    }
    m_initDone = true;
    const int w = m_imageWidth;
    const int h = m_imageHeight;
    int maxWidth = kMaxSide;
    int maxHeight = kMaxSide;
    if (w > 0 && h > 0) {
        // No side below 1 or above 1600 pixels: the side that sets the limit gets 1600.
        const double minPercent = std::max({100.0 / w, 100.0 / h, 1.0});
        // The larger side sets the limit. An 800 x 600 image gives min(200, 266.7) = 200 percent,
        // hence at most 1600 x 1200; a 3200 x 100 image gives 50 percent and at most 1600 x 50.
        const double maxPercent = std::min(160000.0 / w, 160000.0 / h);
        m_minPercent = int(minPercent);
        // For a side over 160000 pixels the upper limit would be cut to 0 percent; this keeps the
        // range from turning upside down.
        m_maxPercent = std::max(m_minPercent, int(maxPercent));
        maxWidth = std::max(1, int(w * maxPercent / 100));
        maxHeight = std::max(1, int(h * maxPercent / 100));
    }
    m_widthBox->SetRange(1, maxWidth);
    m_heightBox->SetRange(1, maxHeight);
    m_percentBox->SetRange(m_minPercent, m_maxPercent);
    m_fixedWidthBox->SetRange(1, kMaxSide);
    m_fixedHeightBox->SetRange(1, kMaxSide);
    // Numbers stored for another image may be too large for this one.
    m_keepX = std::min(m_keepX, maxWidth);
    m_keepY = std::min(m_keepY, maxHeight);
    m_keepPercent = std::min(m_keepPercent, m_maxPercent);
    m_computedWidth = ClampSide(m_computedWidth);
    m_computedHeight = ClampSide(m_computedHeight);

    // The controls take the fields before any of them is read back.
    m_loading = true;
    (m_mode == kCrop ? m_crop : m_resize)->setChecked(true);
    m_zoomedBox->setChecked(m_zoomed);
    (m_sizeKind == kKeepAspect ? m_keepAspect : m_fixedSize)->setChecked(true);
    (m_aspectKind == kByWidth    ? m_byWidth
     : m_aspectKind == kByHeight ? m_byHeight
                                 : m_byPercent)
        ->setChecked(true);
    m_widthBox->SetValue(m_keepX);
    m_heightBox->SetValue(m_keepY);
    m_percentBox->SetValue(m_keepPercent);
    m_fixedWidthBox->SetValue(m_fixedX);
    m_fixedHeightBox->SetValue(m_fixedY);
    m_loading = false;

    AddControlTooltip(m_crop, kTipCrop);
    AddControlTooltip(m_resize, kTipResize);
    AddControlTooltip(m_keepAspect, kTipKeepAspect);
    AddControlTooltip(m_byWidth, kTipByWidth);
    AddControlTooltip(m_byHeight, kTipByHeight);
    AddControlTooltip(m_byPercent, kTipByPercent);
    AddControlTooltip(m_fixedSize, kTipFixedSize);
    AddControlTooltip(m_zoomedBox, kTipZoomed);
    UpdateControls();
    // Set after the first UpdateControls, so that this first pass sets the enabled states even
    // when a box is empty. Later passes stop at an empty box.
    m_ready = true;
}

// Looks at all three boxes, whichever of them is in use. The fixed-size boxes do not count.
bool clsResizeImageDlg::AnyAspectBoxEmpty() const {
    return m_widthBox->IsEmpty() || m_heightBox->IsEmpty() || m_percentBox->IsEmpty();
}

void clsResizeImageDlg::ReadFields() {
    m_mode = m_crop->isChecked() ? kCrop : kResize;
    m_zoomed = m_zoomedBox->isChecked();
    m_sizeKind = m_fixedSize->isChecked() ? kFixedSize : kKeepAspect;
    m_aspectKind = m_byHeight->isChecked()    ? kByHeight
                   : m_byPercent->isChecked() ? kByPercent
                                              : kByWidth;
    m_keepX = m_widthBox->Value();
    m_keepY = m_heightBox->Value();
    m_keepPercent = m_percentBox->Value();
    m_fixedX = m_fixedWidthBox->Value();
    m_fixedY = m_fixedHeightBox->Value();
}

// Runs after each choice or number that matters to the other controls. Cropping disables all size
// controls; resizing enables either the aspect group, with just the box of the chosen kind, or the
// fixed-size group.
void clsResizeImageDlg::UpdateControls() {
    // While OnInitDialog loads the controls, a signal from the first box would otherwise read the
    // later ones back too early and overwrite the fields still to be loaded.
    if (m_loading) {
        return;
    }
    if (m_ready && AnyAspectBoxEmpty()) {
        // Only the size text follows (it is emptied) until the box holds a number again.
        UpdateSizeLabel();
        return;
    }
    ReadFields();
    const bool resize = m_mode == kResize;
    const bool keep = m_sizeKind == kKeepAspect;
    m_keepAspect->setEnabled(resize);
    m_fixedSize->setEnabled(resize);
    for (QRadioButton* radio : {m_byWidth, m_byHeight, m_byPercent}) {
        radio->setEnabled(resize && keep);
    }
    m_sizeLabel->setEnabled(resize && keep);
    const auto enableKind = [&](int kind, QWidget* box, QWidget* unit) {
        const bool on = resize && keep && m_aspectKind == kind;
        box->setEnabled(on);
        unit->setEnabled(on);
    };
    enableKind(kByWidth, m_widthBox, m_widthUnit);
    enableKind(kByHeight, m_heightBox, m_heightUnit);
    enableKind(kByPercent, m_percentBox, m_percentUnit);
    // The list names its element type because boxes and labels are of different classes, from
    // which the compiler could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fixedWidthBox, m_fixedHeightBox, m_fixedWidthLabel, m_fixedHeightLabel}) {
        control->setEnabled(resize && !keep);
    }
    UpdateSizeLabel();
}

// The side the user gave sets the ratio, and the other follows rounded: 640 x 481 at width 320
// gives a ratio of 0.5 and a height of 241. Percentages are cut instead, so 50 percent of 801 is
// 400. An image side of 0 gives a ratio of 0 and 1 for the side that follows.
Size clsResizeImageDlg::ComputeAspectSize(int imageWidth, int imageHeight, int aspectKind,
                                          int keepX, int keepY, int percent) {
    const long long w = imageWidth;
    const long long h = imageHeight;
    long long width = 1;
    long long height = 1;
    double ratio = 0.0;
    switch (aspectKind) {
    case kByHeight:
        height = keepY;
        ratio = h > 0 ? double(height) / double(h) : 0.0;
        width = ratio > 0 ? (long long)(double(w) * ratio + 0.5) : 1;
        break;
    case kByPercent:
        width = w * percent / 100;
        height = h * percent / 100;
        ratio = percent * 0.01;
        break;
    default:
        width = keepX;
        ratio = w > 0 ? double(width) / double(w) : 0.0;
        height = ratio > 0 ? (long long)(double(h) * ratio + 0.5) : 1;
        break;
    }
    if (w > 0 && h > 0) {
        const float limit = std::min(float(kMaxSide) / float(w), float(kMaxSide) / float(h));
        // If the result is too large, both sides shrink by the same factor, which keeps the
        // proportions where clamping one side would not. For 200 x 1000 at width 400 the ratio is
        // 2 and the limit 1.6, so 400 x 2000 is scaled by 0.8 to 320 x 1600.
        if (ratio > double(limit)) {
            const double scale = double(limit) / ratio;
            width = (long long)(double(width) * scale);
            height = (long long)(double(height) * scale);
        }
    }
    return Size(ClampSide(width), ClampSide(height));
}

// Also stores the computed size that GetNewWidth and GetNewHeight return, so they match the text
// last shown. With an empty box the text is cleared but the last computed size stays.
void clsResizeImageDlg::UpdateSizeLabel() {
    if (AnyAspectBoxEmpty()) {
        m_sizeLabel->clear();
        return;
    }
    const Size size = ComputeAspectSize(m_imageWidth, m_imageHeight, m_aspectKind, m_keepX, m_keepY,
                                        m_keepPercent);
    m_computedWidth = size.cx;
    m_computedHeight = size.cy;
    m_sizeLabel->setText(QString::asprintf("w %-d x h %-d", size.cx, size.cy));
}

QString clsResizeImageDlg::SizeText() const {
    return m_sizeLabel->text();
}

// Does not look at the mode: after a choice of cropping it still returns a resize width, so the
// caller has to check the mode first.
int clsResizeImageDlg::GetNewWidth() const {
    return m_sizeKind == kFixedSize ? m_fixedX : m_computedWidth;
}

int clsResizeImageDlg::GetNewHeight() const {
    return m_sizeKind == kFixedSize ? m_fixedY : m_computedHeight;
}

// Writes back the same options the constructor reads, into the object passed in. The kept width,
// height and percentage may have been lowered to suit this image.
void clsResizeImageDlg::StoreOptions(OrvexOptions& options) const {
    options.ResizeType = m_mode;
    options.ResizeTypeZoomed = m_zoomed ? 1 : 0;
    options.KeepType = m_sizeKind;
    options.AspectType = m_aspectKind;
    options.KeepX = m_keepX;
    options.KeepY = m_keepY;
    options.KeepPercent = m_keepPercent;
    options.FixedX = m_fixedX;
    options.FixedY = m_fixedY;
}
