// The text object: defaults, properties, growing to fit its text, alignment, the text
// colour and rotated text.

#include "DrawingFixture.h"

#include "objects/AnchorFmt.h"
#include "objects/ObjRotTracker.h"
#include "objects/TextObj.h"
#include "objects/properties/PropCombo.h"

#include <QFontMetrics>

using platform::Rect;

namespace {

// Text puts a text object without fill or border on the page, with black letters, so that InkBox,
// which boxes every dark pixel, measures the letters alone. The tests set fields, draw the object
// with Render, and judge the position and size of the ink by ranges, since glyph widths depend on
// the font. Changes that affect the box or the first line of turned text are followed by
// Update(true, 0) before they are checked.
class TextObj : public TextDrawingTest {
protected:
    clsTextObj* Text(const Rect& rect, const QString& text) {
        auto* object = Add<clsTextObj>(rect);
        object->m_font.LogFont() = env.options.DefaultObjectFont;
        object->m_text = text;
        object->m_fillColor = platform::kColorNone;
        object->m_lineColor = platform::kColorNone;
        object->m_textColor = 0;
        return object;
    }
};

// The bounding box of the dark pixels (letters) in the image.
QRect InkBox(const QImage& image) {
    // A default QRect is null, and uniting it with a pixel gives that pixel, so the first dark
    // pixel starts the box. An image without dark pixels returns the null box, for which isEmpty()
    // is true; tests that need letters assert on that first.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

TEST_F(TextObj, NewTextShowsAQuestionMarkCentredAtTheTop) {
    env.options.ObjSizeX = 100;
    env.options.ObjSizeY = 60;
    clsTextObj text;
    text.InitNew(&view, nullptr, true);
    EXPECT_EQ(text.m_text, QStringLiteral("?"));
    EXPECT_EQ(text.GetBoundRect(false), Rect(0, 0, 100, 60));
    EXPECT_EQ(text.m_alignment, clsTextObj::kAlignCentre);
    EXPECT_EQ(text.GetAlignmentCode(), 1);
    // A dark border would count as ink and stretch the ink box to the edges of the shape.
    text.m_lineColor = platform::kColorNone;
    const QRect ink = InkBox(Render(text));
    ASSERT_FALSE(ink.isEmpty());
    // The box is 100 wide, so centred letters have their middle near 50. It is 60 high, so a line
    // centred in height would reach below 30; a bottom under 25 shows that the text starts at the
    // top.
    EXPECT_NEAR(ink.center().x(), 50, 3);
    EXPECT_LT(ink.bottom(), 25);
    EXPECT_EQ(PropertyNames(text),
              QStringList({"(Name)", "Left", "Top", "Fill Color", "Font", "Rotation Angle", "Width",
                           "Height", "Drawing Style", "Border Style", "Border Color",
                           "Border Width", "Text", "Alignment", "Text Color"}));
}

TEST_F(TextObj, NewTextTakesTheOptionDefaults) {
    env.options.ObjSizeX = 90;
    env.options.ObjSizeY = 40;
    env.options.ObjPenWidth = 2;
    env.options.ObjBkgndColor = platform::RGB(1, 2, 3);
    env.options.ObjFrgndColor = platform::RGB(4, 5, 6);
    env.options.ObjTextColor = platform::RGB(7, 8, 9);
    env.options.ObjRectStyle = clsLumenObj::kTranslucent;
    clsTextObj text;
    text.InitNew(&view, nullptr, true);
    EXPECT_EQ(text.GetBoundRect(false), Rect(0, 0, 90, 40));
    EXPECT_EQ(text.m_lineWidth, 2);
    EXPECT_EQ(text.GetTracker()->m_sizeMin, platform::Size(5, 5));
    EXPECT_EQ(text.m_fillColor, platform::RGB(1, 2, 3));
    EXPECT_EQ(text.m_lineColor, platform::RGB(4, 5, 6));
    EXPECT_EQ(text.m_textColor, platform::RGB(7, 8, 9));
    EXPECT_EQ(text.m_drawingStyle, clsLumenObj::kTranslucent);
    EXPECT_EQ(text.GetAnchorList(1)->GetCount(), 4);
}

TEST_F(TextObj, BoxGrowsToFitItsTextAndNeverShrinks) {
    clsTextObj* text =
        Text(Rect(10, 10, 110, 30), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive"));
    text->m_lineWidth = 2;
    text->Update(true, 0);
    const int lineHeight = QFontMetrics(env.options.DefaultObjectFont.ToQFont()).height();
    const Rect grown = text->GetBoundRect(false);
    EXPECT_EQ(grown.left, 10);
    EXPECT_EQ(grown.right, 110);
    // Top edge, border, five lines, border. With a line height of 15, say, the bottom must lie
    // from 10 + 2 + 75 + 2 = 89 to 104, the upper limit leaving room for one more line.
    EXPECT_GE(grown.bottom, 10 + 2 + 5 * lineHeight + 2);
    EXPECT_LE(grown.bottom, 10 + 2 + 6 * lineHeight + 2);

    // Shorter text must leave the box as it was: Update only enlarges it.
    text->SetTextContent(QStringLiteral("one"));
    text->Update(true, 0);
    EXPECT_EQ(text->GetBoundRect(false), grown);

    // A single word has no space to wrap at, so the box has to grow in width, from 40 to the word
    // plus a border pixel on each side, while its height of 100 stays.
    const QString word = QStringLiteral("Incomprehensibilities");
    clsTextObj* narrow = Text(Rect(0, 0, 40, 100), word);
    narrow->m_lineWidth = 1;
    narrow->Update(true, 0);
    const int wordWidth =
        QFontMetrics(env.options.DefaultObjectFont.ToQFont()).horizontalAdvance(word);
    EXPECT_NEAR(narrow->GetBoundRect(false).right, 1 + wordWidth + 1, 2);
    EXPECT_EQ(narrow->GetBoundRect(false).bottom, 100);
}

TEST_F(TextObj, AlignmentPlacesTheLinesAndStoresItsValues) {
    clsTextObj* text = Text(Rect(0, 0, 200, 40), QStringLiteral("abc"));
    auto alignment = text->CreateProperty(clsTextObj::kPropAlignment, true);
    auto* combo = dynamic_cast<clsPropCombo*>(alignment.get());
    ASSERT_NE(combo, nullptr);
    const clsChoiceList& choices = combo->GetChoices();
    ASSERT_EQ(choices.GetSize(), 3);
    // The number in a label is the position in the list, not the stored value: "1 - Center" stores
    // 6.
    EXPECT_EQ(choices[1].text, QStringLiteral("1 - Center"));
    EXPECT_EQ(choices[1].value, 6);
    EXPECT_EQ(choices[2].text, QStringLiteral("2 - Right"));
    EXPECT_EQ(choices[2].value, 2);

    // The limits are for the left end of the ink in a box 200 wide. If "abc" is 30 wide, it starts
    // at 0, at (200 - 30) / 2 = 85 or at 200 - 30 = 170.
    struct Case {
        int alignment;
        int minLeft;
        int maxLeft;
    } cases[] = {{clsTextObj::kAlignLeft, 0, 10},
                 {clsTextObj::kAlignCentre, 70, 95},
                 {clsTextObj::kAlignRight, 150, 200}};
    for (const Case& c : cases) {
        text->m_alignment = c.alignment;
        const QRect ink = InkBox(Render(*text, 220, 60));
        EXPECT_GE(ink.left(), c.minLeft) << c.alignment;
        EXPECT_LE(ink.left(), c.maxLeft) << c.alignment;
    }
}

TEST_F(TextObj, TextColourOfNoneDrawsTheBoxWithoutLetters) {
    env.options.TransColor = platform::RGB(0, 255, 0);
    clsTextObj* text = Text(Rect(10, 10, 110, 50), QStringLiteral("Hello"));
    text->m_lineColor = 0;
    text->m_lineWidth = 1;
    for (platform::COLORREF invisible : {platform::kColorNone, platform::RGB(0, 255, 0)}) {
        text->m_textColor = invisible;
        const QImage image = Render(*text);
        // The border covers both edge coordinates, so 10 to 110 makes 101 columns and 10 to 50
        // makes 41 rows.
        EXPECT_EQ(InkBox(image), QRect(10, 10, 101, 41)); // the border only
    }
}

TEST_F(TextObj, RotatedTextShowsItsFirstLineTurned) {
    clsTextObj* text = Text(Rect(20, 40, 120, 80), QStringLiteral("Hello\r\nWorld and more"));
    // Measured before turning, as the width that the turned first line must stay below. The image
    // is 140 high because the box, turned a quarter about its centre (70, 60), reaches from 10 to
    // 110.
    const QRect flat = InkBox(Render(*text, 140, 140));
    text->SetAngle(90.0);
    text->Update(true, 0);
    EXPECT_EQ(text->m_firstLine, QStringLiteral("Hello"));
    const QRect turned = InkBox(Render(*text, 140, 140));
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LT(turned.height(), flat.width()); // the first line only
    EXPECT_TRUE(text->IsRotatable());
}
