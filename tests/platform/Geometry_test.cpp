/*
 * Checks the integer geometry helpers: scaling with MulDiv, and the arithmetic of Rect and Point.
 * Several tests change one object step by step, so each expected value builds on the calls before
 * it. The rectangle tests fix which edges belong to a rectangle, and how empty and all-zero ones
 * behave.
 */
#include "platform/Geometry.h"

#include <QRect>
#include <gtest/gtest.h>

using platform::MulDiv;
using platform::Point;
using platform::Rect;

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesZeroDivisor) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 3, 4, 8},   // 7.5 -> 8
        {-10, 3, 4, -8}, // -7.5 -> -8
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {7, 1, 3, 2},                   // 2.33 -> 2
        {5, 1, 3, 2},                   // 1.67 -> 2
        {1, 1, 0, -1},                  // zero divisor
        {0x40000000, 4, 2, -1},         // result beyond 32 bits
        {0x40000000, 4, 4, 0x40000000}, // 64-bit intermediate
        {100, 250, 100, 250},
    };
    // The product needs 64 bits before the division: 0x40000000 * 4 is 2^32, which divided by 4
    // fits again. Divided by 2 it is 2^31, one more than an int holds, and gives -1 like a zero
    // divisor.
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(Rect, RightAndBottomAreExclusive) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_TRUE(r.PtInRect({29, 39}));
    EXPECT_FALSE(r.PtInRect({30, 39}));
    EXPECT_FALSE(r.PtInRect({29, 40}));
    EXPECT_FALSE(r.PtInRect({9, 20}));

    // QRect's right() is inclusive; the conversion keeps the same pixels.
    const QRect q = r.ToQRect();
    EXPECT_EQ(q.right(), 29);
    EXPECT_EQ(q.bottom(), 39);
    EXPECT_EQ(Rect::FromQRect(q), r);
}

TEST(Rect, EmptyNullAndNormalize) {
    Rect r(30, 40, 10, 20);
    // With left beyond right the width is negative, which counts as empty until NormalizeRect
    // swaps the edges.
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, Rect(10, 20, 30, 40));
    // Null means that all four coordinates are 0; empty only needs one side without length, here 5
    // to 5.
    EXPECT_FALSE(Rect(5, 5, 5, 9).IsRectNull());
    EXPECT_TRUE(Rect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(Rect().IsRectNull());
}

TEST(Rect, InflateOffsetIntersectUnion) {
    Rect r(10, 10, 20, 20);
    r.InflateRect(2, 3);
    // Each edge moves outwards, so the width grows by twice the amount: 10 + 2 * 2 = 14.
    EXPECT_EQ(r, Rect(8, 7, 22, 23));
    r.OffsetRect(-8, 1);
    EXPECT_EQ(r, Rect(0, 8, 14, 24));

    Rect i;
    EXPECT_TRUE(i.IntersectRect(Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)));
    EXPECT_EQ(i, Rect(5, 5, 10, 10));
    // Touching edges do not overlap: the result is the all-zero rectangle.
    EXPECT_FALSE(i.IntersectRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());

    Rect u;
    EXPECT_TRUE(u.UnionRect(Rect(0, 0, 10, 10), Rect(5, 5, 15, 20)));
    EXPECT_EQ(u, Rect(0, 0, 15, 20));
    // An empty rectangle does not widen the union.
    EXPECT_TRUE(u.UnionRect(Rect(100, 100, 100, 100), Rect(5, 5, 15, 20)));
    EXPECT_EQ(u, Rect(5, 5, 15, 20));
    EXPECT_FALSE(u.UnionRect(Rect(), Rect(3, 3, 3, 3)));
    // u still held the previous union, so a failed call must also clear the result.
    EXPECT_TRUE(u.IsRectNull());
}

TEST(Point, Arithmetic) {
    Point p(3, 4);
    p.Offset(1, -1);
    EXPECT_EQ(p, Point(4, 3));
    EXPECT_EQ(p - Point(1, 1), Point(3, 2));
    EXPECT_EQ(-p, Point(-4, -3));
}
