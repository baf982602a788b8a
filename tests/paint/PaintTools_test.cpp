/*
 * Drives the paint control with simulated mouse and key input, then judges it by the pixels of its
 * image, its selection, its undo history and its calls to the text editor. Drag, Press, Move and
 * Click take image coordinates, so the parameterised tests expect the same result at both zooms.
 * Drawing straight on GetImage() makes no undo record, which lets a test prepare a picture without
 * disturbing its count of steps. UndoSteps() counts by taking the steps back, so checks of the
 * painted result come before it and checks of the restored image after it.
 */
#include "PaintFixture.h"
#include "objects/ArrowGeometry.h"
#include "paint/PaintTextEditor.h"

#include <QSignalSpy>
#include <QTimer>
#include <random>

using namespace painttest;
using platform::Rect;
using platform::RGB;

namespace {

// A fresh control for each test, with the zoom as its parameter. The image keeps the fixture's
// default size, which the loops and clamped rectangles below take to be 20 x 20.
class PaintTools : public ::testing::TestWithParam<int> {
protected:
    PaintControl p{GetParam()};
};

// Within one step per channel: the edges of smooth figures may keep a trace of white.
::testing::AssertionResult NearlyRed(QRgb c) {
    // Red has to be full while green and blue may reach 2: qRgb(255, 2, 0) passes, qRgb(255, 3, 0)
    // fails. Alpha is not looked at.
    if (qRed(c) == 255 && qGreen(c) <= 2 && qBlue(c) <= 2) {
        return ::testing::AssertionSuccess();
    }
    // The colour is printed in hexadecimal so that each channel can be read as two digits.
    return ::testing::AssertionFailure() << std::hex << c;
}

// Zero means that the whole image has the background colour, so this serves as the test for a
// blank or fully undone image. An empty image gives zero as well.
int CountChanged(const clsDIBSection& dib, QRgb background = kWhite) {
    int n = 0;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            n += dib.PixelRGB(x, y) != background;
        }
    }
    return n;
}

} // namespace

// Each TEST_P below runs twice, once per zoom. The plain TESTs choose their own zoom and are not
// multiplied.
INSTANTIATE_TEST_SUITE_P(Zooms, PaintTools, ::testing::Values(100, 400));

TEST_P(PaintTools, PenAndEraserPaintTheirWidths) {
    p.ctrl.SetTool(kToolPen);
    p.Click(5, 5); // width 1: one dot
    EXPECT_EQ(CountChanged(p.ctrl.GetImage()), 1);
    EXPECT_EQ(p.Pixel(5, 5), kRed);

    p.ctrl.SetLineWidth(3);
    // A line of width 3 along y = 12 covers rows 11 to 13. Column 8 is midway, so the shape of the
    // line's ends has no influence.
    p.Drag(2, 12, 14, 12);
    for (int y : {11, 12, 13}) {
        EXPECT_TRUE(NearlyRed(p.Pixel(8, y))) << y;
    }
    EXPECT_EQ(p.Pixel(8, 10), kWhite);
    EXPECT_EQ(p.Pixel(8, 14), kWhite);
    // The dot and the line are one step each. Counting them has undone both, which is why the
    // image is blank on the next line.
    EXPECT_EQ(p.UndoSteps(), 2);
    EXPECT_EQ(CountChanged(p.ctrl.GetImage()), 0);

    // Black makes the white of the eraser visible.
    p.ctrl.GetImage().FillAll(RGB(0, 0, 0));
    p.ctrl.SetTool(kToolEraser); // width 4, white without a key colour
    p.Drag(2, 10, 14, 10);
    // Width 4 cannot lie evenly around y = 10: it covers 8 to 11 or 9 to 12. Only the rows common
    // to both are checked.
    for (int y : {9, 10, 11}) {
        EXPECT_EQ(p.Pixel(8, y), kWhite) << y;
    }
    EXPECT_EQ(p.Pixel(8, 14), qRgb(0, 0, 0));
    // Once a key colour is set, the eraser paints that colour instead of white.
    p.ctrl.SetTransparentColor(RGB(255, 0, 255));
    p.Drag(2, 4, 14, 4);
    EXPECT_EQ(p.Pixel(8, 4), qRgb(255, 0, 255));
}

