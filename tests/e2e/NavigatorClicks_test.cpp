// Every part of the Frame List under the mouse: a click on a cell (its thumbnail, the band
// above it or its caption below) makes that frame current and selects it alone; a click in
// the space around and between the cells, or past the last frame, changes nothing.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// The layout a user sees: thumbnails of 120 by 90 on a pitch of 130 pixels across and down,
// the first at (10, 10); a cell takes clicks from 10 pixels above its thumbnail to 30 below
// it, where its caption stands.
constexpr int kPitch = 130;
constexpr int kFirst = 10;

QRect Thumbnail(int index, int columns) {
    return QRect(kPitch * (index % columns) + kFirst, kPitch * (index / columns) + kFirst, 120, 90);
}

class NavigatorClicksTest : public E2eTest {
protected:
    QWidget* Cells() const { return Navigator()->viewport(); }
    // A click at a point of the list's contents, scrolled into view first as a user scrolls.
    void ClickContents(QPoint point) {
        QScrollBar* scroll = Navigator()->verticalScrollBar();
        if (point.y() < scroll->value() || point.y() >= scroll->value() + Cells()->height()) {
            scroll->setValue(point.y() - Cells()->height() / 2);
        }
        const QPoint client = point - QPoint(0, scroll->value());
        ASSERT_TRUE(Cells()->rect().contains(client)) << point.x() << "," << point.y();
        QTest::mouseClick(Cells(), Qt::LeftButton, {}, client);
        QApplication::processEvents();
    }
};

TEST_F(NavigatorClicksTest, EachPartOfTheListSelectsItsFrameOrNothing) {
    Start();
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "the Frame List, shown as the program comes";
    // A list six cells and a half wide: room right of the last column that no cell takes.
    const int columns = 6;
    const int wanted = columns * kPitch + kPitch / 2;
    for (int round = 0; round < 10 && Cells()->width() != wanted; ++round) {
        Main()->resize(Main()->width() + wanted - Cells()->width(), Main()->height());
        QTest::qWait(10);
    }
    ASSERT_EQ(Cells()->width(), wanted);
    // Two rows, the second holding two frames.
    const int count = columns + 2;
    while (Document()->GetFrameCount() < count) {
        Key(Qt::Key_Insert, Qt::ControlModifier);
    }
    ASSERT_EQ(Document()->GetFrameCount(), count);
    const int last = count - 1;

    const QRect a = Thumbnail(1, columns);    // second of the first row
    const QRect b = Thumbnail(last, columns); // the last frame, second of the second row
    const QRect empty = Thumbnail(count, columns);
    const struct {
        const char* where;
        QPoint point;
        int frame; // -1: nothing changes
    } cases[] = {
        {"the middle of a thumbnail", a.center(), 1},
        {"its left edge", {a.left(), a.center().y()}, 1},
        {"a pixel left of it, between two cells", {a.left() - 1, a.center().y()}, -1},
        {"its right edge", {a.right(), a.center().y()}, 1},
        {"a pixel right of it, between two cells", {a.right() + 1, a.center().y()}, -1},
        {"the top line of the list, above the first row", {a.center().x(), 0}, 1},
        {"its top edge", {a.center().x(), a.top()}, 1},
        {"its bottom edge", {a.center().x(), a.bottom()}, 1},
        {"its caption", {a.left() + 3, a.bottom() + 12}, 1},
        {"the last line of its caption band", {a.center().x(), a.top() + 119}, 1},
        {"the line below: the band above the cell under it",
         {a.center().x(), a.top() + 120},
         1 + columns},
        {"the margin left of the first column", {kFirst - 1, a.center().y()}, -1},
        {"the left edge of the first thumbnail", {kFirst, a.center().y()}, 0},
        {"right of the last column", {columns * kPitch + 1, a.center().y()}, -1},
        {"the right edge of the last column's thumbnail",
         {columns * kPitch - 1, a.center().y()},
         columns - 1},
        {"the middle of the last frame's thumbnail", b.center(), last},
        {"the band above it", {b.center().x(), b.top() - 10}, last},
        {"the line above that: the caption band of the cell above",
         {b.center().x(), b.top() - 11},
         last - columns},
        {"the last line of its caption band", {b.center().x(), b.top() + 119}, last},
        {"below the last row", {b.center().x(), b.top() + 120}, -1},
        {"the place of a cell past the last frame", empty.center(), -1},
        {"the band above the place past the last frame",
         {empty.center().x(), empty.top() - 10},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Start from a frame the click must leave or change: the last one, or for the last
        // one the first.
        const int before = c.frame == last ? 0 : last;
        ClickContents(Thumbnail(before, columns).center());
        ASSERT_EQ(Document()->GetCurrentIndex(), before);
        ClickContents(c.point);
        const int expected = c.frame < 0 ? before : c.frame;
        EXPECT_EQ(Document()->GetCurrentIndex(), expected);
        EXPECT_EQ(Navigator()->Selection(), std::vector<int>{expected});
    }
}

} // namespace
