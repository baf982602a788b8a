/*
 * Plays frame transitions into a recording sink and compares the pictures they hand over with a
 * separate calculation of what should be there. Play sets up and runs one transition; Shown works
 * out which picture a geometric effect should show at a pixel, while CheckBlend and CheckFadeStep
 * recompute the mixed colours of the fades. The checkers return a description of the first
 * difference, or an empty string, so that a failing test can say where a picture went wrong.
 * Further tests cover the speed table, the progress log, refused pictures, parameters out of
 * range, the application's state during a run and the preview's waits. Steps count from 1 in the
 * formulas but are stored from index 0 in the sink.
 */
#include "TransitionSupport.h"
#include "app/OrvexApp.h"
#include "app/transitions/FrameTransition.h"
#include "objects/BitmapObj.h"

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

using namespace transitiontest;

namespace {

// Position in the destination plus a size, whereas TransitionParams takes left, top, right and
// bottom; Play converts by adding the size to the position, so right and bottom are exclusive.
struct Area {
    int x, y, w, h;
};

// Takes the destination by value, so the caller's picture stays as it was and can serve as the
// reference afterwards. The new picture is made exactly as large as the area, which lets the
// checks use area coordinates for it. The result joins the pictures of the steps into one list;
// sink.steps keeps them apart.
std::vector<QImage> Play(int effect, int speed, const Area& area, QImage destination,
                         CollectingSink& sink) {
    TransitionParams params;
    SetTransitionParams(params, effect, speed, area.x, area.y, area.x + area.w, area.y + area.h);
    PlayFrameTransition(params, destination, NewPicture(area.w, area.h), sink);
    return sink.AllPictures();
}

// How far an edge has moved after step k of n, in whole pixels. For a total of 320 at step 1 of
// 10, the even pace gives 32, easing 1 (fast, then slow) gives 320 - 320 * 81 / 100 = 320 - 259 =
// 61, and easing 2 (slow, then fast) gives 3. Easing 1 subtracts the truncated quotient and so
// rounds up, while the others round down. At k = n each reaches the total.
int64_t Amount(int64_t total, int64_t k, int64_t n, int easing) {
    switch (easing) {
    case 1:
        return total - total * (n - k) * (n - k) / (n * n);
    case 2:
        return total * k * k / (n * n);
    default:
        return total * k / n;
    }
}

// Half-open range: when from equals to nothing lies within, which is how a step with an amount of
// 0 shows no new pixel.
bool Within(int64_t value, int64_t from, int64_t to) {
    return value >= from && value < to;
}

// What the effect shows at (X, Y) after step k of n, read from the effect table: the new
// picture's pixel, or nothing where the old picture still shows. Appear answers the
// rectangle it scales into with the pixel (-1, -1).
std::optional<QPoint> Shown(int effect, int k, int n, const Area& a, int X, int Y) {
    // The halves are truncated, so 37 columns give hw = 18 and effects built from two halves cover
    // 36 columns at most. u and v are the pixel's place within the area, and so within the new
    // picture while it lies unshifted.
    const int64_t x = a.x, y = a.y, w = a.w, h = a.h, hw = w / 2, hh = h / 2;
    const int64_t u = X - x, v = Y - y;
    if (!Within(u, 0, w) || !Within(v, 0, h)) {
        return std::nullopt;
    }
    const auto inPlace = [&](bool shown) {
        return shown ? std::optional<QPoint>(QPoint(int(u), int(v))) : std::nullopt;
    };
    // For effects that slide the new picture in: the pixel shown comes from (du, dv) further along
    // in the new picture, not from the same place.
    const auto shifted = [&](bool shown, int64_t du, int64_t dv) {
        return shown ? std::optional<QPoint>(QPoint(int(u + du), int(v + dv))) : std::nullopt;
    };
    // The families of three: first index, then the member gives the easing.
    int easing = 0;
    // Sets easing as a side effect even when the effect is not in the family. That does no harm,
    // because the branch that finally matches has just set it to 0, 1 or 2; effect 37 asked with
    // first = 36 gives 1.
    const auto family = [&](int first) {
        easing = effect - first;
        return Within(effect, first, first + 3);
    };
    if (effect == 0) {
        // The rectangle grows from the centre by the same fraction both ways. With w = 37 at step
        // 1 of 5, a2 = 18 / 5 = 3, so 6 columns are covered, 15 to 20 of the area. The marker
        // pixel is used because the scaled picture's exact pixels are not predicted here.
        const int64_t a2 = hw * k / n, b2 = hh * k / n;
        const bool in = Within(X, x + hw - a2, x + hw + a2) && Within(Y, y + hh - b2, y + hh + b2);
        return in ? std::optional<QPoint>(QPoint(-1, -1)) : std::nullopt;
    }
    if (effect == 1 || effect == 2) {
        const int64_t extent = effect == 1 ? h : w, at = effect == 1 ? Y - y : X - x;
        // Eight bands grow at once, each from its own start. The order of the divisions matters:
        // 40 columns at step 3 of 20 give 120 / 8 = 15, then 15 / 20 = 0, so nothing shows yet.
        // With 37 columns the last step's bands are 4 wide but start at 0, 4, 9 and so on, which
        // leaves column 8 old.
        const int64_t band = extent * k / 8 / n;
        bool in = false;
        for (int i = 0; i < 8; ++i) {
            in = in || Within(at, extent * i / 8, extent * i / 8 + band);
        }
        return inPlace(in);
    }
    // The new picture closes in from all four sides as a frame. A pixel is new as soon as one side
    // has reached it, hence the "or"; the effect that opens from the centre needs both directions
    // at once.
    if (effect == 3) {
        const int64_t c = hw * k / n, r = hh * k / n;
        return inPlace(u < c || u >= w - c || v < r || v >= h - r);
    }
    if (effect == 4) {
        const int64_t c = hw * k / n, r = hh * k / n;
        return inPlace(Within(u, hw - c, hw + c) && Within(v, hh - r, hh + r));
    }
    if (family(5)) { // Cover Left
        // The new picture enters with its far edge first: at s = 32 of 320, column 0 of the area
        // shows column 288 of the new picture. At the last step s = w and the shift is 0.
        const int64_t s = Amount(w, k, n, easing);
        return shifted(u < s, w - s, 0);
    }
    if (family(8)) { // Cover Right
        const int64_t s = Amount(w, k, n, easing);
        return shifted(u >= w - s, -(w - s), 0);
    }
    if (family(11)) { // Cover Top
        const int64_t s = Amount(h, k, n, easing);
        return shifted(v < s, 0, h - s);
    }
    if (family(14)) { // Cover Bottom
        const int64_t s = Amount(h, k, n, easing);
        return shifted(v >= h - s, 0, -(h - s));
    }
    if (Within(effect, 17, 21)) { // the corners
        // Both directions advance evenly, without easing. Effects 17 to 20 are top left, top
        // right, bottom left and bottom right, and the shift keeps the picture's leading corner at
        // the edge of the part already covered.
        const int64_t c = w * k / n, r = h * k / n;
        const bool left = effect == 17 || effect == 19, top = effect == 17 || effect == 18;
        const bool inColumns = left ? u < c : u >= w - c;
        const bool inRows = top ? v < r : v >= h - r;
        return shifted(inColumns && inRows, left ? w - c : -(w - c), top ? h - r : -(h - r));
    }
    if (family(21)) { // Door Close Horizontal
        // Each half moves by its share of hw, not of w. For an odd width the middle column is
        // reached from neither side and stays old after the last step.
        const int64_t s = Amount(hw, k, n, easing);
        return inPlace(u < s || u >= w - s);
    }
    if (family(24)) { // Door Close Vertical
        const int64_t s = Amount(hh, k, n, easing);
        return inPlace(v < s || v >= h - s);
    }
    if (family(27)) { // Door Open Horizontal
        const int64_t s = Amount(hw, k, n, easing);
        return inPlace(Within(u, hw - s, hw + s));
    }
    if (family(30)) { // Door Open Vertical
        const int64_t s = Amount(hh, k, n, easing);
        return inPlace(Within(v, hh - s, hh + s));
    }
    if (family(36)) { // Wipe Left
        return inPlace(u < Amount(w, k, n, easing));
    }
    if (family(39)) { // Wipe Right
        return inPlace(u >= w - Amount(w, k, n, easing));
    }
    if (family(42)) { // Wipe Top
        return inPlace(v < Amount(h, k, n, easing));
    }
    // Called just to set easing; its answer is not tested. An effect without a branch of its own,
    // 33 to 35, would therefore be answered as an evenly paced Wipe Bottom, so such effects must
    // be checked by other means.
    family(45); // Wipe Bottom
    return inPlace(v >= h - Amount(h, k, n, easing));
}

// Checks a geometric step's picture pixel by pixel; the first difference, or empty.
QString CheckGeometricStep(const QImage& picture, int effect, int k, int n, const Area& a) {
    for (int Y = 0; Y < picture.height(); ++Y) {
        for (int X = 0; X < picture.width(); ++X) {
            const QRgb pixel = picture.pixel(X, Y);
            const auto shown = Shown(effect, k, n, a, X, Y);
            // The colours tell where a pixel came from: blue is 0 in the old picture and 255 in
            // the new one, and red and green hold the column and row. A shift by a single pixel is
            // thus noticed. For Appear's marker just the blue is compared, since scaling picks the
            // column and row.
            const bool ok = !shown           ? pixel == qRgb(X, Y, 0)
                            : shown->x() < 0 ? qBlue(pixel) == 255
                                             : pixel == qRgb(shown->x(), shown->y(), 255);
            if (!ok) {
                return QStringLiteral("step %1 at (%2, %3): %4")
                    .arg(k)
                    .arg(X)
                    .arg(Y)
                    .arg(pixel, 8, 16);
            }
        }
    }
    return {};
}

// Each channel of the area is over x alpha / 255 + under x (255 - alpha) / 255, within 1.
QString CheckBlend(const QImage& picture, const QImage& over, const QImage& under, int alpha,
                   const Area& a, const QImage& old) {
    for (int Y = 0; Y < picture.height(); ++Y) {
        for (int X = 0; X < picture.width(); ++X) {
            const QRgb pixel = picture.pixel(X, Y);
            // Outside the area the old picture must be untouched to the bit, even while a fade has
            // the colour field under the area; the tolerance applies to blended pixels alone.
            if (!Within(X - a.x, 0, a.w) || !Within(Y - a.y, 0, a.h)) {
                if (pixel != old.pixel(X, Y)) {
                    return QStringLiteral("outside at (%1, %2)").arg(X).arg(Y);
                }
                continue;
            }
            // The two pictures use different coordinates: over is as large as the area and is read
            // from its corner, under is as large as the destination.
            const QRgb o = over.pixel(X - a.x, Y - a.y), b = under.pixel(X, Y);
            const auto mix = [&](int oc, int bc) {
                return (oc * alpha + bc * (255 - alpha)) / 255.0;
            };
            for (const auto& [got, want] : {std::pair{qRed(pixel), mix(qRed(o), qRed(b))},
                                            std::pair{qGreen(pixel), mix(qGreen(o), qGreen(b))},
                                            std::pair{qBlue(pixel), mix(qBlue(o), qBlue(b))}}) {
                // The expected value is kept as a fraction, so a blend may round up or down and
                // still pass.
                if (std::abs(got - want) > 1.0) {
                    return QStringLiteral("alpha %1 at (%2, %3): %4, want %5")
                        .arg(alpha)
                        .arg(X)
                        .arg(Y)
                        .arg(got)
                        .arg(want);
                }
            }
        }
    }
    return {};
}

QImage Filled(const QImage& like, QRgb color) {
    QImage field(like.size(), QImage::Format_RGB32);
    field.fill(color);
    return field;
}

// The colour field with the area blended as the fades do it, before the picture over it.
QString CheckFadeStep(const std::vector<QImage>& pictures, int k, int n, QRgb color, const Area& a,
                      const QImage& old, const QImage& before) {
    // Truncated once here and then added or subtracted, so the order of rounding counts. At 10
    // steps unit is 25, and step 1 has 9 * 255 / 10 = 229 and so the opacities 254 and 229.
    const int unit = 255 / n;
    const QImage field = Filled(old, color);
    // The middle step is k = n / 2 for an even count and (n + 1) / 2 for an odd one: step 5 of 10,
    // step 4 of 7. It shows the bare colour in one picture, checked as a blend with opacity 0,
    // where the upper picture has no weight.
    if (2 * k == n || 2 * k == n + 1) {
        if (pictures.size() != 1) {
            return QStringLiteral("step %1: %2 pictures in the middle").arg(k).arg(pictures.size());
        }
        return CheckBlend(pictures[0], NewPicture(a.w, a.h), field, 0, a, old);
    }
    if (pictures.size() != 2) {
        return QStringLiteral("step %1: %2 pictures").arg(k).arg(pictures.size());
    }
    const bool first = 2 * k < n;
    // The first half falls and the second rises. At 5 steps the opacities run 255, 204, 153, 102,
    // then the colour alone, then 102, 153, 204, 255. At 10 steps the last one is 229 + 25 = 254,
    // so that fade ends just short of the full picture.
    const int alpha = first ? (n - 2 * k + 1) * 255 / n + unit : (2 * k - n - 1) * 255 / n;
    const int alphas[] = {alpha, first ? alpha - unit : alpha + unit};
    QImage under = before;
    for (int i = 0; i < 2; ++i) {
        // The first half lays the area as it stands over the colour.
        const QImage over = first ? under.copy(a.x, a.y, a.w, a.h) : NewPicture(a.w, a.h);
        const QString fault = CheckBlend(pictures[i], over, field, alphas[i], a, old);
        if (!fault.isEmpty()) {
            return QStringLiteral("step %1 picture %2: %3").arg(k).arg(i).arg(fault);
        }
        // In the first half the next picture starts from this one, so the opacities multiply. The
        // second half lays the new picture over the plain colour each time and does not build on
        // the picture before.
        under = pictures[i];
    }
    return {};
}

} // namespace

