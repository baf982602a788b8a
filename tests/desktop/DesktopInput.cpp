/*
 * Drives the program with X input by running xdotool as a child process, and waits for the results
 * by polling. MoveTo and DragFromTo only build argument lists, which callers join with others and
 * hand to Xdo or XdoLater; ClickAt and PressKeys build and run theirs in one step. Waits go
 * through WaitFor, which keeps Qt's event loop turning so the program can react meanwhile.
 */
#include "DesktopInput.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace desktop {

bool OnDesktop() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

bool Xdo(const QStringList& arguments, int milliseconds) {
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"), arguments);
    if (!xdo.waitForStarted()) {
        return false;
    }
    // Polled rather than blocked on, because the program under test lives in this same process and
    // must handle the input while xdotool still runs.
    if (!WaitFor([&xdo] { return xdo.state() == QProcess::NotRunning; }, milliseconds)) {
        xdo.kill();
        xdo.waitForFinished();
        return false;
    }
    // The events it sent reach the program a moment later.
    QTest::qWait(50);
    return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

void XdoLater(const QStringList& arguments) {
    // The application owns the process until it finishes and deletes itself, so a scenario can
    // tell that the input has ended when qApp has no QProcess children left.
    auto* xdo = new QProcess(qApp);
    QObject::connect(xdo, &QProcess::finished, xdo, &QObject::deleteLater);
    xdo->start(QStringLiteral("xdotool"), arguments);
}

QStringList MoveTo(QPoint global) {
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
            QString::number(global.y())};
}

// The pointer is read when the list is built, not when it runs, so build it right before use.
QStringList DragFromTo(QPoint from, QPoint to) {
    // A move with --sync waits for the pointer to move: none when it is there already.
    QStringList drag = QCursor::pos() == from ? QStringList() : MoveTo(from);
    drag += {QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step) {
        // Multiplying before dividing keeps rounding from adding up: for an offset of 25, step 10
        // gives exactly 25, while 25 / 10 rounded first to 3 would end at 30.
        const QPoint at = from + (to - from) * step / 10;
        drag += {QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mousemove"),
                 QString::number(at.x()), QString::number(at.y())};
    }
    drag += {QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
             QStringLiteral("1")};
    return drag;
}

bool ClickAt(QPoint global, int count) {
    // A move with --sync waits for the pointer to move: none when it is there already.
    const QStringList move = QCursor::pos() == global ? QStringList() : MoveTo(global);
    return Xdo(move + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                  QString::number(count), QStringLiteral("--delay"),
                                  QStringLiteral("80"), QStringLiteral("1")});
}

bool PressKeys(const QString& keys) {
    return Xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    return QTest::qWaitFor(done, milliseconds);
}

std::string Text(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

QRect SettledFrame(QWidget* window) {
    QRect last;
    int steady = 0;
    WaitFor(
        [&] {
            const QRect frame = window->frameGeometry();
            // Counts consecutive equal readings; a change, or a frame equal to the bare geometry
            // (no decoration yet), starts again from 0. After 8 seconds the current frame is
            // returned regardless.
            steady = frame == last && frame != window->geometry() ? steady + 1 : 0;
            last = frame;
            return steady >= 6;
        },
        8000);
    return window->frameGeometry();
}

void Shot(const char* name) {
    const QString folder = qEnvironmentVariable("QUILLARET_DESKTOP_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    // Lets pending repaints happen before the screen is grabbed.
    QApplication::processEvents();
    QDir().mkpath(folder);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screen->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
    }
}

} // namespace desktop
