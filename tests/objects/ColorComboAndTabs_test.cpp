// The colour combo box and the Property Sheet's tab strip.

#include "objects/properties/IconDrawCombo.h"
#include "objects/properties/TabStrip.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(IconDrawCombo, HoldsTheSharedColoursInListOrder) {
    clsIconDrawCombo combo;
    // With reset set, the 143 shared colours replace whatever the combo held; no font is given, so
    // only the height is chosen here.
    combo.SetItemFont(true, nullptr, clsIconDrawCombo::kDefaultItemHeight);
    ASSERT_EQ(combo.count(), 143);
    EXPECT_EQ(combo.GetItemColor(0), platform::RGB(0, 0, 0));
    EXPECT_EQ(combo.GetItemColor(1), platform::RGB(255, 255, 255));
    EXPECT_EQ(combo.GetItemColor(18), platform::RGB(255, 255, 128));
    // Black stands at 0, 19 and 142, so a colour alone doesn't identify a position. The checks
    // therefore go by index.
    EXPECT_EQ(combo.GetItemColor(19), platform::RGB(0, 0, 0));
    EXPECT_EQ(combo.GetItemColor(142), platform::RGB(0, 0, 0));
    EXPECT_GT(combo.GetItemHeight(), 2);
    // Without reset the list grows; with it the list is refilled.
    combo.SetItemFont(false, nullptr, 24);
    EXPECT_EQ(combo.count(), 286);
    EXPECT_EQ(combo.GetItemHeight(), 24);
    combo.SetItemFont(true, nullptr, 24);
    EXPECT_EQ(combo.count(), 143);
}

TEST(IconDrawCombo, DrawsSwatchesAndNamesTheNoColourValue) {
    clsIconDrawCombo combo;
    combo.SetItemFont(true, nullptr, 30);
    // The filled list ends at index 142, so this entry becomes 143, the index drawn below.
    combo.addItem(QString(), QVariant::fromValue<uint>(platform::kColorNone));
    QImage image(120, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    combo.DrawItem(painter, QRect(0, 0, 120, 30), 5, false); // red
    EXPECT_EQ(image.pixelColor(60, 15), QColor(255, 0, 0));
    combo.DrawItem(painter, QRect(0, 0, 120, 30), 143, false); // no colour: "Transparent"
    const QColor window = combo.palette().color(QPalette::Base);
    // Where glyph pixels fall depends on the font, so only the corner is fixed; the loop accepts a
    // differing pixel anywhere in the item.
    EXPECT_EQ(image.pixelColor(1, 1), window);
    bool text = false;
    for (int x = 0; x < 120 && !text; ++x) {
        for (int y = 0; y < 30 && !text; ++y) {
            text = image.pixelColor(x, y) != window;
        }
    }
    EXPECT_TRUE(text);
    combo.setEnabled(false);
    combo.DrawItem(painter, QRect(0, 0, 120, 30), 143, false);
    EXPECT_EQ(image.pixelColor(60, 15), combo.palette().color(QPalette::Button));
}

TEST(TabStrip, SelectAtPicksTheTabUnderThePoint) {
    clsTabStrip strip;
    strip.resize(300, 20);
    // Reset takes its tab count from this field, so it has to be set first. Three tabs over 300
    // pixels are 100 wide: x = 99 falls in tab 0, x = 100 in tab 1.
    strip.m_tabsAfterReset = 3;
    strip.Reset(false);
    struct Case {
        int x;
        int selected;
    } cases[] = {{150, 1}, {0, 0},  {299, 2},
                 {100, 1}, {99, 0}, {450, 2}, // beyond the strip: the last tab
                 {-30, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(strip.SelectAt(c.x), c.selected) << c.x;
    }
    // The last case above left tab 0 selected, which is the value a zero width has to preserve.
    strip.resize(0, 20);
    EXPECT_EQ(strip.SelectAt(10), 0); // no width: the selection stays
    strip.m_tabsAfterReset = 0;
    strip.Reset(false);
    EXPECT_EQ(strip.SelectAt(10), -1);
}

TEST(TabStrip, OneTabSpansTheWholeWidth) {
    clsTabStrip strip;
    strip.resize(200, 24);
    strip.m_labels = {QStringLiteral("Normal"), QStringLiteral("Events")};
    // The tab count, not the number of labels, divides the width: the edge lies at 199, not at 99.
    strip.m_tabsAfterReset = 1;
    strip.Reset(false);
    QImage image(200, 24, QImage::Format_RGB32);
    strip.render(&image);
    const QColor dark = strip.palette().color(QPalette::ButtonText);
    EXPECT_EQ(image.pixelColor(199, 12), dark); // the outer right edge of the only tab
    EXPECT_EQ(image.pixelColor(0, 12), strip.palette().color(QPalette::Light));
}
