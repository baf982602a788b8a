#include "controls/SizingControlBar.h"

#include "controls/BarColors.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

using platform::Settings;

namespace {

std::vector<clsSizingControlBar*>& Bars() {
    static std::vector<clsSizingControlBar*> bars;
    return bars;
}

// The caption's thickness: the gripper and a little room round it.
constexpr int kCaptionThickness = clsSizingControlBar::kGripperSize + 4;

Qt::DockWidgetArea AreaOf(uint32_t style) {
    if (style & clsSizingControlBar::kAlignTop) {
        return Qt::TopDockWidgetArea;
    }
    if (style & clsSizingControlBar::kAlignRight) {
        return Qt::RightDockWidgetArea;
    }
    if (style & clsSizingControlBar::kAlignBottom) {
        return Qt::BottomDockWidgetArea;
    }
    return Qt::LeftDockWidgetArea;
}

int Bounded(int value, int minimum) {
    return std::clamp(value, minimum, clsSizingControlBar::kMaxStoredSize);
}

} // namespace

// The title bar of a sizing bar: its gripper or caption strip and the close button. Presses
// elsewhere are left to the dock widget, which drags the bar by them.
class BarCaption : public QWidget {
public:
    explicit BarCaption(clsSizingControlBar* bar) : QWidget(bar), m_bar(bar) {
        setMouseTracking(true);
    }

