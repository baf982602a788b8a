/*
 * Exercises the picture-drawing controls and the drawing code under them: where a button places
 * its image, which picture it shows after a click or under the mouse, how a path is split, how a
 * list of numbers becomes lines, and what the icon and cursor sets render. The tests share no
 * fixture and build their own widgets and images. Results are mostly read back as pixels, from a
 * widget's grab() or from a QImage, and two helpers turn such pixels into a share or a count to
 * hold against a threshold.
 */
#include "controls/CursorSet.h"
#include "controls/GlyphPath.h"
#include "controls/HoverButton.h"
#include "controls/IconSet.h"
#include "controls/ImageButtonWithStyle.h"
#include "controls/ToggleButton.h"
#include "platform/CommandIds.h"
#include "platform/CommandTable.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(ImageButtonTest, ImagesArePlacedByAlignmentAndNeverShrunk) {
    const QRect content(10, 20, 30, 20);
    struct Case {
        QSize image;
        Qt::Alignment alignment;
        QPoint at;
    };
    // The content ends at 40 both ways, so a 10 x 10 image set right and bottom starts at 40 - 10
    // = 30; centred it starts at 10 + (30 - 10) / 2 = 20 and 20 + (20 - 10) / 2 = 25. The last
    // case gives no horizontal flag and is centred across, at 20.
    const Case cases[] = {
        {{10, 10}, Qt::AlignCenter, {20, 25}},
        {{10, 10}, Qt::AlignLeft | Qt::AlignTop, {10, 20}},
        {{10, 10}, Qt::AlignRight | Qt::AlignBottom, {30, 30}},
        {{40, 10}, Qt::AlignRight | Qt::AlignVCenter, {10, 25}},   // wider: from the left edge
        {{10, 30}, Qt::AlignHCenter | Qt::AlignVCenter, {20, 20}}, // taller: from the top
        {{10, 30}, Qt::AlignBottom, {20, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.at, PlaceImage(content, c.image, c.alignment))
            << c.image.width() << "x" << c.image.height();
    }
}

TEST(ImageButtonTest, AMissingIconStillAnswersTrueAndLeavesATextButton) {
    CImageButtonWithStyle button;
    button.setText(QStringLiteral("OK"));
    // The return value does not tell a caller whether an icon was found: id 1 has none, yet the
    // answer is true and the icon stays null.
    EXPECT_TRUE(button.SetIcon(1));
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_TRUE(button.SetIcon(cmd::kPreview));
    EXPECT_FALSE(button.icon().isNull());
}

TEST(ToggleButtonTest, EveryClickFlipsThePicture) {
    QPixmap normal(8, 8);
    normal.fill(Qt::white);
    QPixmap selected(8, 8);
    selected.fill(Qt::black);
    clsToggleButton button;
    button.SetPictures(normal, selected);
    button.resize(8, 8);
    EXPECT_FALSE(button.IsChecked());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.IsChecked());
    EXPECT_EQ(QColor(Qt::black).rgb(), button.grab().toImage().pixel(4, 4));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.IsChecked());
    EXPECT_EQ(QColor(Qt::white).rgb(), button.grab().toImage().pixel(4, 4));
}

TEST(HoverButtonTest, BlockedWinsOverHotAndIgnoresPresses) {
    QImage strip(40, 10, QImage::Format_RGB32);
    // Four frames of 10 x 10 stand side by side in the strip, one colour each, so a painted pixel
    // tells which frame it came from. The size hint is that of one frame.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};
    for (int i = 0; i < 4; ++i) {
        QPainter(&strip).fillRect(i * 10, 0, 10, 10, QColor(colours[i]));
    }
    QPainter(&strip).fillRect(0, 0, 2, 2, QColor(255, 0, 255)); // key colour corner
    clsHoverButton button;
    button.SetPicture(strip, qRgb(255, 0, 255));
    button.resize(button.sizeHint());
    EXPECT_EQ(QSize(10, 10), button.sizeHint());
    EXPECT_EQ(clsHoverButton::kNormal, button.CurrentFrame());
    // The enter event is sent by hand, so the hot state does not depend on where the real pointer
    // stands.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(clsHoverButton::kHot, button.CurrentFrame());
    EXPECT_EQ(colours[1], button.grab().toImage().pixel(5, 5));
    // No leave event has come, so the button is still under the mouse here and the blocked frame
    // has to win over the hot one.
    button.SetBlocked(true);
    EXPECT_EQ(clsHoverButton::kBlocked, button.CurrentFrame());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(0, clicks);
    button.SetBlocked(false);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(1, clicks);
}