// The step counts follow from one step per 100 ms, rounded down: 750 ms gives 7. The loop runs to
// kSpeedCount, so a new speed needs a row here as well, or the loop would read past the table.
TEST(FrameTransition, SpeedTableGivesNamesDurationsAndStepCounts) {
    struct Row {
        const char* name;
        int duration, steps;
    } const rows[] = {{"0.5 Second", 500, 5},
                      {"0.75 Second", 750, 7},
                      {"1.0 Second", 1000, 10},
                      {"1.5 Second", 1500, 15},
                      {"2.0 Seconds", 2000, 20}};
    for (int speed = 0; speed < transitions::kSpeedCount; ++speed) {
        EXPECT_EQ(transitions::GetSpeedName(speed), QString::fromLatin1(rows[speed].name));
        EXPECT_EQ(transitions::GetSpeedDuration(speed), rows[speed].duration);
        EXPECT_EQ(transitions::GetSpeedStepCount(speed), rows[speed].steps);
    }
    EXPECT_EQ(transitions::GetEffectName(0), QStringLiteral("Appear"));
    EXPECT_EQ(transitions::GetEffectName(33), QStringLiteral("Fade - Dissolve"));
    EXPECT_EQ(transitions::GetEffectName(47), QStringLiteral("Wipe Bottom - Slow-in, Fast-out"));
}

