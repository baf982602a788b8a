// The frame navigator used as a user uses it: clicks, Ctrl- and Shift-clicks on the
// thumbnails, and the frame commands of its right-button menu on the frames it selects.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/MovePageDlg.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "app/gif/GifWriter.h"
#include "app/gif/KColorReduction.h"
#include "common/OrvexOptions.h"
#include "objects/DrawingTools.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "platform/Serializable.h"
#include "support/PaintRecorder.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <set>

using platform::Point;

namespace {

constexpr QRgb kBlue = 0xFF0000FF;

class NavigatorE2eTest : public E2eTest {
protected:
    QWidget* Cells() const { return Navigator()->viewport(); }
    // A point of cell i's thumbnail, in the navigator's client coordinates, with the cell
    // scrolled into view as a user scrolls to it.
    QPoint CellPoint(int index, QPoint inThumbnail = {60, 45}) const {
        const platform::Rect& cell = Navigator()->Cells().at(size_t(index));
        QScrollBar* scroll = Navigator()->verticalScrollBar();
        if (cell.top - 10 < scroll->value() ||
            cell.bottom + 40 > scroll->value() + Cells()->height()) {
            scroll->setValue(cell.top - 10);
        }
        return QPoint(cell.left, cell.top - scroll->value()) + inThumbnail;
    }
    void ClickCell(int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Cells(), Qt::LeftButton, modifiers, CellPoint(index));
        QApplication::processEvents();
    }
    // What the navigator shows at a point of cell i.
    QRgb CellPixel(int index, QPoint inThumbnail) const {
        const QPoint client = CellPoint(index, inThumbnail);
        QApplication::processEvents();
        return Cells()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(client);
    }
    // Whether the blue band above cell i shows it selected.
    bool ShownSelected(int index) const { return CellPixel(index, QPoint(60, -5)) == kBlue; }
    // The right button on the navigator, then the menu item chosen by its keys.
    void ChooseFromFrameListMenu(const QString& keys) {
        QTest::qWait(2 * platform::CommandRouter::kUpdateIntervalMs);
        QTest::mousePress(Cells(), Qt::RightButton, {}, CellPoint(0));
        QApplication::processEvents();
        for (QChar key : keys) {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr) << keys.toStdString();
            if (key == QLatin1Char('\n')) {
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, key.toLatin1());
            }
            QApplication::processEvents();
        }
    }
    int ObjectCount(int frame) const { return Document()->GetFrame(frame)->GetObjects().GetSize(); }
    std::vector<int> Selection() const { return Navigator()->Selection(); }
};

// An animation file of 320 by 240 frames, each frame's colour from its number.
QString SaveAnimation(const QTemporaryDir& folder, int frames) {
    const QString path = folder.filePath(QStringLiteral("long.qlr"));
    platform::RegisterArchivedClasses();
    clsOrvexApp maker;
    maker.Options().PageSizeX = 320;
    maker.Options().PageSizeY = 240;
    clsOrvex animation;
    animation.ResetFrames(true);
    for (int i = 1; i < frames; ++i) {
        animation.AddFrame(false, false);
    }
    for (int i = 0; i < frames; ++i) {
        animation.GetFrame(i)->GetRootObject()->m_fillColor = platform::RGB(i % 256, 128, 0);
    }
    EXPECT_TRUE(animation.OnSaveDocument(path));
    return path;
}

