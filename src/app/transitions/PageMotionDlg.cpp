/*
 * A modal dialog for choosing a transition's effect and speed, with a preview. The choice lives in
 * m_effect and m_sliderPos: OnInitDialog copies them into the controls, and UpdateData copies the
 * controls back. Picking an effect, releasing the speed slider or clicking the picture leads to
 * RestartPreview, which plays from the sample on show to the other one and returns when the
 * playing is done. DoModal is the way in, because it fills the controls before the dialog runs.
 */
#include "app/transitions/PageMotionDlg.h"

#include "platform/PromptService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <functional>

namespace transitions {

// The preview's picture control: shows one picture at its own size and reports clicks.
class PreviewPicture : public QWidget {
public:
    PreviewPicture(const QImage& picture, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_clicked(std::move(clicked)) {
        // The size is fixed once, from the first picture; ShowNow does not adjust it, so later
        // pictures should have the same size.
        setFixedSize(picture.size());
    }
    const QImage& Picture() const { return m_picture; }
    // Shows the picture before returning: the preview's steps follow each other without
    // going back to the event loop.
    void ShowNow(const QImage& picture) {
        m_picture = picture;
        // update() would only post a paint event, and the steps in between would never be seen.
        repaint();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_picture); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A widget that took the press also gets the release when the pointer has left it, so
        // letting go outside the picture cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_clicked();
        }
    }

private:
    QImage m_picture;
    std::function<void()> m_clicked;
};

// The speed slider, reporting each release of the mouse after the slider has taken it.
class SpeedSlider : public QSlider {
public:
    SpeedSlider(std::function<void()> released, QWidget* parent)
        : QSlider(Qt::Horizontal, parent), m_released(std::move(released)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class goes first, so that the slider's value is final when the callback reads
        // it.
        QSlider::mouseReleaseEvent(event);
        m_released();
    }

private:
    std::function<void()> m_released;
};

} // namespace transitions

namespace {

using namespace transitions;

// The two sample pictures the preview plays between, of the program's own making.
constexpr int kSampleWidth = 134;
constexpr int kSampleHeight = 108;

QImage MakeSamplePicture(bool second) {
    // A new QImage has undefined pixels, so both branches begin by filling the whole rectangle.
    QImage picture(kSampleWidth, kSampleHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!second) {
        // A day: sky, sun and a green hill.
        QLinearGradient sky(0, 0, 0, kSampleHeight);
        sky.setColorAt(0, QColor(70, 130, 220));
        sky.setColorAt(1, QColor(190, 225, 255));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(255, 210, 40));
        painter.drawEllipse(QPointF(100, 28), 16, 16);
        painter.setBrush(QColor(60, 160, 60));
        // The centre lies below the picture's 108 rows; with a radius of 50 the top is at 130 - 50
        // = 80, so only the crown of the hill shows.
        painter.drawEllipse(QPointF(40, 130), 110, 50);
    } else {
        // A night: dark sky, moon and red roofs.
        painter.fillRect(picture.rect(), QColor(20, 24, 70));
        painter.setBrush(QColor(245, 245, 220));
        painter.drawEllipse(QPointF(34, 30), 14, 14);
        painter.setBrush(QColor(20, 24, 70));
        // A disc in the colour of the sky, shifted by (7, -4), covers part of the moon and leaves
        // a crescent.
        painter.drawEllipse(QPointF(41, 26), 12, 12);
        painter.setBrush(QColor(190, 50, 40));
        // x takes 10, 50, 90 and 130; the picture is 134 wide, so only the left corner of the last
        // roof falls inside it.
        for (int x = 10; x < kSampleWidth; x += 40) {
            const QPointF roof[] = {{qreal(x), 90}, {qreal(x + 16), 66}, {qreal(x + 32), 90}};
            painter.drawPolygon(roof, 3);
            painter.fillRect(x + 4, 90, 24, 18, QColor(230, 200, 150));
        }
    }
    return picture;
}

const QImage& SamplePicture(bool second) {
    // Both pictures are made at the first call and last until the program ends, so the returned
    // references stay valid.
    static const QImage pictures[] = {MakeSamplePicture(false), MakeSamplePicture(true)};
    return pictures[second ? 1 : 0];
}

// Which sample picture is on show; shared by every opening of the dialog, so the next one
// starts with the picture the last preview ended on.
bool g_showSecondSample = false;

} // namespace

