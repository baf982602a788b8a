// View > Grid as a user meets it: the menu item puts the grid's marks on the page, at the
// spacing typed into Grid Settings and the view's zoom; the same item takes them away.

#include "E2eFixture.h"

#include "app/PageView.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

constexpr QRgb kMarkRed = qRgb(255, 0, 0);

bool ShowsMarkRed(const QImage& screen) {
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) == kMarkRed) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(E2eTest, ViewGridShowsTheMarksOfTheSpacingTyped) {
    Store("SnapToGrid", 0);
    Start();
    ASSERT_NE(Document(), nullptr);
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    ASSERT_EQ(View()->GetZoom(), 125);
    AnswerDialog([](QDialog* dialog) {
        const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(boxes.size(), 2);
        for (const auto& [box, typed] : {std::pair{boxes[0], "12"}, std::pair{boxes[1], "8"}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(typed));
        }
        ClickButton(dialog, QStringLiteral("&OK"));
    });
    ChooseMenuItem('v', QStringLiteral("r")); // Grid Settings...
    EXPECT_FALSE(ShowsMarkRed(Screen())) << "the grid is still off";

    ChooseMenuItem('v', QStringLiteral("g")); // Grid
    for (int x = 12; x <= 60; x += 12) {
        for (int y = 8; y <= 40; y += 8) {
            EXPECT_EQ(PixelAt({x, y}), kMarkRed) << x << ", " << y;
            EXPECT_NE(PixelAt({x + 6, y + 4}), kMarkRed) << x << ", " << y;
        }
    }

    ChooseMenuItem('v', QStringLiteral("g"));
    EXPECT_FALSE(ShowsMarkRed(Screen()));
}

} // namespace