TEST(GlyphPathTest, PathPartsAreLowerCasedFileAndFolder) {
    struct Case {
        const char* path;
        const char* file;
        const char* folder;
    };
    // The last backslash, slash or colon divides the path and belongs to neither part: C:\Name.gif
    // divides at the backslash and keeps the colon in its folder, while C:Name divides at the
    // colon and leaves just c.
    const Case cases[] = {
        {"C:\\Dir\\Name.GIF", "name.gif", "c:\\dir"},
        {"C:\\Name.gif", "name.gif", "c:"},
        {"C:Name", "name", "c"},
        {"Name", "name", ""},
        {"/home/u/Pics/A.gif", "a.gif", "/home/u/pics"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromLatin1(c.file), GetPathFileName(QString::fromLatin1(c.path)));
        EXPECT_EQ(QString::fromLatin1(c.folder), GetPathFolder(QString::fromLatin1(c.path)));
    }
}

TEST(GlyphPathTest, SegmentsAndPenChangesDrawUntilANegativeEntry) {
    // The list opens with an offset added to the position in the call: 1 + 1 and 1 + 2 give the
    // origin (2, 3). Segments of four numbers follow, x and y of both ends. A -1 where a segment's
    // first x would stand brings a colour, red in its low byte, for the segments after it; a -1
    // where the y would stand ends the list.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Origin (2, 3); a line (0,0)-(5,0); red; a line (0,2)-(0,6); end.
        DrawGlyphPath(painter, 1, 1, {1, 2, 0, 0, 5, 0, -1, 0x0000FF, 0, 2, 0, 6, 0, -1},
                      Qt::black);
    }
    EXPECT_EQ(QColor(Qt::black).rgb(), image.pixel(2, 3));
    EXPECT_EQ(QColor(Qt::black).rgb(), image.pixel(6, 3));
    EXPECT_EQ(QColor(Qt::white).rgb(), image.pixel(7, 3)); // the end point is not drawn
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixel(2, 5));
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixel(2, 8));
    EXPECT_EQ(QColor(Qt::white).rgb(), image.pixel(2, 9));
    QImage untouched(20, 20, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    {
        QPainter painter(&untouched);
        // After the two numbers of the offset, this list ends at the -1 of its first segment, so
        // 5, 5 is never used. The next one has three of a segment's four numbers, and a partial
        // segment draws nothing.
        DrawGlyphPath(painter, 0, 0, {0, 0, 1, -1, 5, 5}, Qt::black);
        DrawGlyphPath(painter, 0, 0, {0, 0, 1, 1, 5}, Qt::black); // cut short
    }
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(QColor(Qt::white).rgb(), untouched.pixel(x, y));
        }
    }
}

// Share of the picture's pixels that are wholly opaque or wholly clear: a crisp picture on
// its grid has few half-covered pixels.
double CrispShare(const QImage& image) {
    int crisp = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            crisp += alpha == 0 || alpha == 255 ? 1 : 0;
        }
    }
    return static_cast<double>(crisp) / (image.width() * image.height());
}

TEST(IconSetTest, EveryCommandHasACrispIconAtOneAndTwoTimes) {
    for (unsigned id : platform::CommandTable::CommandIds()) {
        if (id == cmd::kRecentFile) {
            continue; // the recent-file entries show file names
        }
        const QString name = clsIconSet::NameOf(id);
        ASSERT_FALSE(name.isEmpty()) << id;
        for (qreal ratio : {1.0, 2.0}) {
            // The size is in logical units and the ratio scales it: 18 x 18 at 2.0 gives 36 x 36
            // pixels. At 1.0 there are 324 pixels, of which at least 195 must be wholly clear or
            // wholly opaque.
            const QImage image = clsIconSet::Render(name, QSize(18, 18), ratio);
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            EXPECT_EQ(QSize(18, 18) * ratio, image.size());
            EXPECT_GT(CrispShare(image), 0.6) << name.toStdString() << " at " << ratio;
        }
        EXPECT_FALSE(clsIconSet::Icon(id).isNull());
    }
    EXPECT_FALSE(clsIconSet::ProgramIcon().isNull());
}

TEST(IconSetTest, BitmapsListThePicturesOfTheirButtons) {
    EXPECT_EQ(27, clsIconSet::BitmapPictures(clsIconSet::kStandardNormal).size());
    EXPECT_EQ(8, clsIconSet::BitmapPictures(clsIconSet::kToolboxButtons).size());
    EXPECT_EQ(QStringLiteral("tool-select"),
              clsIconSet::BitmapPictures(clsIconSet::kToolboxButtons).front());
    EXPECT_TRUE(clsIconSet::BitmapPictures(1).isEmpty());
}