// Every effect at every speed on a rectangle of odd width and height, set off from the
// destination's corner: each picture is checked pixel by pixel against the effect table,
// the blends within 1 per channel.
TEST(FrameTransition, EveryEffectAtEverySpeedFollowsTheEffectTable) {
    // In a destination of 44 x 35 this leaves 3 columns on the left, 2 rows above and 4 of each on
    // the far sides, so drawing past any edge of the area shows up.
    const Area area{3, 2, 37, 29};
    const QImage old = OldPicture(44, 35);
    for (int effect = 0; effect < transitions::kEffectCount; ++effect) {
        for (int speed = 0; speed < transitions::kSpeedCount; ++speed) {
            SCOPED_TRACE(QStringLiteral("effect %1 speed %2").arg(effect).arg(speed).toStdString());
            const int n = transitions::GetSpeedStepCount(speed);
            CollectingSink sink;
            Play(effect, speed, area, old, sink);
            ASSERT_EQ(int(sink.steps.size()), n);
            // The fades build on the picture before, so this follows along from picture to picture
            // and starts again from the old one for each run.
            QImage before = old;
            for (int k = 1; k <= n; ++k) {
                const std::vector<QImage>& pictures = sink.steps[size_t(k - 1)];
                QString fault;
                if (effect == transitions::kFadeDissolve) {
                    ASSERT_EQ(pictures.size(), 2u);
                    for (int i = 0; i < 2 && fault.isEmpty(); ++i) {
                        // Dissolve makes two pictures per step, numbered 1 to 2n, and the opacity
                        // grows with the square of the number. At n = 5, number 1 gives 255 / 100
                        // = 2 and number 10 gives 255.
                        const int number = 2 * k - 1 + i;
                        fault = CheckBlend(pictures[size_t(i)], NewPicture(area.w, area.h), before,
                                           number * number * 255 / (4 * n * n), area, old);
                        before = pictures[size_t(i)];
                    }
                } else if (effect == transitions::kFadeToBlack ||
                           effect == transitions::kFadeToWhite) {
                    const QRgb color =
                        effect == transitions::kFadeToBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                    fault = CheckFadeStep(pictures, k, n, color, area, old, before);
                    before = pictures.back();
                } else if (pictures.empty()) {
                    // Only blinds whose bands are still thinner than a pixel skip a picture.
                    const int extent = effect == 1 ? area.h : area.w;
                    EXPECT_TRUE(effect == 1 || effect == 2) << k;
                    EXPECT_LT(extent * k / 8 / n, 1) << k;
                } else {
                    ASSERT_EQ(pictures.size(), 1u) << k;
                    fault = CheckGeometricStep(pictures[0], effect, k, n, area);
                }
                ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            }
            // Dissolve ends at opacity 255, so its last picture can be compared exactly. The fades
            // through a colour have one picture fewer than 2n because their middle step shows a
            // single one.
            const int count = int(sink.AllPictures().size());
            if (effect == transitions::kFadeDissolve) {
                EXPECT_EQ(count, 2 * n);
                EXPECT_EQ(sink.AllPictures().back().copy(3, 2, 37, 29), NewPicture(37, 29));
            } else if (effect == transitions::kFadeToBlack || effect == transitions::kFadeToWhite) {
                EXPECT_EQ(count, 2 * n - 1);
            }
        }
    }
}

