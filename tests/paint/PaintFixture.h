#pragma once
// A paint control on screen with a small image, driven by QTest mouse and key events at
// the pixels of the image, whatever the zoom.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ControlId.h"
#include "paint/PaintCtrl.h"
#include "support/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace painttest {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kRed = 0xFFFF0000;

// An options record of the test's own, installed for its lifetime: red pen of width 1,
// the other paint options as shipped.
class PaintEnvironment : public ProgramEnvironment {
public:
    PaintEnvironment() {
        options.PenColor = platform::RGB(255, 0, 0);
        options.PenWidth = 1;
        m_previous = Install(this);
    }
    ~PaintEnvironment() override { Install(m_previous); }
    OrvexOptions& Options() override { return options; }

    OrvexOptions options;

private:
    ProgramEnvironment* m_previous = nullptr;
};

using testsupport::WhenModal;

// The widget of a type with the control id inside a dialog.
template <typename T> T* Control(const QWidget& dialog, int id) {
    auto* control = qobject_cast<T*>(FindControlById(&dialog, id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

class PaintControl {
public:
    explicit PaintControl(int zoom, int width = 20, int height = 20, int bits = 24) {
        ctrl.resize(420, 420);
        ctrl.show();
        EXPECT_TRUE(ctrl.CreateBlankImage(width, height, 1, bits));
        ctrl.SetZoomPercent(zoom);
    }

    // The client point in the middle of image pixel (x, y).
    QPoint At(int x, int y) const {
        const platform::Point p = ctrl.ImageToClient(platform::Point(x, y));
        const int half = ctrl.GetZoomPercent() / 200;
        return QPoint(p.x + half, p.y + half);
    }
    void Press(int x, int y, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(ctrl.viewport(), Qt::LeftButton, mods, At(x, y));
    }
    void Move(int x, int y) { QTest::mouseMove(ctrl.viewport(), At(x, y)); }
    void Release(int x, int y) {
        QTest::mouseRelease(ctrl.viewport(), Qt::LeftButton, {}, At(x, y));
    }
    void Drag(int x1, int y1, int x2, int y2, Qt::KeyboardModifiers mods = {}) {
        Press(x1, y1, mods);
        Move((x1 + x2) / 2, (y1 + y2) / 2);
        Move(x2, y2);
        Release(x2, y2);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&ctrl, key, mods); }

    QRgb Pixel(int x, int y) const { return ctrl.GetImage().PixelRGB(x, y); }
    int UndoSteps() {
        int n = 0;
        while (ctrl.CanUndo() && ctrl.Undo()) {
            ++n;
        }
        return n;
    }

    PaintEnvironment environment;
    clsPaintCtrl ctrl;
};

} // namespace painttest