TEST_P(PaintTools, FloodFillFillsTheEnclosedRegionAtEveryDepth) {
    for (int bits : {1, 8, 24}) {
        SCOPED_TRACE(bits);
        // A control of its own for each depth, since the depth is fixed at construction; the
        // fixture's control is not used here.
        PaintControl c(GetParam(), 20, 20, bits);
        clsDIBSection& image = c.ctrl.GetImage();
        // A black outline from (4, 4) to (15, 15).
        image.DrawRectangle(4, 4, 15, 15, 1, RGB(0, 0, 0), true, false);
        image.DrawRectangle(5, 5, 14, 14, 1, RGB(255, 255, 255), true, false);
        // One bit per pixel has no red, so black is the fill there.
        c.ctrl.SetDrawColor(bits == 1 ? RGB(0, 0, 0) : RGB(255, 0, 0));
        const QRgb fill = bits == 1 ? qRgb(0, 0, 0) : kRed;
        c.ctrl.SetTool(kToolFloodFill);
        c.Click(9, 9);
        // The opposite corners of the inside show that the fill reaches the whole region. The
        // points at x = 4 and x = 3 show that it neither changes the outline nor leaks past it.
        EXPECT_EQ(c.Pixel(5, 5), fill);
        EXPECT_EQ(c.Pixel(14, 14), fill);
        EXPECT_EQ(c.Pixel(4, 9), qRgb(0, 0, 0));
        EXPECT_EQ(c.Pixel(3, 9), kWhite);
        EXPECT_EQ(c.Pixel(0, 0), kWhite);
        EXPECT_TRUE(c.ctrl.CanUndo());
    }
}

TEST_P(PaintTools, FiguresLeaveOneUndoRecordAndEscLeavesNothing) {
    struct Case {
        int tool;
        QRgb edge;   // at (3, 7), on the left side
        QRgb inside; // at (8, 7)
    };
    // Works as a marker that turns the edge check into "not white", because smooth curves may
    // blend their edge. Its alpha is 0, so it cannot equal a colour made with qRgb, whose alpha is
    // 255.
    const QRgb any = 1; // some colour other than white
    for (const Case& c :
         {Case{kToolRectangle, kRed, kWhite}, Case{kToolFilledRectangle, kRed, kRed},
          Case{kToolEllipse, any, kWhite}, Case{kToolFilledEllipse, any, kRed},
          Case{kToolRoundRectangle, any, kWhite}, Case{kToolFilledRoundRectangle, any, kRed}}) {
        SCOPED_TRACE(c.tool);
        PaintControl f(GetParam());
        QSignalSpy changed(&f.ctrl, &clsPaintCtrl::ImageChanged);
        f.ctrl.SetTool(c.tool);
        // The middle of this box is (8, 7): (3 + 13) / 2 and (3 + 11) / 2. Row 7 is therefore
        // where an ellipse touches the left side x = 3, and it is clear of rounded corners.
        f.Drag(3, 3, 13, 11);
        EXPECT_GE(changed.count(), 1);
        if (c.edge == any) {
            EXPECT_NE(f.Pixel(3, 7), kWhite);
        } else {
            EXPECT_EQ(f.Pixel(3, 7), c.edge);
        }
        EXPECT_EQ(f.Pixel(8, 7), c.inside);
        EXPECT_EQ(f.Pixel(1, 1), kWhite);
        EXPECT_EQ(f.Pixel(16, 7), kWhite);
        EXPECT_EQ(f.UndoSteps(), 1);
        EXPECT_EQ(CountChanged(f.ctrl.GetImage()), 0);

        // Esc during the drag: the figure is gone and nothing is recorded.
        f.ctrl.ClearUndo();
        // The history is empty at this point, so the CanUndo check at the end can only find a
        // record made by this drag.
        f.Press(3, 3);
        f.Move(13, 11);
        // The preview is drawn into the image itself, so Esc has to put the old pixels back and
        // not merely repaint the view.
        EXPECT_NE(CountChanged(f.ctrl.GetImage()), 0); // the preview
        f.Key(Qt::Key_Escape);
        // The button comes up after Esc, as it does with a real mouse; this late release must not
        // commit the figure.
        f.Release(13, 11);
        EXPECT_EQ(CountChanged(f.ctrl.GetImage()), 0);
        EXPECT_FALSE(f.ctrl.CanUndo());
    }
}