TEST_F(NavigatorE2eTest, ClicksSelectFramesAndTheMenuAddsCopiesMovesAndDeletesThem) {
    Start();
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "the Frame List, shown as the program comes";
    // The first frame gets a rectangle; its thumbnail shows it where the frame has it.
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolSelect);
    Click(ClientOf({200, 200}));
    const QRgb fill = PixelAt(Point(60, 50));
    // 120 by 90 for 320 by 240: page (60, 50) lies at (22, 18) of the thumbnail.
    EXPECT_EQ(CellPixel(0, QPoint(22, 18)), fill);
    EXPECT_EQ(CellPixel(0, QPoint(75, 75)), qRgb(255, 255, 255));

    // "Add New Frame" shares its key with "Next Frame": the key picks it, Enter runs it.
    for (int i = 0; i < 3; ++i) {
        ChooseFromFrameListMenu(QStringLiteral("n\n"));
    }
    ASSERT_EQ(Document()->GetFrameCount(), 4);
    EXPECT_EQ(Document()->GetCurrentIndex(), 3);
    ASSERT_EQ(Navigator()->Cells().size(), 4u);
    EXPECT_EQ(Selection(), std::vector<int>{3});

    // A click makes a frame current alone; the view shows it.
    ClickCell(0);
    EXPECT_EQ(Document()->GetCurrentIndex(), 0);
    EXPECT_EQ(Selection(), std::vector<int>{0});
    EXPECT_EQ(PixelAt(Point(60, 50)), fill);
    ClickCell(1);
    EXPECT_EQ(Document()->GetCurrentIndex(), 1);
    EXPECT_NE(PixelAt(Point(60, 50)), fill);
    // Ctrl adds a frame, Shift selects the run from the first selected frame.
    ClickCell(3, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Document()->GetCurrentIndex(), 3);
    ClickCell(0, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1}));
    ClickCell(3, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(ShownSelected(0));
    EXPECT_TRUE(ShownSelected(1));
    EXPECT_FALSE(ShownSelected(2));
    EXPECT_TRUE(ShownSelected(3));

    // Duplicate copies the selected frames to the end; the copy of the first frame keeps
    // its rectangle, in its thumbnail too.
    ChooseFromFrameListMenu(QStringLiteral("u"));
    ASSERT_EQ(Document()->GetFrameCount(), 7);
    EXPECT_EQ(ObjectCount(4), 1);
    EXPECT_EQ(ObjectCount(5), 0);
    EXPECT_EQ(CellPixel(4, QPoint(22, 18)), fill);

    // Move the first frame to place 3.
    ClickCell(0);
    AnswerDialog([](QDialog* dialog) {
        auto* move = qobject_cast<clsMovePageDlg*>(dialog);
        ASSERT_NE(move, nullptr);
        move->NumberEdit()->selectAll();
        QTest::keyClicks(move->NumberEdit(), QStringLiteral("3"));
        QTest::keyClick(move->NumberEdit(), Qt::Key_Return);
    });
    ChooseFromFrameListMenu(QStringLiteral("m"));
    ASSERT_EQ(Document()->GetFrameCount(), 7);
    EXPECT_EQ(ObjectCount(0), 0);
    EXPECT_EQ(ObjectCount(2), 1);
    EXPECT_EQ(CellPixel(2, QPoint(22, 18)), fill);
    EXPECT_NE(CellPixel(0, QPoint(22, 18)), fill);

    // Delete the two frames holding the rectangle, selected with Ctrl.
    ClickCell(2);
    ClickCell(4, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4}));
    AnswerDialog([](QDialog* warning) { ClickButton(warning, QStringLiteral("&Yes")); });
    ChooseFromFrameListMenu(QStringLiteral("d"));
    ASSERT_EQ(Document()->GetFrameCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ObjectCount(i), 0) << i;
        EXPECT_NE(CellPixel(i, QPoint(22, 18)), fill) << i;
    }
    EXPECT_EQ(Navigator()->Cells().size(), 5u);
    EXPECT_EQ(Selection().size(), 1u);
}

TEST_F(NavigatorE2eTest, WhatIsDrawnOnTheBackgroundShowsInEveryThumbnail) {
    Start();
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "the Frame List, shown as the program comes";
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetFrameCount(), 3);
    // A rectangle drawn on the background, from the last frame: every frame's thumbnail
    // shows it at once, the current one's and the others'; undone, none does.
    Key(Qt::Key_F4);
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolSelect);
    Click(ClientOf({200, 200}));
    const QRgb fill = PixelAt(Point(60, 50));
    ASSERT_NE(fill, qRgb(255, 255, 255));
    const auto shown = [this](QRgb colour) {
        for (int i = 0; i < 3; ++i) {
            // 120 by 90 for 320 by 240: page (60, 50) lies at (22, 18) of the thumbnail.
            EXPECT_EQ(CellPixel(i, QPoint(22, 18)), colour) << "frame " << i + 1;
        }
    };
    shown(fill);
    Key(Qt::Key_Z, Qt::ControlModifier);
    shown(qRgb(255, 255, 255));
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_F4);
    EXPECT_EQ(PixelAt(Point(60, 50)), fill) << "the frame shows the background under it";
    shown(fill);
}