// Speed 2 has 10 steps and the area is 320 wide. Effects 36, 37 and 38 are Wipe Left with its
// three easings, which at step 1 uncover 32, 61 and 3 columns.
TEST(FrameTransition, WipeAndCoverAmountsOfTheWorkedExamples) {
    const Area wide{0, 0, 320, 240};
    const auto newColumns = [](const QImage& picture) {
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) {
            count += qBlue(picture.pixel(x, 0)) == 255 ? 1 : 0;
        }
        return count;
    };
    struct Row {
        int effect, step, columns;
    } const rows[] = {{36, 1, 32}, {36, 10, 320}, {38, 1, 3}, {37, 1, 61}};
    for (const Row& row : rows) {
        CollectingSink sink;
        const auto pictures = Play(row.effect, 2, wide, OldPicture(320, 240), sink);
        EXPECT_EQ(newColumns(pictures[size_t(row.step - 1)]), row.columns) << row.effect;
    }

    // Cover Right, 100 wide, 10 steps: after step 3 the new columns 0 to 29 stand at 70 to 99.
    CollectingSink sink;
    // Each step of a cover hands over one picture, so index 2 is the picture after step 3. Column
    // 69 is the last old one, and column 70 must show the new picture's column 0.
    const QImage third = Play(8, 2, {0, 0, 100, 4}, OldPicture(100, 4), sink)[2];
    EXPECT_EQ(third.pixel(69, 1), qRgb(69, 1, 0));
    EXPECT_EQ(third.pixel(70, 1), qRgb(0, 1, 255));
    EXPECT_EQ(third.pixel(99, 1), qRgb(29, 1, 255));
}