clsPageMotionDlg::clsPageMotionDlg(int effect, int speed, QWidget* parent)
    : QDialog(parent), m_effect(effect), m_effectList(new QComboBox(this)),
      m_speedSlider(new SpeedSlider([this] { RestartPreview(); }, this)),
      m_preview(new PreviewPicture(
          SamplePicture(g_showSecondSample), [this] { RestartPreview(); }, this)) {
    // Sets m_sliderPos only; the slider itself gets the value in OnInitDialog.
    SetSpeed(speed);
    setWindowTitle(QStringLiteral("Frame Transition"));
    m_effectList->setObjectName(QStringLiteral("effectList"));
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_preview->setObjectName(QStringLiteral("preview"));

    m_effectList->setMaxVisibleItems(20);
    m_speedSlider->setTickPosition(QSlider::TicksBelow);
    m_speedSlider->setTickInterval(1);
    m_speedSlider->setPageStep(1);
    auto* speedLabels = new QHBoxLayout;
    const auto centred = [this](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    speedLabels->addWidget(centred("Slow"));
    speedLabels->addStretch();
    speedLabels->addWidget(centred("Medium"));
    speedLabels->addStretch();
    speedLabels->addWidget(centred("Fast"));
    auto* effectGroup = new QGroupBox(QStringLiteral("Effect"), this);
    auto* effectLayout = new QVBoxLayout(effectGroup);
    effectLayout->addWidget(m_effectList);
    effectLayout->addWidget(centred("Speed"));
    effectLayout->addWidget(m_speedSlider);
    effectLayout->addLayout(speedLabels);

    auto* previewGroup = new QGroupBox(QStringLiteral("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(m_preview);

    auto* insert = new QPushButton(QStringLiteral("&Insert"), this);
    insert->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(insert);
    buttons->addWidget(cancel);

    auto* groups = new QHBoxLayout;
    groups->addWidget(effectGroup);
    groups->addWidget(previewGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is sent for the user's choices alone, so filling the list in OnInitDialog starts
    // no preview, as currentIndexChanged would.
    connect(m_effectList, &QComboBox::activated, this, [this] { RestartPreview(); });
    connect(insert, &QPushButton::clicked, this, [this] { OnInsertTransition(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

clsPageMotionDlg::~clsPageMotionDlg() = default;

void clsPageMotionDlg::SetSpeed(int speed) {
    // The slider runs against the speed numbers: a clamped speed of 0 gives kSpeedCount - 1, the
    // right end labelled Fast, and the highest speed number gives 0, the end labelled Slow.
    m_sliderPos = kSpeedCount - 1 - ClampSpeed(speed);
}

int clsPageMotionDlg::DoModal() {
    OnInitDialog();
    // Closing the window without a button also counts as a cancel.
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Opens without playing the effect.
void clsPageMotionDlg::OnInitDialog() {
    // Without this, a second DoModal on the same dialog would list every effect twice.
    m_effectList->clear();
    for (int effect = 0; effect < kEffectCount; ++effect) {
        m_effectList->addItem(GetEffectName(effect));
    }
    // An effect out of range selects nothing; UpdateData then stores -1, which RestartPreview
    // takes as nothing to play.
    m_effectList->setCurrentIndex(m_effect >= 0 && m_effect < kEffectCount ? m_effect : -1);
    // The range comes before the value, because setValue clamps to the range in force.
    m_speedSlider->setRange(0, kSpeedCount - 1);
    m_speedSlider->setValue(m_sliderPos);
    UpdateData();
}

void clsPageMotionDlg::UpdateData() {
    m_effect = m_effectList->currentIndex();
    m_sliderPos = m_speedSlider->value();
}

void clsPageMotionDlg::OnInsertTransition() {
    // Moving the slider by keyboard starts no preview, so the members may be behind the controls
    // until they are read here.
    UpdateData();
    accept();
}

void clsPageMotionDlg::RestartPreview() {
    UpdateData();
    if (m_effect < 0) {
        return;
    }
    // Flipping first makes next the sample that is not on show: from false, the day is on the
    // destination and the night is the source.
    g_showSecondSample = !g_showSecondSample;
    const QImage& next = SamplePicture(g_showSecondSample);
    // QImage shares its pixels until one copy is written to, so drawing the steps on this copy
    // leaves the sample pictures unchanged.
    QImage destination = m_preview->Picture();
    clsTransitionPreviewSink sink([this](const QImage& picture) { m_preview->ShowNow(picture); },
                                  m_wait);
    DrawTransitionPreview(m_effect, GetSpeed(), 0, 0, next.width(), next.height(), destination,
                          next, sink);
    // Ends on the exact sample whatever the last step drew, so the next preview starts from a
    // whole picture.
    m_preview->ShowNow(next);
}