TEST_P(PaintTools, LineToolDrawsPlainLinesOrArrowheads) {
    PaintControl f(GetParam(), 60, 40);
    // The head's measures come from the environment's options, not from the control, so they are
    // set before the drag.
    f.environment.options.ArrowLength = 10;
    f.environment.options.ArrowWidth = 12;
    f.environment.options.ArrowPointType = 1; // at the second point
    f.ctrl.SetTool(kToolLineArrow);
    f.ctrl.SetArrowStyle(0);
    f.Drag(5, 20, 50, 20);
    EXPECT_EQ(f.Pixel(20, 20), kRed);
    // Three rows off the line and close to its end, where a head would show if style 0 drew one.
    EXPECT_EQ(f.Pixel(45, 17), kWhite);
    EXPECT_EQ(f.Pixel(20, 22), kWhite);

    // Wipes the plain line, or the shaft check below would pass on its leftovers.
    f.ctrl.GetImage().FillAll(RGB(255, 255, 255));
    f.ctrl.SetArrowStyle(kArrowBlock);
    // Choosing a style also writes it to the shared options.
    EXPECT_EQ(f.environment.options.ArrowType, kArrowBlock);
    f.Drag(5, 20, 50, 20);
    EXPECT_NE(f.Pixel(20, 20), kWhite); // the shaft runs to the middle of the head's base
    // Taking the head as 10 long and 12 wide with its tip at (50, 20), its half width at x = 44 is
    // 6 * 6 / 10 = 3.6, so rows 19 and 21 lie inside.
    EXPECT_EQ(f.Pixel(44, 19), kRed);   // inside the head near its base, off the shaft
    EXPECT_EQ(f.Pixel(44, 21), kRed);
    EXPECT_EQ(f.Pixel(10, 17), kWhite); // no head at the first point
    EXPECT_EQ(f.Pixel(45, 10), kWhite);
}

TEST_P(PaintTools, AirbrushSpraysWithinItsRadiusAsOneUndoStep) {
    // A fixed seed gives the same spray on each run, so the count of sprayed pixels below does not
    // depend on chance.
    std::mt19937 random(7);
    p.ctrl.SetRandomSource([&random] { return unsigned(random()); });
    p.ctrl.SetTool(kToolAirbrush);
    p.Press(10, 10);
    // The timer is found by its object name; renaming it in the control breaks this test.
    auto* timer = p.ctrl.findChild<QTimer*>(QStringLiteral("airbrushTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    for (int i = 0; i < 5; ++i) {
        // Invoking the signal by name runs what is connected to it at once: five ticks without
        // waiting for real time.
        QMetaObject::invokeMethod(timer, "timeout");
    }
    p.Move(10, 10);
    p.Release(10, 10);
    EXPECT_FALSE(timer->isActive());
    int sprayed = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (p.Pixel(x, y) != kWhite) {
                ++sprayed;
                const int dx = x - 10, dy = y - 10;
                // The square of the distance is compared with 4 * 4. For example (13, 12) gives 9
                // + 4 = 13 and is allowed, (13, 13) gives 18 and is not.
                EXPECT_LT(dx * dx + dy * dy, 16) << x << "," << y; // radius 4 x width 1
            }
        }
    }
    EXPECT_GT(sprayed, 3);
    // The press, the five ticks and the move all belong to one record, closed by the release.
    EXPECT_EQ(p.UndoSteps(), 1);
}

