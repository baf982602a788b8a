#pragma once
// A paint control on screen with a small image, driven by QTest mouse and key events at
// the pixels of the image, whatever the zoom.

#include "paint/PaintCtrl.h"
#include "paint/PaintSettings.h"

#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace painttest {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kRed = 0xFFFF0000;

// The shipped options, kept apart from every other test.
class TestPaintSettings : public PaintSettings {
public:
    TestPaintSettings() { m_previous = Install(this); }
    ~TestPaintSettings() override { Install(m_previous); }
    int64_t Value(PaintOption option) const override {
        return m_values[static_cast<size_t>(option)];
    }
    void SetValue(PaintOption option, int64_t value) override {
        m_values[static_cast<size_t>(option)] = value;
    }

private:
    PaintSettings* m_previous = nullptr;
    // PenColor red, no key colour, eraser 4, arrow 4 at the first point 30 x 20, pen 1.
    std::array<int64_t, 11> m_values = {0x0000FF, 0xFFFFFFFF, 4, 4, 0, 30, 20, 1, 0, 0, 0};
};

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

    TestPaintSettings settings;
    clsPaintCtrl ctrl;
};

} // namespace painttest