TEST(FrameTransition, BlindsOnANarrowPictureSkipTheirFirstSteps) {
    // 40 columns at 20 steps: steps 1 to 3 draw nothing, 4 to 7 draw bands 1 wide, 8 to 11
    // 2 wide, and so on up to 5 (all columns) at the last step.
    CollectingSink sink;
    Play(2, 4, {0, 0, 40, 3}, OldPicture(40, 3), sink);
    ASSERT_EQ(sink.steps.size(), 20u);
    // Measures the first band from column 0. The limit of 5 is the distance between the band
    // starts: at the last step the bands touch, and without it the count would run on into the
    // next one.
    const auto bandWidth = [](const QImage& picture) {
        int width = 0;
        while (width < 5 && qBlue(picture.pixel(width, 0)) == 255) {
            ++width;
        }
        return width;
    };
    for (int k = 1; k <= 20; ++k) {
        const auto& pictures = sink.steps[size_t(k - 1)];
        ASSERT_EQ(pictures.size(), k <= 3 ? 0u : 1u) << k;
        if (k > 3) {
            EXPECT_EQ(bandWidth(pictures[0]), k / 4) << k;
            EXPECT_EQ(qBlue(pictures[0].pixel(35, 0)), 255) << k; // the last band starts at 35
        }
    }
    EXPECT_EQ(sink.AllPictures().size(), 17u);
}