TEST_P(PaintTools, SelectColorTakesThePixelAndReturnsToTheToolBefore) {
    p.ctrl.GetImage().SetPixelRGB(4, 4, qRgb(0, 128, 0));
    // Gives the control a known tool to return to after sampling.
    p.ctrl.SetTool(kToolPen);
    p.ctrl.SetTool(kToolSelectColor);
    QSignalSpy sampled(&p.ctrl, &clsPaintCtrl::ColorSampled);
    // Connected after both SetTool calls, so the single ModeChanged counted below is the return to
    // the pen.
    QSignalSpy mode(&p.ctrl, &clsPaintCtrl::ModeChanged);
    p.Click(4, 4);
    EXPECT_EQ(p.ctrl.GetDrawColor(), RGB(0, 128, 0));
    EXPECT_EQ(sampled.count(), 1);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(p.ctrl.GetTool(), kToolPen);
    EXPECT_FALSE(p.ctrl.CanUndo());
}

TEST_P(PaintTools, TextIsRenderedInItsBoxOnceAndTakenBackByOneUndo) {
    PaintControl f(GetParam(), 60, 24);
    platform::LogFont font;
    // As in a Windows LOGFONT, a negative height asks for the height of the characters, not of the
    // line cell.
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.SetFaceName(QStringLiteral("DejaVu Sans"));
    f.ctrl.SetTextFont(font);
    f.ctrl.SetTool(kToolAddText);
    f.Drag(2, 2, 58, 20); // a new text box
    EXPECT_EQ(f.ctrl.GetSelectionRect(), Rect(2, 2, 58, 20));
    // Taken after the box exists, so it also shows at the end that the box itself leaves no pixels
    // in the image.
    const QImage blank = f.ctrl.GetImage().ToImage();

    // Leftmost and rightmost painted column of the text at an alignment.
    const auto span = [&] {
        // Both start outside the 60 columns. If no text is painted the result is (1000, -1), which
        // fails the checks on either alignment.
        int left = 1000, right = -1;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (f.Pixel(x, y) != kWhite) {
                    // Checked on each call, so neither alignment may paint outside the box.
                    EXPECT_TRUE(Rect(2, 2, 58, 20).PtInRect(platform::Point(x, y)))
                        << x << "," << y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair(left, right);
    };
    f.ctrl.SetText(QStringLiteral("Hi"));
    const auto leftAligned = span();
    EXPECT_LT(leftAligned.first, 8);
    f.ctrl.SetText(QStringLiteral("Hi!"));
    // Changing the format alone renders the present text again; SetText is not needed.
    f.ctrl.SetTextFormat(DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    const auto rightAligned = span();
    EXPECT_GT(rightAligned.second, 50);
    // "Hi!" is the wider text and still starts over 20 columns further right, so the whole text
    // has moved and has not just grown.
    EXPECT_GT(rightAligned.first, leftAligned.first + 20);

    // Every re-render replaced the one before: one Undo gives the blank image.
    EXPECT_EQ(f.UndoSteps(), 1);
    EXPECT_EQ(f.ctrl.GetImage().ToImage(), blank);
}

TEST_P(PaintTools, SelectedPixelsMoveCopyAndRepeatedMovesAreOneUndoStep) {
    // The right and bottom bounds are exclusive: the red square is 4 x 4 pixels, columns and rows
    // 2 to 5.
    p.ctrl.GetImage().FillRect(Rect(2, 2, 6, 6), RGB(255, 0, 0));
    const QImage original = p.ctrl.GetImage().ToImage();
    p.ctrl.SetTool(kToolAreaSelection);
    p.Drag(2, 2, 6, 6); // rubber band
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(2, 2, 6, 6));
    EXPECT_FALSE(p.ctrl.CanUndo());

    // Gripped at (4, 4) and released at (12, 4), the selection moves by 8 columns: left 2 becomes
    // 10 and right 6 becomes 14.
    p.Drag(4, 4, 12, 4); // move: the source is cleared to white
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(10, 2, 14, 6));
    EXPECT_EQ(p.Pixel(10, 2), kRed);
    EXPECT_EQ(p.Pixel(13, 5), kRed);
    EXPECT_EQ(p.Pixel(3, 3), kWhite);
    EXPECT_EQ(p.Pixel(9, 2), kWhite);

    // Moves by 8 rows. The pixels are lifted from (10, 2), which turns white again; a copy left
    // there would mean that the first move had been fixed into the image.
    p.Drag(12, 4, 12, 12); // the placed pixels move again
    EXPECT_EQ(p.Pixel(10, 10), kRed);
    EXPECT_EQ(p.Pixel(10, 2), kWhite);
    EXPECT_EQ(p.Pixel(3, 3), kWhite);
    // Both drags share one record, so a single Undo brings back the picture from before the first.
    EXPECT_EQ(p.UndoSteps(), 1);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), original);

    // With Ctrl held at the press the source stays.
    p.ctrl.SetTool(kToolAreaSelection);
    // The count above has undone the moves, so the red square is back at (2, 2) for this new
    // selection.
    p.Drag(2, 2, 6, 6);
    // Moves by 10 rows, so (3, 3) is copied to (3, 13). Row 9 lies between source and copy and
    // stays white.
    p.Drag(4, 4, 4, 14, Qt::ControlModifier);
    EXPECT_EQ(p.Pixel(3, 3), kRed);
    EXPECT_EQ(p.Pixel(3, 13), kRed);
    EXPECT_EQ(p.Pixel(3, 9), kWhite);
}

