#include "paint/PaintDlg.h"

#include "common/WorkArea.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <map>

using platform::Settings;

namespace {

// The frames the window manager has given the paint dialogs, by kind of window: a dialog
// shown again, or the next one of its kind, is placed with its frame from the start.
std::map<int, QMargins>& KnownFrames() {
    static std::map<int, QMargins> frames;
    return frames;
}

} // namespace

clsPaintDlg::clsPaintDlg(int templateId, QWidget* parent) : clsFlexDialog(templateId, parent) {}

QString clsPaintDlg::PlacementSection() const {
    return QStringLiteral("PaintDlg:%1").arg(TemplateId());
}

bool clsPaintDlg::OnInitDialog() {
    clsFlexDialog::OnInitDialog();
    RestorePlacement();
    return true;
}

bool clsPaintDlg::SavePlacement() {
    const QRect frame = frameGeometry();
    const QString section = PlacementSection();
    Settings::WriteProfileInt(section, QStringLiteral("X"), frame.x());
    Settings::WriteProfileInt(section, QStringLiteral("Y"), frame.y());
    Settings::WriteProfileInt(section, QStringLiteral("Width"), frame.width());
    Settings::WriteProfileInt(section, QStringLiteral("Height"), frame.height());
    return true;
}

QMargins clsPaintDlg::FrameMargins() const {
    const QMargins own = OwnFrame(*this);
    if (!own.isNull()) {
        return own;
    }
    const auto known = KnownFrames().find(int(windowType()));
    if (known != KnownFrames().end()) {
        return known->second;
    }
    // Not framed yet: as another of the program's windows is, one of the same kind first.
    QMargins other;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top == this || type == Qt::Popup || type == Qt::ToolTip ||
            top->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            continue;
        }
        const QMargins frame = OwnFrame(*top);
        if (!frame.isNull() && type == windowType()) {
            return frame;
        }
        other = frame.isNull() ? other : frame;
    }
    return other;
}

QSize clsPaintDlg::StoredFrameSize(const QRect& work) const {
    const QString section = PlacementSection();
    const int width =
        std::max(Settings::GetProfileInt(section, QStringLiteral("Width"), -1), kMinWidth);
    const int height =
        std::max(Settings::GetProfileInt(section, QStringLiteral("Height"), -1), kMinHeight);
    const QSize border = BorderSize(FrameMargins());
    return ((QSize(width, height) - border).expandedTo(minimumSize()) + border)
        .boundedTo(work.size());
}

void clsPaintDlg::PlaceFrame(const QRect& frame, const QRect& work) {
    m_corrections = 0;
    m_lateFrameTaken = false;
    Place(frame, work);
}

void clsPaintDlg::Place(QRect frame, const QRect& work) {
    const QMargins margins = FrameMargins();
    const QSize border = BorderSize(margins);
    // The whole window on the work area: on a screen smaller than the dialog's smallest
    // size, that size gives way.
    const QSize room = (work.size() - border).expandedTo(QSize(1, 1));
    if (minimumWidth() > room.width() || minimumHeight() > room.height()) {
        setMinimumSize(minimumSize().boundedTo(room));
    }
    m_wanted = FrameInWork(frame, border, minimumSize(), work);
    m_expectedMargins = margins;
    m_settled = false;
    m_placed = true;
    {
        const QScopedValueRollback placing(m_placing, true);
        resize(m_wanted.size() - border);
        move(m_wanted.topLeft());
    }
    GeometryChanged();
}

bool clsPaintDlg::RestorePlacement() {
    const QString section = PlacementSection();
    const int x = Settings::GetProfileInt(section, QStringLiteral("X"), -1);
    const int y = Settings::GetProfileInt(section, QStringLiteral("Y"), -1);
    const QRect work = WorkAreaAt(QPoint(x, y), *this);
    QRect frame(QPoint(x, y), StoredFrameSize(work));
    if (x < 0 || y < 0 || !work.contains(frame)) {
        frame.moveCenter(work.center());
    }
    PlaceFrame(frame, work);
    return true;
}

void clsPaintDlg::showEvent(QShowEvent* event) {
    clsFlexDialog::showEvent(event);
    if (!m_settled) {
        // A window manager that gives no frame leaves the window as it is.
        m_frameWaitOver = false;
        QTimer::singleShot(kFrameWaitMs, this, [this] {
            m_frameWaitOver = true;
            GeometryChanged();
        });
        // Without a window manager to frame it, the window stands where it was placed.
        GeometryChanged();
    }
}

void clsPaintDlg::GeometryChanged() {
    if (!m_placed || m_placing || !isVisible()) {
        return;
    }
    const QMargins own = OwnFrame(*this);
    if (m_settled && !own.isNull() && own != m_expectedMargins && !m_lateFrameTaken) {
        // Framed after it was taken as placed: placed again, with the frame it has.
        m_lateFrameTaken = true;
        Place(m_wanted, WorkAreaAt(m_wanted.center(), *this));
        return;
    }
    if (!m_settled) {
        if (own.isNull() && !m_expectedMargins.isNull() && !m_frameWaitOver) {
            return; // the frame is yet to come: the geometry is not the one it will be
        }
        if (frameGeometry() == m_wanted || m_frameWaitOver) {
            Settle();
        } else if (m_corrections < kMaxCorrections) {
            // Not standing where it was placed, with the frame it has now (framed otherwise
            // than expected; a window placed before it was made takes the corner for that of
            // its inside): placed again. Else it is on its way, or the frame wait ends it.
            ++m_corrections;
            Place(m_wanted, WorkAreaAt(m_wanted.center(), *this));
        }
        return;
    }
    const QRect frame = frameGeometry();
    if (frame == m_lastFrame) {
        return;
    }
    const bool moved = frame.topLeft() != m_lastFrame.topLeft();
    m_lastFrame = frame;
    SavePlacement();
    if (moved) {
        OnMovedByUser();
    }
}

void clsPaintDlg::Settle() {
    m_settled = true;
    const QMargins own = OwnFrame(*this);
    if (!own.isNull()) {
        KnownFrames()[int(windowType())] = own;
    }
    m_lastFrame = frameGeometry();
    SavePlacement();
}

void clsPaintDlg::moveEvent(QMoveEvent* event) {
    clsFlexDialog::moveEvent(event);
    GeometryChanged();
}

void clsPaintDlg::resizeEvent(QResizeEvent* event) {
    clsFlexDialog::resizeEvent(event);
    GeometryChanged();
}