// A 9 x 7 area has halves of 4 and 3. Effects closing in from the sides (21, 24, 3) leave column
// 4, row 3 or the pixel where they cross; those opening from the middle (4, 27, 30) reach columns
// 0 to 7 and rows 0 to 5, and so leave column 8, row 6 or both.
TEST(FrameTransition, OddSizesLeaveTheMiddleOfTheOldPictureAfterTheLastStep) {
    const Area odd{0, 0, 9, 7};
    struct Row {
        int effect, x, y; // a pixel that still shows the old picture
    } const rows[] = {{21, 4, 3}, {24, 2, 3}, {3, 4, 3}, {4, 8, 6}, {27, 8, 0}, {30, 0, 6}};
    for (const Row& row : rows) {
        CollectingSink sink;
        const QImage last = Play(row.effect, 0, odd, OldPicture(9, 7), sink).back();
        EXPECT_EQ(last.pixel(row.x, row.y), qRgb(row.x, row.y, 0)) << row.effect;
        EXPECT_EQ(last.pixel(0, 0), qRgb(0, 0, 255)) << row.effect;
    }
}

TEST(FrameTransition, FadeToBlackAndDissolveUseTheirOpacities) {
    // Fade to Black at 10 steps: 19 pictures, the fifth step black; steps 1 and 2 lay the
    // picture over black at 254, 229, then 203, 178.
    const QImage white = Filled(QImage(4, 2, QImage::Format_RGB32), qRgb(255, 255, 255));
    CollectingSink fade;
    TransitionParams params;
    SetTransitionParams(params, transitions::kFadeToBlack, 2, 0, 0, 4, 2);
    QImage destination = white;
    PlayFrameTransition(params, destination, white, fade);
    const auto pictures = fade.AllPictures();
    ASSERT_EQ(pictures.size(), 19u);
    double expected = 255;
    const int opacities[] = {254, 229, 203, 178};
    for (int i = 0; i < 4; ++i) {
        // The opacities compound, since each picture is laid over black from the one before: 254,
        // then 254 * 229 / 255 = 228.1, then 181.6 and 126.8. The margin of 1.5 allows for
        // rounding to whole values at each picture.
        expected = expected * opacities[i] / 255;
        EXPECT_NEAR(qRed(pictures[size_t(i)].pixel(1, 1)), expected, 1.5) << i;
    }
    EXPECT_EQ(fade.steps[4].size(), 1u);
    EXPECT_EQ(fade.steps[4][0].pixel(3, 1), qRgb(0, 0, 0));

    // Dissolve at 5 steps: 10 pictures at 2, 10, 22, 40, 63, 91, 124, 163, 206, 255 over black.
    CollectingSink dissolve;
    SetTransitionParams(params, transitions::kFadeDissolve, 0, 0, 0, 4, 2);
    // Playing draws into the destination, so it has to be made anew before the second transition.
    destination = Filled(white, qRgb(0, 0, 0));
    PlayFrameTransition(params, destination, white, dissolve);
    const auto blends = dissolve.AllPictures();
    ASSERT_EQ(blends.size(), 10u);
    double value = 0;
    const int alphas[] = {2, 10, 22, 40, 63, 91, 124, 163, 206, 255};
    for (int i = 0; i < 10; ++i) {
        // White over what the previous picture left: 2 after the first, then (2550 + 2 * 245) /
        // 255 = 11.9. The last opacity of 255 drops what lies below, which is why the final
        // comparison can be exact.
        value = (255.0 * alphas[i] + value * (255 - alphas[i])) / 255;
        EXPECT_NEAR(qGreen(blends[size_t(i)].pixel(2, 0)), value, 1.5) << i;
    }
    EXPECT_EQ(blends.back(), white);
}