TEST_P(PaintTools, ArrowKeysNudgeGrowAndShrinkTheSelectionWithinBounds) {
    p.ctrl.SetTool(kToolAreaSelection);
    // A plain arrow moves the whole rectangle by one pixel, Shift pushes out the side the key
    // points to, and Ctrl pulls in the opposite side: Ctrl+Right turns left 2 into 3. A step that
    // would leave the image, or shrink a side below one pixel, changes nothing; a blocked move
    // does not squeeze the rectangle either.
    struct Case {
        Rect start;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Rect end;
    };
    const Qt::KeyboardModifiers none{}, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    for (const Case& c : {
             Case{Rect(2, 2, 6, 6), Qt::Key_Right, none, Rect(3, 2, 7, 6)},
             Case{Rect(2, 2, 6, 6), Qt::Key_Up, none, Rect(2, 1, 6, 5)},
             Case{Rect(0, 2, 6, 6), Qt::Key_Left, none, Rect(0, 2, 6, 6)},
             Case{Rect(2, 2, 6, 6), Qt::Key_Left, shift, Rect(1, 2, 6, 6)},
             Case{Rect(2, 2, 20, 6), Qt::Key_Right, shift, Rect(2, 2, 20, 6)},
             Case{Rect(2, 2, 3, 6), Qt::Key_Left, ctrl, Rect(2, 2, 3, 6)},
             Case{Rect(2, 2, 6, 6), Qt::Key_Right, ctrl, Rect(3, 2, 6, 6)},
             Case{Rect(2, 2, 6, 3), Qt::Key_Down, ctrl, Rect(2, 2, 6, 3)},
             Case{Rect(2, 2, 6, 6), Qt::Key_Down, ctrl, Rect(2, 3, 6, 6)},
             Case{Rect(2, 2, 6, 20), Qt::Key_Down, none, Rect(2, 2, 6, 20)},
         }) {
        p.ctrl.SetSelectionRect(c.start, false);
        p.Key(c.key, c.mods);
        EXPECT_EQ(p.ctrl.GetSelectionRect(), c.end)
            << c.start.left << "," << c.start.top << "," << c.start.right << "," << c.start.bottom
            << " key " << c.key;
    }
    EXPECT_FALSE(p.ctrl.CanUndo());
}