    QSize sizeHint() const override { return QSize(kCaptionThickness, kCaptionThickness); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    bool IsVertical() const {
        return m_bar->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        PlaceCloseButton();
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        m_bar->PaintCaptionStrip(painter, rect().adjusted(1, 1, -1, -1), IsVertical());
        m_bar->PaintCloseButton(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && OnClose(event)) {
            SetState(true, true);
            return;
        }
        event->ignore();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const bool over = OnClose(event);
        SetState(over && (event->buttons() & Qt::LeftButton), over);
        event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool wasPushed = m_bar->m_close.pushed;
        SetState(false, OnClose(event));
        if (event->button() == Qt::LeftButton && wasPushed && OnClose(event)) {
            // The frame hides the bar; it is not destroyed.
            m_bar->hide();
            return;
        }
        event->ignore();
    }
    void leaveEvent(QEvent*) override { SetState(false, false); }
    void resizeEvent(QResizeEvent*) override { PlaceCloseButton(); }

private:
    void PlaceCloseButton() {
        // At the top of a vertical strip, at the right end of a horizontal one.
        const int size = clsBarCloseButton::kSize;
        m_bar->m_close.origin = IsVertical() ? QPoint((width() - size) / 2, 2)
                                             : QPoint(width() - size - 2, (height() - size) / 2);
    }
    bool OnClose(const QMouseEvent* event) {
        PlaceCloseButton();
        return m_bar->m_close.Rect().contains(event->position().toPoint());
    }
    void SetState(bool pushed, bool hot) {
        clsBarCloseButton& close = m_bar->m_close;
        if (close.pushed != pushed || close.hot != hot) {
            close.pushed = pushed;
            close.hot = hot;
            update();
        }
    }

    clsSizingControlBar* m_bar;
};

int clsSizingControlBar::s_applying = 0;

clsSizingControlBar::clsSizingControlBar(QWidget* parent) : QDockWidget(parent) {
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnPlaceChanged(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { OnPlaceChanged(); });
}

clsSizingControlBar::~clsSizingControlBar() {
    const int index = FindSizingBar(this);
    if (index >= 0) {
        Bars().erase(Bars().begin() + index);
    }
}

const std::vector<clsSizingControlBar*>& clsSizingControlBar::Registry() {
    return Bars();
}

int clsSizingControlBar::FindSizingBar(const clsSizingControlBar* bar) {
    const auto it = std::find(Bars().begin(), Bars().end(), bar);
    return it == Bars().end() ? -1 : static_cast<int>(it - Bars().begin());
}

bool clsSizingControlBar::Create(const QString& title, QMainWindow* parent, QSize size,
                                 bool hasGripper, unsigned id, uint32_t style) {
    if (parent == nullptr) {
        return false;
    }
    m_id = id;
    m_horz = m_vert = m_float = size;
    m_gripper = hasGripper;
    setWindowTitle(title);
    // The name the frame's saved layout knows the bar by.
    setObjectName(QStringLiteral("SCBar-%1").arg(id));
    setTitleBarWidget(hasGripper ? new BarCaption(this) : new QWidget(this));
    setParent(parent);
    parent->addDockWidget(AreaOf(style), this);
    // The frame's size changing is no choice of the user's: the bar takes back its kept
    // size afterwards, as far as it fits.
    parent->installEventFilter(this);
    if (FindSizingBar(this) < 0) {
        Bars().push_back(this);
    }
    OnPlaceChanged();
    return true;
}

void clsSizingControlBar::SetMinimumBarSize(QSize size) {
    m_min = size;
    ApplyMinimumSize();
}

void clsSizingControlBar::ApplyMinimumSize() {
    // Docked, a small frame may show the bar smaller than the user may make it, so that
    // the bars never take the whole frame.
    setMinimumSize(IsFloatingBar() ? m_min : kMinimumSize.boundedTo(m_min));
}

QString clsSizingControlBar::SizeSection(const QString& section, unsigned id) {
    return QStringLiteral("%1-SCBar-%2").arg(section).arg(id);
}

void clsSizingControlBar::LoadBarSizes(const QString& section) {
    const QString key = SizeSection(section, m_id);
    const auto read = [&key](const char* name, int current, int minimum) {
        return Bounded(Settings::GetProfileInt(key, QLatin1String(name), current), minimum);
    };
    m_horz = QSize(read("sizeHorzCX", m_horz.width(), m_min.width()),
                   read("sizeHorzCY", m_horz.height(), m_min.height()));
    m_vert = QSize(read("sizeVertCX", m_vert.width(), m_min.width()),
                   read("sizeVertCY", m_vert.height(), m_min.height()));
    m_float = QSize(read("sizeFloatCX", m_float.width(), m_min.width()),
                    read("sizeFloatCY", m_float.height(), m_min.height()));
    ApplyKeptSize();
}

void clsSizingControlBar::SaveBarSizes(const QString& section) const {
    const QString key = SizeSection(section, m_id);
    Settings::WriteProfileInt(key, QStringLiteral("sizeHorzCX"), m_horz.width());
    Settings::WriteProfileInt(key, QStringLiteral("sizeHorzCY"), m_horz.height());
    Settings::WriteProfileInt(key, QStringLiteral("sizeVertCX"), m_vert.width());
    Settings::WriteProfileInt(key, QStringLiteral("sizeVertCY"), m_vert.height());
    Settings::WriteProfileInt(key, QStringLiteral("sizeFloatCX"), m_float.width());
    Settings::WriteProfileInt(key, QStringLiteral("sizeFloatCY"), m_float.height());
}

void clsSizingControlBar::GlobalLoadState(const QString& section) {
    for (clsSizingControlBar* bar : Bars()) {
        bar->LoadBarSizes(section);
    }
}

void clsSizingControlBar::GlobalSaveState(const QString& section) {
    for (const clsSizingControlBar* bar : Bars()) {
        bar->SaveBarSizes(section);
    }
}

QMainWindow* clsSizingControlBar::DockSite() const {
    return qobject_cast<QMainWindow*>(parentWidget());
}

bool clsSizingControlBar::IsFloatingBar() const {
    return isFloating() || DockSite() == nullptr;
}

bool clsSizingControlBar::IsRowHorizontal() const {
    if (IsFloatingBar()) {
        return false;
    }
    const Qt::DockWidgetArea area =
        DockSite()->dockWidgetArea(const_cast<clsSizingControlBar*>(this));
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

bool clsSizingControlBar::IsRowVertical() const {
    return !IsFloatingBar() && !IsRowHorizontal();
}

void clsSizingControlBar::ApplyKeptSize() {
    QMainWindow* site = DockSite();
    if (site == nullptr || !isVisible()) {
        return;
    }
    // Any bar taking its size moves the others in the same frame: none of it is the user's.
    ++s_applying;
    if (isFloating()) {
        resize(m_float);
    } else if (IsRowHorizontal()) {
        site->resizeDocks({this}, {FittedExtent(Qt::Vertical)}, Qt::Vertical);
    } else {
        site->resizeDocks({this}, {FittedExtent(Qt::Horizontal)}, Qt::Horizontal);
    }
    // The layout takes the size now, so that the bar's resizing is not taken for the
    // user's.
    if (QLayout* layout = site->layout()) {
        layout->activate();
    }
    --s_applying;
    m_keptSizeShown = true;
}

int clsSizingControlBar::KeptExtent(Qt::Orientation across) const {
    return across == Qt::Vertical ? m_horz.height() : m_vert.width();
}

int clsSizingControlBar::FittedExtent(Qt::Orientation across) const {
    // The docked bars across the frame (left and right, or top and bottom) give way only
    // where the frame's centre would be left less than kCentreRoom: together, each side as
    // much as its largest bar, they take what the centre does not need, each in proportion
    // to what it keeps.
    QMainWindow* site = DockSite();
    const int kept = KeptExtent(across);
    const QWidget* centre = site != nullptr ? site->centralWidget() : nullptr;
    if (centre == nullptr) {
        return kept;
    }
    const bool vertical = across == Qt::Vertical;
    const Qt::DockWidgetArea sides[2] = {vertical ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea,
                                         vertical ? Qt::BottomDockWidgetArea
                                                  : Qt::RightDockWidgetArea};
    int keptTotal = 0;
    int shownTotal = 0;
    for (Qt::DockWidgetArea side : sides) {
        int keptLargest = 0;
        int shownLargest = 0;
        for (clsSizingControlBar* bar : Bars()) {
            if (bar->DockSite() == site && bar->isVisible() && !bar->isFloating() &&
                site->dockWidgetArea(bar) == side) {
                keptLargest = std::max(keptLargest, bar->KeptExtent(across));
                shownLargest = std::max(shownLargest, vertical ? bar->height() : bar->width());
            }
        }
        keptTotal += keptLargest;
        shownTotal += shownLargest;
    }
    // What the bars and the centre share: the centre and the bars beside it as they stand.
    const int shared = (vertical ? centre->height() : centre->width()) + shownTotal;
    const int room = std::max(0, shared - (vertical ? kCentreRoom.height() : kCentreRoom.width()));
    return keptTotal > room ? kept * room / keptTotal : kept;
}

bool clsSizingControlBar::OnSiteResized() {
    const QSize site = DockSite()->size();
    if (site == m_siteSize) {
        return false;
    }
    m_siteSize = site;
    if (!isFloating()) {
        ApplyKeptSizeLater();
    }
    return true;
}

bool clsSizingControlBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DockSite() && event->type() == QEvent::Resize) {
        OnSiteResized();
    }
    return QDockWidget::eventFilter(watched, event);
}

