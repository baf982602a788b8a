#include "paint/PaintDlg.h"

#include "platform/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

using platform::Settings;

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

bool clsPaintDlg::RestorePlacement() {
    const QString section = PlacementSection();
    const int x = Settings::GetProfileInt(section, QStringLiteral("X"), -1);
    const int y = Settings::GetProfileInt(section, QStringLiteral("Y"), -1);
    const int width =
        std::max(Settings::GetProfileInt(section, QStringLiteral("Width"), -1), kMinWidth);
    const int height =
        std::max(Settings::GetProfileInt(section, QStringLiteral("Height"), -1), kMinHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame's borders come on top of the client size the window is given.
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize client = (QSize(width, height) - frameExtra).expandedTo(minimumSize());
    resize(client);
    const QRect wanted(x, y, client.width() + frameExtra.width(),
                       client.height() + frameExtra.height());
    if (x >= 0 && y >= 0 && work.contains(wanted)) {
        move(x, y);
    } else {
        move(work.center() - QRect(QPoint(0, 0), frameGeometry().size()).center());
    }
    m_placed = true;
    return true;
}

void clsPaintDlg::moveEvent(QMoveEvent* event) {
    clsFlexDialog::moveEvent(event);
    if (m_placed) {
        SavePlacement();
    }
}

void clsPaintDlg::resizeEvent(QResizeEvent* event) {
    clsFlexDialog::resizeEvent(event);
    if (m_placed) {
        SavePlacement();
    }
}
