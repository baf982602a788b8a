// The cache of pictures made from others: the owners that used their pictures last keep
// them within the budget.

#include "common/PictureCache.h"

#include <gtest/gtest.h>

namespace {

// A picture of 10 x 10 pixels, 400 bytes.
QImage Picture(QRgb colour) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

TEST(PictureCache, TheLeastRecentlyUsedPicturesGoFirst) {
    PictureCache cache(3 * 400);
    int owners[4];
    for (int i = 0; i < 3; ++i) {
        cache.Put(&owners[i], Picture(qRgb(i, 0, 0)));
    }
    // Owner 0 used its picture: owner 1's is now the oldest, and goes for owner 3's.
    EXPECT_EQ(cache.Find(&owners[0]).pixel(0, 0), qRgb(0, 0, 0));
    cache.Put(&owners[3], Picture(qRgb(3, 0, 0)));
    EXPECT_TRUE(cache.Contains(&owners[0]));
    EXPECT_FALSE(cache.Contains(&owners[1]));
    EXPECT_TRUE(cache.Find(&owners[1]).isNull());
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Bytes(), 3 * 400);
    // A new picture for an owner replaces its old one.
    cache.Put(&owners[3], Picture(qRgb(9, 0, 0)));
    EXPECT_EQ(cache.Find(&owners[3]).pixel(0, 0), qRgb(9, 0, 0));
    EXPECT_EQ(cache.Bytes(), 3 * 400);
    // A smaller budget drops the oldest at once; a removed owner keeps nothing.
    cache.SetBudget(2 * 400);
    EXPECT_FALSE(cache.Contains(&owners[2]));
    cache.Remove(&owners[3]);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Bytes(), 400);
}

TEST(PictureCache, APictureOverTheBudgetStaysAlone) {
    PictureCache cache(100);
    int first = 0, second = 0;
    cache.Put(&first, Picture(qRgb(1, 2, 3)));
    EXPECT_TRUE(cache.Contains(&first));
    cache.Put(&second, Picture(qRgb(4, 5, 6)));
    EXPECT_FALSE(cache.Contains(&first));
    EXPECT_TRUE(cache.Contains(&second));
    // A null picture keeps nothing.
    cache.Put(&second, QImage());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Bytes(), 0);
}

} // namespace