TEST(FrameTransition, CaptureReportsProgressPerStepAndPerBlendPicture) {
    const auto logOf = [](int effect) {
        CollectingSink sink;
        Play(effect, 0, {0, 0, 10, 10}, OldPicture(10, 10), sink);
        QStringList lines;
        for (const QString& line : sink.log) {
            lines << line;
        }
        return lines.join(u'|');
    };
    const auto step = [](int k, int n, int position) {
        return QStringLiteral("step Inserting frame %1 of %2 ...  @%3").arg(k).arg(n).arg(position);
    };
    QStringList wipe{QStringLiteral("begin Started inserting frames...")};
    QStringList dissolve = wipe, fade = wipe;
    for (int k = 1; k <= 5; ++k) {
        // The steps share the first 90 of the progress range: 18, 36, 54, 72, 90. Both pictures of
        // a blend step report the same position.
        const int position = k * 90 / 5;
        wipe << step(k, 5, position) << "picture"
             << "end step";
        dissolve << step(2 * k - 1, 10, position) << "picture" << step(2 * k, 10, position)
                 << "picture"
                 << "end step";
        // A fade announces the step and then its second picture number before handing over a
        // picture, unlike dissolve, which announces each picture just before it. Step 3 of 5 is
        // the middle step and has one picture.
        fade << step(k, 5, position) << step(2 * k, 10, position) << "picture";
        if (k != 3) {
            fade << "picture";
        }
        fade << "end step";
    }
    for (QStringList* log : {&wipe, &dissolve, &fade}) {
        *log << "end";
    }
    EXPECT_EQ(logOf(36), wipe.join(u'|'));
    EXPECT_EQ(logOf(transitions::kFadeDissolve), dissolve.join(u'|'));
    EXPECT_EQ(logOf(transitions::kFadeToWhite), fade.join(u'|'));
}

// Once the sink refuses, the two blends stop within their first step of 5, after two pictures,
// while the wipe goes on to offer one picture for each step. In both cases the closing "end" must
// still reach the sink.
TEST(FrameTransition, ARefusedPictureEndsABlendButNotAGeometricEffect) {
    struct Row {
        int effect;
        size_t pictures, steps;
    } const rows[] = {
        {transitions::kFadeDissolve, 2, 1}, {transitions::kFadeToBlack, 2, 1}, {36, 5, 5}};
    for (const Row& row : rows) {
        CollectingSink sink;
        sink.refuseFrom = 1;
        Play(row.effect, 0, {0, 0, 6, 6}, OldPicture(6, 6), sink);
        EXPECT_EQ(sink.AllPictures().size(), row.pictures) << row.effect;
        EXPECT_EQ(sink.steps.size(), row.steps) << row.effect;
        EXPECT_EQ(sink.log.back(), QStringLiteral("end")) << row.effect;
    }
}

TEST(FrameTransition, IndicesOutOfRangeAreClamped) {
    TransitionParams params;
    SetTransitionParams(params, 60, -2, 1, 2, 3, 4);
    EXPECT_EQ(params.effect, 47);
    EXPECT_EQ(params.speed, 0);
    SetTransitionParams(params, -1, 9, 1, 2, 3, 4);
    EXPECT_EQ(params.effect, 0);
    EXPECT_EQ(params.speed, 4);

    // Parameters filled by hand play as the nearest effect and speed.
    const auto pictures = [](TransitionParams p) {
        CollectingSink sink;
        QImage destination = OldPicture(12, 8);
        PlayFrameTransition(p, destination, NewPicture(12, 8), sink);
        return sink.AllPictures();
    };
    // These values bypass SetTransitionParams, so playing has to clamp them itself. Speed 77
    // becomes 4, hence 20 pictures, and effect 99 becomes 47.
    const auto clamped = pictures({99, 77, 0, 0, 12, 8});
    EXPECT_EQ(clamped.size(), 20u);
    EXPECT_EQ(clamped, pictures({47, 4, 0, 0, 12, 8}));
    EXPECT_EQ(pictures({-5, -5, 0, 0, 12, 8}), pictures({0, 0, 0, 0, 12, 8}));
}