TEST_P(PaintTools, FiftyEditsCanBeUndoneAndRedone) {
    p.ctrl.SetTool(kToolPen);
    for (int i = 0; i < 60; ++i) {
        // Sixty different pixels in rows 0 to 2, so each click is a real change. The last one, i =
        // 59, is at (19, 2).
        p.Click(i % 20, i / 20);
    }
    // The history holds 50 steps. Edits 0 to 9 have dropped out, so (9, 0) stays red, while edit
    // 10 at (10, 0) can still be undone.
    EXPECT_EQ(p.UndoSteps(), 50);
    EXPECT_FALSE(p.ctrl.CanUndo());
    EXPECT_EQ(p.Pixel(9, 0), kRed); // the first ten edits stay
    EXPECT_EQ(p.Pixel(10, 0), kWhite);
    int redone = 0;
    while (p.ctrl.CanRedo()) {
        p.ctrl.Redo();
        ++redone;
    }
    EXPECT_EQ(redone, 50);
    EXPECT_EQ(p.Pixel(19, 2), kRed);

    // Undo, then a new edit: nothing can be redone and one Undo gives the state before it.
    p.ctrl.Undo();
    EXPECT_EQ(p.Pixel(19, 2), kWhite);
    p.Click(5, 10);
    EXPECT_FALSE(p.ctrl.CanRedo());
    p.ctrl.Undo();
    EXPECT_EQ(p.Pixel(5, 10), kWhite);
    // Edit 58 is untouched: only the new dot was taken back.
    EXPECT_EQ(p.Pixel(18, 2), kRed);

    // Esc with the Area Selection tool and no drag takes back the last change.
    p.ctrl.SetTool(kToolAreaSelection);
    p.Key(Qt::Key_Escape);
    EXPECT_EQ(p.Pixel(18, 2), kWhite);
}

TEST_P(PaintTools, AHandleResizesTheSelectionNoFurtherThanTheImage) {
    p.ctrl.SetTool(kToolAreaSelection);
    p.Drag(2, 2, 6, 6);
    ASSERT_EQ(p.ctrl.GetSelectionRect(), Rect(2, 2, 6, 6));
    // The bottom-right handle lies just outside the selection's corner.
    const platform::Point corner = p.ctrl.ImageToClient(platform::Point(6, 6));
    // The offset is in client pixels and does not grow with the zoom, so the mouse events go to
    // the viewport directly and not through image coordinates.
    const QPoint handle(corner.x + 3, corner.y + 3);
    QTest::mousePress(p.ctrl.viewport(), Qt::LeftButton, {}, handle);
    // A target far past the image, which stops the selection's corner at (20, 20).
    QTest::mouseMove(p.ctrl.viewport(), QPoint(400, 400));
    QTest::mouseRelease(p.ctrl.viewport(), Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(2, 2, 20, 20));

    // The top-left handle dragged onto the other corner: an empty result selects it all.
    const platform::Point topLeft = p.ctrl.ImageToClient(platform::Point(2, 2));
    QTest::mousePress(p.ctrl.viewport(), Qt::LeftButton, {}, QPoint(topLeft.x - 3, topLeft.y - 3));
    // The right side is at x = 20 after the first drag, so moving the left side there leaves a
    // width of zero.
    p.Move(20, 2);
    p.Release(20, 2);
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(0, 0, 20, 20));
    EXPECT_FALSE(p.ctrl.CanUndo());
}

namespace {

// The editor window as the control drives it: shown, hidden, emptied, given keys.
class RecordingEditor : public PaintTextEditor {
public:
    // Only flags and counters change, so the test sees the control's calls without any real
    // window.
    void ShowEditor() override { shown = true; }
    void HideEditor() override { shown = false; }
    bool IsEditorShown() const override { return shown; }
    // Counts the call but leaves the recorded keys alone, so they hold all that was forwarded.
    void ClearText() override { ++clears; }
    void TakeFocus() override {}
    void ForwardKey(const QKeyEvent& event) override { keys += event.text(); }
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}

    bool shown = false;
    int clears = 0;
    QString keys;
};

} // namespace

TEST(PaintText, TheEditorWindowComesWithANewTextBoxAndTakesTheTyping) {
    PaintControl p(100, 40, 20);
    auto owned = std::make_unique<RecordingEditor>();
    // The control takes ownership on the next line; the reference remains usable while the control
    // keeps this editor.
    RecordingEditor& editor = *owned;
    p.ctrl.SetTextEditor(std::move(owned));
    p.ctrl.SetTool(kToolAddText);
    // Choosing the tool is not enough: the editor appears once a box has been dragged.
    EXPECT_FALSE(editor.shown);
    p.Drag(2, 2, 30, 15);
    EXPECT_TRUE(editor.shown);
    // A baseline, because creating the box already clears the editor.
    const int clears = editor.clears;
    EXPECT_GE(clears, 1);

    // Typing reaches the editor; Ctrl keys are the control's and empty the editor.
    QTest::keyClicks(&p.ctrl, QStringLiteral("ab"));
    EXPECT_EQ(editor.keys, QStringLiteral("ab"));
    // The recorder does not report text back to the control, so the words are set here to give
    // Ctrl+Z something to undo.
    p.ctrl.SetText(QStringLiteral("ab"));
    ASSERT_TRUE(p.ctrl.CanUndo());
    p.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GT(editor.clears, clears);
    EXPECT_FALSE(p.ctrl.CanUndo());

    p.ctrl.SetTool(kToolPen);
    EXPECT_FALSE(editor.shown);
}

