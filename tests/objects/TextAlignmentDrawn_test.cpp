// Text objects drawn with each alignment, for one line, several lines and a line that
// wraps, in boxes with and without fill and border, unturned and turned, at several zooms:
// the letters' ink, taken back into the text's own frame, hugs the left, the middle or the
// right of the box and lies nowhere else; the box's fill and border are where its geometry
// puts them.

#include "DrawingFixture.h"
#include "ExpectedInk.h"

#include "objects/TextObj.h"

#include <gmock/gmock.h>

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

using platform::COLORREF;
using platform::Rect;

namespace {

class TextAlignmentDrawn : public TextDrawingTest {};

constexpr COLORREF kLetters = platform::RGB(0, 0, 0);
constexpr COLORREF kFill = platform::RGB(255, 250, 190);
constexpr COLORREF kBorder = platform::RGB(40, 90, 230);
const Rect kBox(30, 50, 150, 110);
const QPointF kCentre(90, 80);
// How far the ink of a line may lie from the ends of its advance (the letters' side
// bearings and whole-pixel rounding), page pixels.
constexpr double kHug = 3.5;

struct TextCase {
    const char* what;
    QString text;
    COLORREF fill;
    COLORREF border;
    int borderWidth;
    COLORREF letters = kLetters;
    int fontHeight = -16; // pixels, as the font record holds them
    int fontWeight = 400;
};

const TextCase kCases[] = {
    {"one line in a filled box with a border", QStringLiteral("Hi there"), kFill, kBorder, 3},
    {"two lines in a bare box", QStringLiteral("Hi\r\nWide world"), platform::kColorNone,
     platform::kColorNone, 0},
    {"a line that wraps, in a bordered box", QStringLiteral("Hi there wide world"),
     platform::kColorNone, kBorder, 2},
    {"letters without a colour", QStringLiteral("Hi there"), kFill, kBorder, 3,
     platform::kColorNone},
    {"a larger bold font", QStringLiteral("Big\r\nbold"), kFill, kBorder, 1, kLetters, -24, 700},
};

const int kAlignments[] = {clsTextObj::kAlignLeft, clsTextObj::kAlignCentre,
                           clsTextObj::kAlignRight};

const char* AlignmentName(int alignment) {
    switch (alignment) {
    case clsTextObj::kAlignLeft:
        return "left";
    case clsTextObj::kAlignRight:
        return "right";
    default:
        return "centre";
    }
}

// The lines as word wrapping lays them out in the width: as many words on a line as fit.
QStringList WrappedLines(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QStringLiteral("\r\n"))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines;
}

// Where a line of the advance starts in a space from left to right by the alignment.
double LineStart(int alignment, double advance, double left, double right) {
    switch (alignment) {
    case clsTextObj::kAlignLeft:
        return left;
    case clsTextObj::kAlignRight:
        return right - advance;
    default:
        return (left + right - advance) / 2;
    }
}

// The rectangles the lines take in the text's own frame (unturned). Unturned text is laid
// out from the top of the box inside its border; turned text shows its first line only,
// centred on the box's middle in height, and aligned on the whole box's width.
std::vector<QRectF> LineBlocks(const TextCase& c, int alignment, bool turned,
                               const QFontMetricsF& metrics) {
    std::vector<QRectF> blocks;
    if (turned) {
        const QString first = c.text.left(c.text.indexOf(QLatin1Char('\r')));
        const double advance = metrics.horizontalAdvance(first);
        const double shown = std::min<double>(advance, kBox.Width());
        // A right-aligned line longer than the box starts at its left and runs over.
        const double start = alignment == clsTextObj::kAlignRight
                                 ? kBox.right - shown
                                 : LineStart(alignment, advance, kBox.left, kBox.right);
        blocks.emplace_back(start, kCentre.y() - metrics.height() / 2, advance, metrics.height());
        return blocks;
    }
    const double left = kBox.left + c.borderWidth;
    const double right = kBox.right - c.borderWidth;
    double top = kBox.top + c.borderWidth;
    for (const QString& line : WrappedLines(c.text, metrics, right - left)) {
        const double advance = metrics.horizontalAdvance(line);
        blocks.emplace_back(LineStart(alignment, advance, left, right), top, advance,
                            metrics.height());
        top += metrics.lineSpacing();
    }
    return blocks;
}

// The box's fill and border, turned about its centre.
ExpectedInk ExpectedBox(const TextCase& c, const Turn& turn) {
    // Room for a line longer than the box.
    ExpectedInk ink({turn.zoom, kCanvasOrigin}, kPaper, 200);
    QPainterPath outline;
    outline.addRect(QRectF(kBox.left, kBox.top, kBox.Width(), kBox.Height()));
    outline = Turned(outline, turn.degrees, kCentre);
    if (c.fill != platform::kColorNone) {
        ink.Area(outline, platform::ToQColor(c.fill));
    }
    if (c.border != platform::kColorNone && c.borderWidth > 0) {
        QPen pen(platform::ToQColor(c.border), c.borderWidth);
        // Turned, the corners are rounded.
        pen.setJoinStyle(turn.degrees == 0 ? Qt::MiterJoin : Qt::RoundJoin);
        ink.Stroke(outline, pen);
    }
    return ink;
}