TEST(FrameTransition, RectangleIsCutToBothPictures) {
    // Reaching past the destination and the source: only what both hold is drawn.
    CollectingSink sink;
    const auto pictures = Play(36, 0, {4, 3, 100, 100}, OldPicture(10, 8), sink);
    ASSERT_EQ(pictures.size(), 5u);
    // The area starts at (4, 3), so the destination's last pixel (9, 7) shows the new picture's
    // (5, 4). Column 3 lies just left of the area and stays old.
    EXPECT_EQ(pictures.back().pixel(9, 7), qRgb(5, 4, 255));
    EXPECT_EQ(pictures.back().pixel(3, 7), qRgb(3, 7, 0));

    // Starting outside the destination: nothing is drawn, the steps still run.
    CollectingSink outside;
    // A left edge of -1 rules out the whole rectangle, including the part that would lie inside
    // the destination; the picture is not shifted or cut to fit.
    TransitionParams params{36, 0, -1, 0, 5, 5};
    QImage destination = OldPicture(6, 6);
    PlayFrameTransition(params, destination, NewPicture(6, 6), outside);
    ASSERT_EQ(outside.AllPictures().size(), 5u);
    EXPECT_EQ(outside.AllPictures().back(), OldPicture(6, 6));
}

TEST(FrameTransition, RunSetsTheTransitionFlagWaitCursorAndFullOpacity) {
    clsOrvexApp app;
    // Looks at the application's state from inside TakePicture, which is called while the
    // transition runs; after Play returns, that state has already been put back.
    struct Probe : CollectingSink {
        clsOrvexApp* app;
        bool TakePicture(const QImage& destination) override {
            EXPECT_TRUE(app->m_inTransition);
            const QCursor* cursor = QGuiApplication::overrideCursor();
            EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
            clsBitmapObj image;
            image.SetDefaults();
            EXPECT_EQ(image.m_opacity, 100);
            return CollectingSink::TakePicture(destination);
        }
    } probe;
    probe.app = &app;
    Play(0, 0, {0, 0, 8, 8}, OldPicture(8, 8), probe);
    EXPECT_EQ(probe.AllPictures().size(), 5u);
    EXPECT_FALSE(app.m_inTransition);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    clsBitmapObj image;
    image.SetDefaults();
    EXPECT_EQ(image.m_opacity, app.Options().DfltOpacity);
    // Keeps the test meaningful: if the default opacity were 100 as well, the check inside the
    // probe would pass without the transition changing anything.
    EXPECT_NE(image.m_opacity, 100);
}

TEST(FrameTransition, PreviewShowsEachPictureAndWaits100MsAfterEachStep) {
    std::vector<QImage> shown;
    std::vector<int> waits;
    // The copy has pixels of its own, so drawing later steps into the destination cannot change
    // what was recorded.
    clsTransitionPreviewSink sink([&](const QImage& picture) { shown.push_back(picture.copy()); },
                                  [&](int milliseconds) {
                                      waits.push_back(milliseconds);
                                      // Equal counts at each wait show the order: a picture is
                                      // shown first, then comes its wait, including one after the
                                      // last step.
                                      EXPECT_EQ(int(shown.size()), int(waits.size()));
                                  });
    QImage destination = OldPicture(20, 10);
    DrawTransitionPreview(39, 1, 0, 0, 20, 10, destination, NewPicture(20, 10), sink);
    EXPECT_EQ(waits, std::vector<int>(7, 100));
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown.back(), NewPicture(20, 10)); // Wipe Right ends on the whole new picture
    EXPECT_EQ(destination, NewPicture(20, 10));
}

TEST(FrameTransition, WaitingSleepsInsteadOfSpinning) {
    // Counts the processor time of this thread alone, so other threads do not disturb the result.
    // A loop that polls the clock for 150 ms would use about that much processor time, far above
    // the limit of 50, while a sleeping thread uses next to none.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpu();
    WaitMilliseconds(150);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
            .count();
    EXPECT_GE(wall, 150.0);
    EXPECT_LT(cpu() - cpuStart, 50.0);
}