TEST_P(PaintTools, ACancelledMoveLeavesTheImageAsBeforeThePress) {
    p.ctrl.GetImage().FillRect(Rect(2, 2, 6, 6), RGB(255, 0, 0));
    const QImage original = p.ctrl.GetImage().ToImage();
    p.ctrl.SetTool(kToolAreaSelection);
    p.Drag(2, 2, 6, 6);
    p.Press(4, 4);
    p.Move(10, 10);
    p.Key(Qt::Key_Escape);
    // The release after Esc must not place the pixels at (10, 10).
    p.Release(10, 10);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), original);
    EXPECT_FALSE(p.ctrl.CanUndo());

    // A second move of placed pixels, cancelled: the first move stays, still one undo step.
    p.Drag(4, 4, 12, 4);
    const QImage moved = p.ctrl.GetImage().ToImage();
    // Inside the selection, which the first move took to (10, 2)-(14, 6); a press outside it would
    // not grip the pixels.
    p.Press(12, 4);
    p.Move(12, 14);
    p.Key(Qt::Key_Escape);
    p.Release(12, 14);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), moved);
    // The cancelled drag must neither add a record nor use up that of the first move.
    EXPECT_EQ(p.UndoSteps(), 1);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), original);
}

TEST(PaintText, ErasedWordsLeaveNothingToRedo) {
    PaintControl p(100, 60, 24);
    p.ctrl.SetTool(kToolAddText);
    p.Drag(2, 2, 40, 20);
    const QImage blank = p.ctrl.GetImage().ToImage();
    p.ctrl.SetText(QStringLiteral("q"));
    // If the letter painted nothing, the comparisons with the blank image would prove nothing.
    ASSERT_NE(p.ctrl.GetImage().ToImage(), blank);
    p.ctrl.SetText(QString()); // the letter typed and taken back with Backspace
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), blank);
    EXPECT_FALSE(p.ctrl.CanUndo());
    EXPECT_FALSE(p.ctrl.CanRedo());
    // Goes through the key handling as well, since CanRedo alone would not show what the shortcut
    // does.
    p.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), blank) << "Redo brought the erased words back";

    // Words changed: one step, whose Redo gives the words shown last.
    p.ctrl.SetText(QStringLiteral("ab"));
    p.ctrl.SetText(QStringLiteral("abc"));
    const QImage written = p.ctrl.GetImage().ToImage();
    EXPECT_FALSE(p.ctrl.CanRedo());
    // One step takes back both "ab" and "abc", right to the blank box.
    p.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), blank);
    p.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), written);
}

TEST(PaintText, ACancelledDragKeepsTheTextWhereItWasWithItsUndoStep) {
    PaintControl p(100, 60, 24);
    p.ctrl.SetTool(kToolAddText);
    p.Drag(2, 2, 40, 20);
    const QImage blank = p.ctrl.GetImage().ToImage();
    p.ctrl.SetText(QStringLiteral("Hi"));
    const QImage written = p.ctrl.GetImage().ToImage();
    ASSERT_NE(written, blank);
    p.Press(20, 10); // inside the box: the text follows the mouse
    p.Move(30, 12);
    p.Key(Qt::Key_Escape);
    p.Release(30, 12);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), written);
    // The record made by SetText must survive the cancelled drag; undoing it gives the image
    // without text.
    EXPECT_EQ(p.UndoSteps(), 1);
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), blank);
}