TEST(IconSetTest, TheDisabledFormKeepsTheLinesInOneColourAndDropsPaleFills) {
    const QImage picture = clsIconSet::Render(QStringLiteral("new"), QSize(18, 18), 1.0);
    const QImage disabled = clsIconSet::Silhouette(picture, QColor(128, 128, 128));
    int kept = 0;
    int dropped = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const QRgb from = picture.pixel(x, y);
            const QRgb to = disabled.pixel(x, y);
            // Only wholly opaque pixels are judged, as blended edges could fall on either side.
            // Those with a grey value above 200 must become clear; the others must take the given
            // colour, whatever their own was.
            if (qAlpha(from) == 255 && qGray(from) > 200) {
                ASSERT_EQ(0, qAlpha(to)) << x << "," << y; // the white paper
                ++dropped;
            } else if (qAlpha(from) == 255) {
                ASSERT_EQ(qRgb(128, 128, 128), to) << x << "," << y; // the outline
                ++kept;
            }
        }
    }
    // Without these counts the loop would also pass on a blank picture, where neither branch is
    // entered.
    EXPECT_GT(kept, 20);
    EXPECT_GT(dropped, 20);
    const QPixmap menuForm =
        clsIconSet::Icon(cmd::kFileSave).pixmap(QSize(18, 18), QIcon::Disabled);
    EXPECT_EQ(QSize(18, 18), menuForm.size());
}

// Pixels of two pictures that a user tells apart: alpha or a colour channel differs by more
// than a quarter.
int DistinctPixels(const QImage& a, const QImage& b) {
    int distinct = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // The widest of the four differences decides: alpha 255 against 190 differs by 65 and
            // counts, against 191 by 64 and does not. Since b is read at a's coordinates, it must
            // be at least as large as a.
            const int most =
                std::max({std::abs(p.alpha() - q.alpha()), std::abs(p.red() - q.red()),
                          std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
            distinct += most > 64 ? 1 : 0;
        }
    }
    return distinct;
}

TEST(IconSetTest, IconsOfRelatedCommandsAreToldApartAtOneTime) {
    const std::vector<std::vector<unsigned>> families = {
        {cmd::kGroup, cmd::kUngroup, cmd::kRegroup},
        {cmd::kBringForward, cmd::kSendBackward, cmd::kBringToFront, cmd::kSendToBack},
    };
    const QColor shadow(128, 128, 128);
    for (const std::vector<unsigned>& family : families) {
        for (size_t i = 0; i < family.size(); ++i) {
            for (size_t j = i + 1; j < family.size(); ++j) {
                const QImage a = clsIconSet::Render(clsIconSet::NameOf(family[i]), {18, 18}, 1.0);
                const QImage b = clsIconSet::Render(clsIconSet::NameOf(family[j]), {18, 18}, 1.0);
                // In colour and in the one-colour form of a disabled button alike.
                EXPECT_GE(DistinctPixels(a, b), 35) << family[i] << " and " << family[j];
                // Two icons that differ in hue alone could pass the check above but fail this one,
                // since a silhouette has one colour.
                EXPECT_GE(DistinctPixels(clsIconSet::Silhouette(a, shadow),
                                         clsIconSet::Silhouette(b, shadow)),
                          35)
                    << family[i] << " and " << family[j] << " disabled";
            }
        }
    }
}

TEST(CursorSetTest, TheNamedCursorsAreDrawnWithTheirHotSpots) {
    for (unsigned id :
         {171u, 174u, 27912u, 180u, 188u, 107u, 28145u, 28146u, 28147u, 28149u, 28150u, 28151u}) {
        ASSERT_TRUE(clsCursorSet::Has(id));
        const QCursor cursor = clsCursorSet::Get(id, 2.0);
        EXPECT_EQ(Qt::BitmapCursor, cursor.shape()) << id;
        EXPECT_EQ(QSize(64, 64), cursor.pixmap().size());
        const QImage image = cursor.pixmap().toImage();
        // The hot spot is in logical units and the pixmap in device pixels, hence the factor of 2.
        // The sum is above 0 when either the centre or the hot spot is painted, so a cursor that
        // is open in its middle can still pass.
        EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) +
                      qAlpha(image.pixel(cursor.hotSpot() * 2)),
                  0)
            << id;
    }
    EXPECT_EQ(QPoint(3, 28), clsCursorSet::Get(clsCursorSet::kBrush).hotSpot());
    EXPECT_EQ(Qt::ArrowCursor, clsCursorSet::Get(1).shape());
}

} // namespace