// A thumbnail shows the frame as it is, whatever the zoom of the view it was drawn from:
// the thin lines and outlines drawn at 50 % look as those drawn at 100 %.
TEST_F(NavigatorE2eTest, AThumbnailIsTheSameAtEveryZoom) {
    Start();
    app->Options().ObjPenWidth = 1; // the objects' default line width
    ChooseTool(kToolLine);
    Drag({ClientOf({30, 40}), ClientOf({150, 90}), ClientOf({290, 130})});
    auto* line = dynamic_cast<clsLineObj*>(Document()->GetCurrentPage()->GetObjects()[0]);
    ASSERT_NE(line, nullptr);
    line->m_arrowhead = clsBaseLineObj::kArrowBoth;
    ChooseTool(kToolEllipse);
    Drag({ClientOf({60, 120}), ClientOf({150, 170}), ClientOf({250, 220})});
    ChooseTool(kToolSelect);
    Click(ClientOf({300, 20}));
    const auto thumbnail = [this] {
        QApplication::processEvents();
        return Cells()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage atFull = thumbnail();

    // Undone and done again at half size, the frame's thumbnail is drawn afresh.
    ChooseMenuItem(QLatin1Char('v'), QStringLiteral("o"));
    ASSERT_LT(View()->GetZoom(), 100);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(thumbnail() == atFull) << "the thumbnail without the ellipse";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(thumbnail() == atFull) << "the thumbnail drawn at " << View()->GetZoom() << " %";
}

TEST_F(NavigatorE2eTest, ALongAnimationDrawsTheThumbnailsOfTheCellsShownOnly) {
    // 999 frames: one more can be added.
    QTemporaryDir folder;
    const QString path = SaveAnimation(folder, 999);
    Start({path});
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "the Frame List, shown as the program comes";
    QTest::qWait(2 * clsMainFrame::kFirstFrameDelayMs);
    ASSERT_EQ(Document()->GetFrameCount(), 999);
    const PictureCache& thumbnails = clsPage::Thumbnails();
    const auto drawn = [&](int index) { return thumbnails.Contains(Document()->GetFrame(index)); };
    // The open drew the thumbnails of the cells in view, no others.
    const int columns = navigator::Columns(Cells()->width());
    const int rows = Cells()->height() / navigator::kPitch + 2;
    EXPECT_TRUE(drawn(0));
    EXPECT_FALSE(drawn(998));
    EXPECT_LE(thumbnails.Count(), columns * rows);
    EXPECT_EQ(CellPixel(0, QPoint(60, 45)), qRgb(0, 128, 0));
    // Scrolled to the end, the last cells are drawn.
    QScrollBar* scroll = Navigator()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(drawn(998));
    EXPECT_FALSE(drawn(500));
    EXPECT_EQ(CellPixel(998, QPoint(60, 45)), qRgb(998 % 256, 128, 0));
    scroll->setValue(0);
    QApplication::processEvents();

    // A rectangle drawn on the current frame redraws that frame's cell alone.
    const qint64 second = Document()->GetFrame(1)->GetThumbnail().cacheKey();
    const qint64 third = Document()->GetFrame(2)->GetThumbnail().cacheKey();
    const qint64 first = Document()->GetFrame(0)->GetThumbnail().cacheKey();
    testsupport::PaintRecorder recorder(Cells());
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    QApplication::processEvents();
    EXPECT_NE(Document()->GetFrame(0)->GetThumbnail().cacheKey(), first);
    EXPECT_EQ(Document()->GetFrame(1)->GetThumbnail().cacheKey(), second);
    const platform::Rect& cell = Navigator()->Cells().front();
    const QRect band(cell.left - 8, cell.top - 9, cell.Width() + 16, cell.Height() + 49);
    ASSERT_FALSE(recorder.painted.empty());
    for (const QRect& area : recorder.painted) {
        EXPECT_TRUE(band.contains(area))
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }

    // A frame added after the current one is drawn; the frames that were there keep their
    // thumbnails.
    ChooseTool(kToolSelect);
    ChooseFromFrameListMenu(QStringLiteral("n\n"));
    ASSERT_EQ(Document()->GetFrameCount(), 1000);
    QApplication::processEvents();
    EXPECT_TRUE(drawn(1));
    EXPECT_EQ(Document()->GetFrame(2)->GetThumbnail().cacheKey(), second);
    // Deleting it (the warning answered Yes) redraws the frame that becomes current; the
    // others stay as drawn.
    AnswerDialog([](QDialog* warning) { ClickButton(warning, QStringLiteral("&Yes")); });
    ChooseFromFrameListMenu(QStringLiteral("d"));
    ASSERT_EQ(Document()->GetFrameCount(), 999);
    QApplication::processEvents();
    EXPECT_EQ(Document()->GetCurrentIndex(), 1);
    EXPECT_EQ(Document()->GetFrame(2)->GetThumbnail().cacheKey(), third);
}

TEST_F(NavigatorE2eTest, TheCaptionsOfTwoDigitFramesShowWhole) {
    QTemporaryDir folder;
    Start({SaveAnimation(folder, 12)});
    QTest::qWait(2 * clsMainFrame::kFirstFrameDelayMs);
    ASSERT_EQ(Document()->GetFrameCount(), 12);
    const QPoint at = CellPoint(11);
    const platform::Rect& cell = Navigator()->Cells().at(11);
    const int top = cell.bottom - Navigator()->verticalScrollBar()->value();
    // The caption of frame 12 of 12 is wider than its cell: it goes on below its first line.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    const QFontMetrics metrics(font, Cells());
    const QImage shown = Cells()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool secondLine = false;
    for (int y = top + navigator::kCaptionGap + metrics.lineSpacing(); y < top + 30; ++y) {
        for (int x = cell.left; x < cell.right; ++x) {
            secondLine = secondLine || qGray(shown.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(secondLine);
    // Where the mouse rests on the cell, the whole caption shows.
    QHelpEvent hover(QEvent::ToolTip, at, Cells()->mapToGlobal(at));
    QApplication::sendEvent(Cells(), &hover);
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("12: ")))
        << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral("(12/12), 0.25 sec")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

} // namespace

TEST_F(NavigatorE2eTest, AnAnimatedGifDroppedOnTheViewFillsTheFrameListWithItsPictures) {
    Start();
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "the Frame List, shown as the program comes";
    // Images come in opaque.
    clsOrvexApp::Get()->Options().DfltOpacity = 100;
    // Four pictures of the animation's size, one colour each.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(240, 200, 0)};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.gif"));
    {
        clsGifWriter writer(path);
        ASSERT_TRUE(writer.WriteGifHeader(320, 240, 0, 0));
        for (QRgb colour : colours) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(writer.WriteGifFrame(ReducePictureTo256Colors(picture), 10,
                                             platform::kColorNone, 0, 0));
        }
        ASSERT_TRUE(writer.WriteGifTrailer());
    }
    ASSERT_TRUE(DropFileOnView(path));
    QApplication::processEvents();

    // The first picture went into the frame that was current, the others became frames.
    ASSERT_EQ(Document()->GetFrameCount(), 4);
    ASSERT_EQ(Navigator()->Cells().size(), 4u);
    std::vector<QRgb> shown;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ClickCell(i);
        ASSERT_EQ(Document()->GetCurrentIndex(), i);
        shown.push_back(PixelAt(Point(160, 120)));
        EXPECT_NE(shown.back(), qRgb(255, 255, 255));
        // The cell shows what the view shows of its frame.
        EXPECT_EQ(CellPixel(i, QPoint(60, 45)), shown.back());
    }
    EXPECT_EQ(std::set<QRgb>(shown.begin(), shown.end()).size(), 4u);
}

namespace {

// A transition chosen from the list's menu runs its dialog while the menu still handles the
// choice; the menu outlives it, and the Frame menu's item goes on reaching the command.
TEST_F(NavigatorE2eTest, ATransitionFromTheMenuLeavesTheFrameMenusItemWorking) {
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetFrameCount(), 3);
    int asked = 0;
    const auto insert = [&asked](QDialog* dialog) {
        ++asked;
        ClickButton(dialog, QStringLiteral("&Insert"));
    };
    AnswerDialog(insert);
    ChooseFromFrameListMenu(QStringLiteral("i"));
    EXPECT_EQ(asked, 1);
    const int steps = Document()->GetFrameCount() - 3;
    ASSERT_GT(steps, 0) << "the transition's steps are frames";

    AnswerDialog(insert);
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("i"));
    EXPECT_EQ(asked, 2) << "Frame > Insert Frame Transition opens its dialog";
    EXPECT_EQ(Document()->GetFrameCount(), 3 + 2 * steps);
}

} // namespace