// Each pixel whose colour is nearer the letters' than any other colour of the picture,
// taken back into the text's own frame.
std::vector<QPointF> LetterInk(const QImage& image, const TextCase& c,
                               const QTransform& deviceToText) {
    const QColor letters = platform::ToQColor(c.letters);
    std::vector<QColor> others = {kPaper};
    for (COLORREF other : {c.fill, c.border}) {
        if (other != platform::kColorNone) {
            others.push_back(platform::ToQColor(other));
        }
    }
    const auto distance = [](QColor a, QColor b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    std::vector<QPointF> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const double toLetters = distance(pixel, letters);
            if (std::all_of(others.begin(), others.end(),
                            [&](QColor o) { return toLetters < distance(pixel, o); })) {
                ink.push_back(deviceToText.map(QPointF(x + 0.5, y + 0.5)));
            }
        }
    }
    return ink;
}

// The ink lies within the lines' blocks and reaches both ends of each line's advance.
std::vector<std::string> InkOutsideTheLines(const std::vector<QPointF>& ink,
                                            const std::vector<QRectF>& blocks, double slack) {
    std::vector<std::string> differences;
    size_t astray = 0;
    for (const QPointF& p : ink) {
        astray += std::none_of(blocks.begin(), blocks.end(), [&](const QRectF& b) {
            return b.adjusted(-slack, -slack, slack, slack).contains(p);
        });
    }
    if (astray > 0) {
        differences.push_back(std::to_string(astray) + " pixels of letters outside the lines");
    }
    for (const QRectF& block : blocks) {
        double first = 1e9;
        double last = -1e9;
        for (const QPointF& p : ink) {
            if (p.y() >= block.top() && p.y() <= block.bottom()) {
                first = std::min(first, p.x());
                last = std::max(last, p.x());
            }
        }
        if (std::abs(first - block.left()) > slack || std::abs(last - block.right()) > slack) {
            differences.push_back("a line's ink runs from " + std::to_string(first) + " to " +
                                  std::to_string(last) + ", its advance from " +
                                  std::to_string(block.left()) + " to " +
                                  std::to_string(block.right()));
        }
    }
    return differences;
}

} // namespace

TEST_F(TextAlignmentDrawn, LettersHugTheSideTheyAreAlignedToTurnedOrNot) {
    for (const TextCase& c : kCases) {
        platform::LogFont font = env.options.DefaultObjectFont;
        font.lfHeight = c.fontHeight;
        font.lfWeight = c.fontWeight;
        const QFontMetricsF metrics(font.ToQFont());
        for (int alignment : kAlignments) {
            for (const Turn& turn : kTurns) {
                SCOPED_TRACE(std::string(c.what) + ", aligned " + AlignmentName(alignment) +
                             ", turned " + std::to_string(turn.degrees) + " at " +
                             std::to_string(turn.zoom) + "%");
                auto* text = Add<clsTextObj>(kBox);
                text->m_font.LogFont() = font;
                text->SetTextContent(c.text);
                text->m_alignment = alignment;
                text->m_fillColor = c.fill;
                text->m_lineColor = c.border;
                text->m_lineWidth = c.borderWidth;
                text->m_textColor = c.letters;
                text->Update(true, 0);
                ASSERT_EQ(text->GetBoundRect(false), kBox) << "the text fits its box";
                if (turn.degrees != 0) {
                    TurnAsTheViewDoes(*text, turn.degrees);
                }
                ExpectedInk box = ExpectedBox(c, turn);
                const QImage drawn = box.Drawn(*text, view);
                const std::vector<QRectF> blocks =
                    LineBlocks(c, alignment, turn.degrees != 0, metrics);
                if (c.letters != platform::kColorNone) {
                    QPainterPath lines;
                    lines.setFillRule(Qt::WindingFill);
                    for (const QRectF& block : blocks) {
                        lines.addRect(block.adjusted(-kHug, -kHug, kHug, kHug));
                    }
                    box.Unjudged(Turned(lines, turn.degrees, kCentre));
                    const std::vector<QPointF> ink = LetterInk(
                        drawn, c,
                        box.PageToDevice().inverted() * TurnAbout(-turn.degrees, kCentre));
                    EXPECT_THAT(InkOutsideTheLines(ink, blocks, kHug), ::testing::IsEmpty());
                }
                EXPECT_THAT(box.Differences(drawn), ::testing::IsEmpty());
            }
        }
    }
}