void clsSizingControlBar::ApplyKeptSizeLater() {
    m_keptSizeShown = false;
    QTimer::singleShot(0, this, &clsSizingControlBar::ApplyKeptSize);
}

void clsSizingControlBar::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    ApplyKeptSizeLater();
}

void clsSizingControlBar::OnPlaceChanged() {
    ApplyMinimumSize();
    // In a horizontal row the caption stands upright at the bar's left.
    QDockWidget::DockWidgetFeatures features = this->features();
    features.setFlag(QDockWidget::DockWidgetVerticalTitleBar, IsRowHorizontal());
    if (features != this->features()) {
        setFeatures(features);
    }
    ApplyKeptSizeLater();
}

void clsSizingControlBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (s_applying > 0 || !m_keptSizeShown || !isVisible() || DockSite() == nullptr) {
        return;
    }
    // The frame's layout moves the bars before the frame's own resizing is seen.
    if (OnSiteResized()) {
        return;
    }
    // The user's size is kept for the place the bar has now.
    const QSize size = event->size().expandedTo(m_min);
    if (isFloating()) {
        m_float = size;
    } else if (IsRowHorizontal()) {
        m_horz = size;
    } else {
        m_vert = size;
    }
}

void clsSizingControlBar::PaintCaptionStrip(QPainter& painter, const QRect& rect, bool vertical) {
    // Two raised 3-pixel bars along the strip, ending before the close button.
    const BarColors colors = BarColors::FromPalette(palette());
    const int gap = clsBarCloseButton::kSize + 5;
    QRect strip =
        vertical ? QRect(rect.center().x() - 2, rect.y() + gap, 3, std::max(0, rect.height() - gap))
                 : QRect(rect.x(), rect.center().y() - 2, std::max(0, rect.width() - gap), 3);
    for (int i = 0; i < 2; ++i) {
        Draw3dRect(painter, strip, colors.highlight, colors.shadow);
        strip.translate(vertical ? 3 : 0, vertical ? 0 : 3);
    }
}

void clsSizingControlBar::PaintCloseButton(QPainter& painter) const {
    const BarColors colors = BarColors::FromPalette(palette());
    const QRect rect = m_close.Rect();
    if (m_close.pushed) {
        Draw3dRect(painter, rect, colors.shadow, colors.highlight);
    } else if (m_close.hot) {
        Draw3dRect(painter, rect, colors.highlight, colors.shadow);
    }
    // The cross of the close glyph.
    const QRect glyph =
        rect.adjusted(3, 3, -3, -3).translated(m_close.pushed ? 1 : 0, m_close.pushed ? 1 : 0);
    QPen pen(colors.text);
    pen.setWidthF(1.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawLine(QPointF(glyph.left(), glyph.top()),
                     QPointF(glyph.right() + 1, glyph.bottom() + 1));
    painter.drawLine(QPointF(glyph.right() + 1, glyph.top()),
                     QPointF(glyph.left(), glyph.bottom() + 1));
    painter.restore();
}

clsSizingControlBar2::clsSizingControlBar2(QWidget* parent) : clsSizingControlBar(parent) {
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { OnFocusChanged(); });
}

clsSizingControlBar2::~clsSizingControlBar2() {
    // Focus moves while the windows are taken down must not reach a bar that is going.
    disconnect(m_focusWatch);
}

void clsSizingControlBar2::OnFocusChanged() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return;
    }
    const bool inside = isAncestorOf(focus);
    if (inside != m_captionActive) {
        m_captionActive = inside;
        if (QWidget* caption = titleBarWidget()) {
            caption->update();
        }
    }
}

void clsSizingControlBar2::PaintCaptionStrip(QPainter& painter, const QRect& rect, bool vertical) {
    // The title on the caption colour, upwards in a horizontal row, ending before the
    // close button.
    const int gap = clsBarCloseButton::kSize + 5;
    DrawCaption(painter, vertical ? rect.adjusted(0, gap, 0, 0) : rect.adjusted(0, 0, -gap, 0),
                windowTitle(), m_captionActive, vertical, BarColors::FromPalette(palette()));
}
