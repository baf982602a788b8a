#include "ImageEditorErrands.h"

#include "DialogInput.h"
#include "ModelAllowances.h"
#include "PictureEffects.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/CoolCombo.h"
#include "controls/HoverButton.h"
#include "paint/AdjustColorDlg.h"
#include "paint/EffectSlider.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "paint/ResizeImageDlg.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/Color.h"
#include "platform/PromptService.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Tools = clsPaintToolsBar;

// The widths the drop-downs show, in their order.
constexpr std::array<int, 10> kLineWidthsShown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, 4> kEraserWidthsShown{4, 6, 8, 10};
// The fixed-size boxes of the Resize Image dialog ("Width:" and "Height:"), its boxes for a
// width, a height and a percentage with the aspect ratio kept, and the size it shows for them.
constexpr int kFixedWidthBox = 28058;
constexpr int kFixedHeightBox = 28059;
constexpr int kAspectBoxes[] = {28061, 28065, 28069};
constexpr int kComputedSizeText = 28076;
// Every side of a resized picture stays between 1 and this.
constexpr int kLargestSide = 1600;

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// A key the user types for a text, and what it does to the text typed so far.
struct TypedKey {
    Qt::Key key;
    QChar letter; // the letter it adds; none for the keys that edit
    QString Typed(const QString& text) const {
        if (key == Qt::Key_Backspace) {
            return text.chopped(text.isEmpty() ? 0 : 1);
        }
        if (key == Qt::Key_Return) {
            return text + QLatin1Char('\n');
        }
        return letter.isNull() ? text : text + letter;
    }
};

// Letters, a space, Backspace and Return; F2, which means nothing to a text, changes
// nothing.
const std::array<TypedKey, 8> kTypedKeys{{{Qt::Key_Q, u'q'},
                                          {Qt::Key_U, u'u'},
                                          {Qt::Key_I, u'i'},
                                          {Qt::Key_L, u'l'},
                                          {Qt::Key_Space, u' '},
                                          {Qt::Key_Backspace, {}},
                                          {Qt::Key_Return, {}},
                                          {Qt::Key_F2, {}}}};

// A click on a button of the Text Editor's bar: an alignment shows the words in the box of
// that alignment, its button alone of the three checked; bold, italic and underline turn
// over in the boxes' font and on the button. The alignment afterwards.
int ClickTextFormat(clsPaintTextFmtBar& typing, clsPaintTextFmtBar::FormatButton button,
                    int alignment, const QString& text) {
    QToolButton* clicked = typing.Button(button);
    const bool wasChecked = clicked->isChecked();
    QTest::mouseClick(clicked, Qt::LeftButton);
    QApplication::processEvents();
    if (button <= clsPaintTextFmtBar::kRightButton) {
        alignment = int(button);
        EXPECT_TRUE(typing.VisibleBox() == typing.Box(alignment) &&
                    typing.VisibleBox()->toPlainText() == text)
            << "the words show in the box of alignment " << alignment;
        for (int other = clsPaintTextFmtBar::kLeftButton; other <= clsPaintTextFmtBar::kRightButton;
             ++other) {
            EXPECT_EQ(typing.Button(clsPaintTextFmtBar::FormatButton(other))->isChecked(),
                      other == alignment)
                << "alignment button " << other << " after a click on " << alignment;
        }
        return alignment;
    }
    const QFont font = typing.VisibleBox()->font();
    const bool shown = button == clsPaintTextFmtBar::kBold     ? font.bold()
                       : button == clsPaintTextFmtBar::kItalic ? font.italic()
                                                               : font.underline();
    EXPECT_NE(clicked->isChecked(), wasChecked) << "format button " << int(button) << " turns over";
    EXPECT_NE(shown, wasChecked) << "format button " << int(button)
                                 << " turns over in the words' font";
    return alignment;
}

void ClickPushButton(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "the dialog shows the button " << text.toStdString();
}

// The Text Editor's Font... button: the font dialog answered with the words' font in another
// size, weight, slant or underline, or cancelled. The boxes, the bar's buttons and the
// window's caption show the font chosen.
std::string ChooseTextFont(clsPaintTextFmtBar& typing, const std::function<int(int, int)>& random) {
    auto* prompts = dynamic_cast<testsupport::ScriptedPrompts*>(&platform::PromptService::Get());
    if (prompts == nullptr) {
        ADD_FAILURE() << "the session answers the font dialog";
        return {};
    }
    platform::LogFont font = platform::LogFont::FromQFont(typing.VisibleBox()->font());
    static constexpr int kHeights[] = {-11, -16, -24};
    font.lfHeight = kHeights[random(0, 2)];
    font.lfWeight =
        random(0, 1) == 0 ? platform::LogFont::kWeightNormal : platform::LogFont::kWeightBold;
    font.lfItalic = uint8_t(random(0, 1));
    font.lfUnderline = uint8_t(random(0, 1));
    const bool chosen = random(0, 3) != 0;
    const QFont before = typing.VisibleBox()->font();
    const QString caption = typing.windowTitle();
    prompts->ExpectFont(
        {chosen ? platform::ChoiceOutcome::Chosen : platform::ChoiceOutcome::Cancelled, font});
    ClickPushButton(&typing, QStringLiteral("&Font..."));
    QApplication::processEvents();
    EXPECT_TRUE(prompts->AllAnswered()) << "Font... opens the font dialog";
    const QFont shown = typing.VisibleBox()->font();
    if (!chosen) {
        EXPECT_TRUE(shown == before && typing.windowTitle() == caption)
            << "the font is as it was after the font dialog's Cancel";
        return "Font..., Cancel";
    }
    EXPECT_TRUE(shown.pixelSize() == -font.lfHeight && shown.bold() == (font.lfWeight > 400) &&
                shown.italic() == bool(font.lfItalic) &&
                shown.underline() == bool(font.lfUnderline))
        << "the words show in the font chosen";
    EXPECT_EQ(typing.Button(clsPaintTextFmtBar::kBold)->isChecked(), font.lfWeight > 400);
    EXPECT_EQ(typing.Button(clsPaintTextFmtBar::kItalic)->isChecked(), bool(font.lfItalic));
    EXPECT_EQ(typing.Button(clsPaintTextFmtBar::kUnderline)->isChecked(), bool(font.lfUnderline));
    EXPECT_EQ(typing.windowTitle(), clsPaintTextFmtBar::CaptionFor(font, typing.logicalDpiY()))
        << "the Text Editor's caption names the font";
    return "Font... " + std::to_string(-font.lfHeight) + " px" +
           (font.lfWeight > 400 ? " bold" : "") + (font.lfItalic ? " italic" : "") +
           (font.lfUnderline ? " underlined" : "");
}

// The user clicks the command's button where the Tools bar shows it.
void ClickBar(Tools& tools, unsigned command) {
    const QRect button = tools.GetItemRect(tools.CommandToIndex(int(command)));
    ASSERT_TRUE(!button.isEmpty() && tools.Strip()->visibleRegion().contains(button))
        << "the Tools bar shows its button " << Tools::ToolTipText(command).toStdString();
    QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, button.center());
}

QPoint Corner(clsPaintCtrl& paint, QPoint p) {
    return paint.ImageToClient(platform::Point(p.x(), p.y())).ToQPoint();
}

// The middle of the picture's pixel on the screen.
QPoint Middle(clsPaintCtrl& paint, QPoint p) {
    const QPoint a = Corner(paint, p);
    const QPoint b = Corner(paint, p + QPoint(1, 1));
    // Whole numbers halved down: QPoint's division rounds a half up, into the next pixel.
    return QPoint(a.x() + (b.x() - a.x()) / 2, a.y() + (b.y() - a.y()) / 2);
}

void DragOnPicture(clsPaintCtrl& paint, QPoint a, QPoint b) {
    QWidget* picture = paint.viewport();
    QTest::mousePress(picture, Qt::LeftButton, {}, a);
    QTest::mouseMove(picture, (a + b) / 2);
    QTest::mouseMove(picture, b);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, b);
}

void ClickOnPicture(clsPaintCtrl& paint, QPoint p) {
    const QPoint at = Middle(paint, p);
    QTest::mouseMove(paint.viewport(), at);
    QTest::mouseClick(paint.viewport(), Qt::LeftButton, {}, at);
}

// Opens the drop-down with its arrow and clicks the item; the colour its cell shows in
// the middle.
std::optional<QRgb> PickInDropDown(clsCoolCombo& combo, int index) {
    // The popup opens on the press and stays open after the release on the arrow.
    QTest::mouseClick(&combo, Qt::LeftButton, {}, combo.ArrowRect().center());
    clsCoolComboPopup* popup = combo.Popup();
    EXPECT_NE(popup, nullptr) << "the drop-down's arrow opens its popup";
    if (popup == nullptr) {
        return std::nullopt;
    }
    const QRect cell = popup->CellRect(index);
    EXPECT_FALSE(cell.isEmpty()) << "the popup shows its item " << index;
    if (cell.isEmpty()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        return std::nullopt;
    }
    // The popup takes no activation from the editor on a desktop; the offscreen screen
    // gives it the activation, and none to any window once it closes, which deactivates
    // the program's windows.
    combo.window()->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(popup->isVisible()) << "the popup stays open";
    const QRgb shown = popup->grab().toImage().pixel(cell.center());
    QTest::mouseMove(popup, cell.center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    return shown;
}

// The picture with the other one put at the point.
// The picture put at the point; its pixels of the transparent colour, when one is given, leave
// those beneath.
QImage WithPut(const QImage& image, const QImage& put, QPoint at,
               std::optional<QRgb> transparent = std::nullopt) {
    QImage result = Rgb(image);
    const QImage pixels = Rgb(put);
    if (!transparent) {
        QPainter painter(&result);
        painter.drawImage(at, pixels);
        return result;
    }
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QPoint to = at + QPoint(x, y);
            const QRgb pixel = pixels.pixel(x, y);
            if (result.rect().contains(to) && (pixel & 0xFFFFFF) != (*transparent & 0xFFFFFF)) {
                result.setPixel(to, pixel);
            }
        }
    }
    return result;
}

QImage WithFilled(const QImage& image, const QRect& area, QRgb colour) {
    QImage result = Rgb(image);
    QPainter painter(&result);
    painter.fillRect(area, QColor(colour));
    return result;
}

void ClickRadio(QDialog* dialog, const QString& text) {
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
        if (radio->text() == text) {
            ClickMark(radio);
            return;
        }
    }
    ADD_FAILURE() << "the dialog shows the choice " << text.toStdString();
}

void TypeIntoBox(QDialog* dialog, int id, int value) {
    auto* box = qobject_cast<clsSpinNumberEdit*>(FindControlById(dialog, id));
    ASSERT_NE(box, nullptr);
    TypeNumberOver(box->Edit(), value);
}

void ClickOk(QDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Resize/Crop answered in the Resize Image dialog.
void ResizeOrCrop(Tools& tools, const DialogAnswerer& withDialog,
                  const std::function<void(QDialog*)>& answer) {
    EXPECT_TRUE(withDialog(
        [&answer](QDialog* dialog) {
            answer(dialog);
            ClickOk(dialog);
        },
        [&tools] { ClickBar(tools, Tools::kResizeCrop); }, clsResizeImageDlg::staticMetaObject))
        << "Resize/Crop opens the Resize Image dialog";
}

// The Resize Image dialog's Zoomed box checked or cleared.
void SetZoomed(QDialog* dialog, bool zoomed) {
    auto* zoom = dialog->findChild<QCheckBox*>();
    ASSERT_NE(zoom, nullptr);
    if (zoom->isChecked() != zoomed) {
        ClickMark(zoom);
    }
}

// A picture resized to the size: zoomed, only its size is known; unzoomed, it keeps its
// pixels from the top left corner on a white background.
void Resized(ErrandOutcome& outcome, const QImage& before, QSize size, bool zoomed) {
    outcome.size = size;
    if (!zoomed) {
        QImage background(size, QImage::Format_RGB32);
        background.fill(qRgb(255, 255, 255));
        outcome.pixels = WithPut(background, before, QPoint(0, 0));
    }
}

// The percentages the Resize Image dialog takes for a picture of the size: no side below
// one pixel or above the largest.
int SmallestPercent(QSize picture) {
    return std::max({100 / picture.width(), 100 / picture.height(), 1});
}

int LargestPercent(QSize picture) {
    return std::min(kLargestSide * 100 / picture.width(), kLargestSide * 100 / picture.height());
}

// What a number box shows once the number's digits are typed over it one by one: a number
// below the box's smallest at any digit becomes the smallest, one above its largest the
// largest, and the next digit follows it.
int TypedIntoNumberBox(int number, int smallest, int largest) {
    int shown = 0;
    for (const QChar digit : QString::number(number)) {
        shown = shown * 10 + digit.digitValue();
        shown = std::clamp(shown, smallest, largest);
    }
    return shown;
}

// The size the Resize Image dialog works out with the aspect ratio kept: by a width (kind
// 0), a height (1) or a percentage (2); the other side in proportion, rounded (in whole
// numbers for a percentage), then both scaled down where one would pass the largest side.
QSize AspectSize(QSize picture, int kind, int value) {
    const double w = picture.width();
    const double h = picture.height();
    double width = value;
    double height = value;
    double ratio = 0.0;
    if (kind == 0) {
        ratio = width / w;
        height = std::floor(h * ratio + 0.5);
    } else if (kind == 1) {
        ratio = height / h;
        width = std::floor(w * ratio + 0.5);
    } else {
        width = picture.width() * value / 100;
        height = picture.height() * value / 100;
        ratio = value * 0.01;
    }
    const float limit = std::min(float(kLargestSide) / float(w), float(kLargestSide) / float(h));
    if (ratio > double(limit)) {
        width = std::floor(width * (double(limit) / ratio));
        height = std::floor(height * (double(limit) / ratio));
    }
    return {std::clamp(int(width), 1, kLargestSide), std::clamp(int(height), 1, kLargestSide)};
}

// The area the user drags out with the Area Selection tool: from the corner of the
// pressed pixel to the corner of the released one.
QRect Dragged(QPoint from, QPoint to) {
    return QRect(from, to).adjusted(0, 0, -1, -1);
}

// The errand itself: what the picture shows after it, and before its last change.
struct Done {
    ErrandOutcome outcome;
    QImage beforeLast;
};

Done Run(clsPaintBitmapEditDlg& editor, EditorErrand errand, const QImage& before, QPoint from,
         QPoint to, std::optional<QRgb> transparent, const std::function<int(int, int)>& random,
         const DialogAnswerer& withDialog) {
    Tools& tools = editor.ToolsBar();
    clsPaintCtrl& paint = editor.PaintCtrl();
    const int w = before.width();
    const int h = before.height();
    Done done{{}, Rgb(before)};
    ErrandOutcome& outcome = done.outcome;
    const QRgb white = qRgb(255, 255, 255);
    switch (errand) {
    case EditorErrand::ResizeTo: {
        const int width = random(4, 40);
        const QSize size(width, random(4, 30));
        const bool zoomed = random(0, 1) == 1;
        ResizeOrCrop(tools, withDialog, [&](QDialog* dialog) {
            ClickRadio(dialog, QStringLiteral("&Resize"));
            ClickRadio(dialog, QStringLiteral("&To this size"));
            TypeIntoBox(dialog, kFixedWidthBox, size.width());
            TypeIntoBox(dialog, kFixedHeightBox, size.height());
            SetZoomed(dialog, zoomed);
        });
        Resized(outcome, before, size, zoomed);
        break;
    }
    case EditorErrand::ResizeKeepingAspect: {
        static const char* const kKinds[] = {"To this &width:", "To this &height:", "&Percentage:"};
        // The boxes' ranges: a width or height up to the largest percentage's.
        const int largest = LargestPercent(before.size());
        const int kind = random(0, 2);
        const int typed = kind == 0   ? random(4, 40)
                          : kind == 1 ? random(4, 30)
                                      : random(25, std::min(200, largest));
        const bool zoomed = random(0, 1) == 1;
        const int value = kind == 2
                              ? TypedIntoNumberBox(typed, SmallestPercent(before.size()), largest)
                              : TypedIntoNumberBox(typed, 1, (kind == 0 ? w : h) * largest / 100);
        const QSize size = AspectSize(before.size(), kind, value);
        ResizeOrCrop(tools, withDialog, [&](QDialog* dialog) {
            ClickRadio(dialog, QStringLiteral("&Resize"));
            ClickRadio(dialog, QStringLiteral("&Keep aspect ratio"));
            ClickRadio(dialog, QString::fromLatin1(kKinds[kind]));
            TypeIntoBox(dialog, kAspectBoxes[kind], typed);
            SetZoomed(dialog, zoomed);
            const auto* shown = qobject_cast<QLabel*>(FindControlById(dialog, kComputedSizeText));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text().toStdString(),
                      "w " + std::to_string(size.width()) + " x h " + std::to_string(size.height()))
                << "the size shown for " << kKinds[kind] << " " << value;
        });
        Resized(outcome, before, size, zoomed);
        outcome.steps = std::string(kKinds[kind]) + " " + std::to_string(typed) + " typed, " +
                        std::to_string(value) + " shown" + (zoomed ? ", zoomed" : "");
        break;
    }
    case EditorErrand::CropToSelection: {
        ClickBar(tools, Tools::kAreaSelection);
        DragOnPicture(paint, Corner(paint, from), Corner(paint, to));
        ResizeOrCrop(tools, withDialog, [](QDialog* dialog) {
            ClickRadio(dialog, QStringLiteral("Crop to &selection rectangle "));
        });
        outcome.pixels = Rgb(before).copy(Dragged(from, to));
        break;
    }
    case EditorErrand::CutAndPaste:
    case EditorErrand::CopyAndPaste: {
        const bool cut = errand == EditorErrand::CutAndPaste;
        ClickBar(tools, Tools::kAreaSelection);
        DragOnPicture(paint, Corner(paint, from), Corner(paint, to));
        ClickBar(tools, cut ? Tools::kCut : Tools::kCopy);
        outcome.copiedPicture = true;
        const QImage copied = Rgb(before).copy(Dragged(from, to));
        outcome.copiedSize = copied.size();
        // A cut area takes the animation's transparent colour, or white without one.
        if (cut) {
            done.beforeLast = WithFilled(before, Dragged(from, to), transparent.value_or(white));
        }
        // A new selection starts as the whole picture: the copy lands at its corner, its
        // pixels of the transparent colour leaving those beneath.
        ClickBar(tools, Tools::kAreaSelection);
        ClickBar(tools, Tools::kPaste);
        outcome.pixels = WithPut(done.beforeLast, copied, QPoint(0, 0), transparent);
        break;
    }
    case EditorErrand::SelectColor:
    case EditorErrand::ChooseColor: {
        std::optional<QRgb> colour;
        if (errand == EditorErrand::SelectColor) {
            const int x = random(0, w - 1);
            const QPoint sampled(x, random(0, h - 1));
            ClickBar(tools, Tools::kSelectColor);
            ClickOnPicture(paint, sampled);
            colour = Rgb(before).pixel(sampled);
        } else {
            colour = PickInDropDown(*tools.ColorPicker(), random(0, 15));
        }
        // A fill shows the drawing colour exactly at the pixel clicked.
        ClickBar(tools, Tools::kFloodFill);
        ClickOnPicture(paint, to);
        if (colour) {
            outcome.pixel = {to, *colour};
        }
        break;
    }
    case EditorErrand::LineWidth:
    case EditorErrand::EraserWidth: {
        const bool pen = errand == EditorErrand::LineWidth;
        const int index = pen ? random(0, int(kLineWidthsShown.size()) - 1)
                              : random(0, int(kEraserWidthsShown.size()) - 1);
        const int width = pen ? kLineWidthsShown[size_t(index)] : kEraserWidthsShown[size_t(index)];
        PickInDropDown(pen ? *tools.LineWidthDropDown() : *tools.EraserWidthDropDown(), index);
        ClickBar(tools, pen ? Tools::kPen : Tools::kEraser);
        const int row = h / 2;
        DragOnPicture(paint, Corner(paint, QPoint(1, row)), Corner(paint, QPoint(w - 2, row)));
        outcome.stroke = ErrandOutcome::Stroke{w / 2, row, width};
        break;
    }
    case EditorErrand::LineArrow: {
        clsCoolCombo& arrows = *tools.ArrowStyleDropDown();
        PickInDropDown(arrows, random(0, 5));
        // The drop-down's face chooses the Line/Arrow tool.
        QTest::mouseClick(&arrows, Qt::LeftButton, {}, arrows.FaceRect().center());
        bool enabled = false;
        bool checked = false;
        EXPECT_TRUE(tools.OnUpdateToolButton(Tools::kLineArrow, &enabled, &checked) && checked)
            << "the arrow style's face chooses the Line/Arrow tool";
        DragOnPicture(paint, Corner(paint, from), Corner(paint, to));
        break;
    }
    case EditorErrand::AddText: {
        ClickBar(tools, Tools::kAddText);
        // A box for a few letters of a line, as far as the picture has room for it.
        const QPoint end(std::min(to.x() + 40, before.width()),
                         std::min(to.y() + 16, before.height()));
        DragOnPicture(paint, Corner(paint, from), Corner(paint, end));
        clsPaintTextFmtBar* typing = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* bar = qobject_cast<clsPaintTextFmtBar*>(window); bar && bar->isVisible()) {
                typing = bar;
            }
        }
        EXPECT_NE(typing, nullptr) << "a box drawn with Add Text shows the Text Editor";
        // The text the keys make, worked out as they are typed, and the alignment the user
        // left the Text Editor with.
        QString text;
        int alignment = clsPaintTextFmtBar::kLeft;
        if (typing != nullptr) {
            alignment = typing->GetAlignment();
            // The keyboard is where the user left it: with the Image Editor, whose picture
            // passes the keys on, or in the Text Editor window's box, clicked into.
            QWidget* keyboard = random(0, 1) == 0 ? editor.focusWidget() : typing->VisibleBox();
            const int keys = random(1, 8);
            for (int i = 0; i < keys; ++i) {
                const TypedKey& key = kTypedKeys[size_t(random(0, int(kTypedKeys.size()) - 1))];
                QTest::keyClick(keyboard, key.key, {});
                text = key.Typed(text);
            }
            EXPECT_EQ(typing->VisibleBox()->toPlainText(), text) << "the keys typed";
            // Now and then a button of the Text Editor's bar after the words: an alignment,
            // bold, italic or underline turned over, or Font....
            const int format = random(0, 7);
            if (format == 7) {
                outcome.steps = ChooseTextFont(*typing, random);
            } else if (format > 0) {
                alignment = ClickTextFormat(*typing, clsPaintTextFmtBar::FormatButton(format - 1),
                                            alignment, text);
            }
        }
        outcome.within = Dragged(from, end);
        if (text.trimmed().isEmpty()) {
            // No words: the picture is as it was, unless spaces are underlined.
            if (typing == nullptr || !typing->VisibleBox()->font().underline()) {
                outcome.pixels = Rgb(before);
            }
            break;
        }
        // Whether the box holds a line of the text's first letter, when the text starts with
        // one: a smaller box may clip the words away, and words further on may lie beyond it.
        const QFontMetrics metrics(typing->VisibleBox()->currentFont());
        const QRect box = Dragged(from, end);
        // Centred or at the right, a line wider than the box is clipped at its start.
        const QStringList lines = text.split(u'\n');
        const bool linesFit = std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return metrics.horizontalAdvance(line) <= box.width();
        });
        const bool roomForALetter =
            text[0].isLetter() && (alignment == clsPaintTextFmtBar::kLeft || linesFit) &&
            allowance::HoldsALetter(box.width(), box.height(), metrics.height(),
                                    metrics.horizontalAdvance(text[0]));
        // The words show in the colour the picker shows, unless every pixel of the box
        // has that colour already.
        const platform::COLORREF ink = tools.ColorPicker()->GetColor();
        const QRgb colour = qRgb(int(ink & 0xFF), int((ink >> 8) & 0xFF), int((ink >> 16) & 0xFF));
        const QImage inBox = Rgb(before).copy(*outcome.within);
        for (int y = 0; y < inBox.height() && !outcome.changedWithin && roomForALetter &&
                        !platform::IsColorNone(ink);
             ++y) {
            for (int x = 0; x < inBox.width() && !outcome.changedWithin; ++x) {
                outcome.changedWithin = (inBox.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
            }
        }
        break;
    }
    case EditorErrand::Effects:
    case EditorErrand::EffectsThenCancel:
        // The effects keep a history of their own (RunEffects).
        break;
    }
    return done;
}

// ---- The effect buttons, the Grid and Smooth boxes and the zoom slider

// What the session knows of the editor's picture: its size, and its pixels where the
// effects' rules decide them all, or a pen stroke drawn over pixels it knew.
struct Known {
    QSize size;
    std::optional<QImage> pixels;
    std::optional<QImage> underStroke;
    std::optional<ErrandOutcome::Stroke> stroke;
    QRect strokeBox;
};

Known KnownPixels(const QImage& image) {
    return Known{image.size(), Rgb(image), {}, {}, {}};
}

Known SizeOnly(QSize size) {
    return Known{size, {}, {}, {}, {}};
}

// The result of a rule on what is known: its pixels when the pixels were known.
Known Applied(const Known& known, const std::function<QImage(const QImage&)>& rule, QSize size) {
    return known.pixels ? KnownPixels(rule(*known.pixels)) : SizeOnly(size);
}

// The paint control's history as the user made it: a change drops what could be redone,
// Undo steps back and Redo forward.
struct History {
    Known now;
    std::vector<Known> undo;
    std::vector<Known> redo;

    void Change(Known next) {
        undo.push_back(std::move(now));
        redo.clear();
        now = std::move(next);
    }
    // An effect dialog ended with anything but OK: the state saved when it opened is put
    // back and what it previewed is left to redo.
    void Dismissed(Known previewed) { redo.assign(1, std::move(previewed)); }
    void Undo() { Step(undo, redo); }
    void Redo() { Step(redo, undo); }

private:
    void Step(std::vector<Known>& from, std::vector<Known>& to) {
        if (!from.empty()) {
            to.push_back(std::move(now));
            now = std::move(from.back());
            from.pop_back();
        }
    }
};

using Random = std::function<int(int, int)>;

// The editor shows a picture of the size the model knows, and its pixels where it knows
// them.
void CheckShown(clsPaintCtrl& paint, const Known& known, const std::string& after) {
    ErrandOutcome expected;
    expected.size = known.size;
    expected.pixels = known.pixels;
    const QImage shown = paint.GetImage().ToImage();
    EXPECT_EQ(CheckErrandOutcome(expected, shown, shown), "")
        << "the editor's picture after " << after;
}

// The Tools bar enables Undo and Redo as the history allows them.
void CheckUndoRedo(Tools& tools, const History& history, const std::string& after) {
    bool enabled = false;
    bool checked = false;
    tools.OnUpdateToolButton(Tools::kUndo, &enabled, &checked);
    EXPECT_EQ(enabled, !history.undo.empty()) << "Undo enabled after " << after;
    tools.OnUpdateToolButton(Tools::kRedo, &enabled, &checked);
    EXPECT_EQ(enabled, !history.redo.empty()) << "Redo enabled after " << after;
}

QPoint HandleMiddle(QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    return slider.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
        .center();
}

// The slider's handle clicked, which leaves it where it was and gives it the keyboard;
// then the key pressed the times.
void KeysOnSlider(QSlider& slider, Qt::Key key, int times) {
    const int before = slider.value();
    QTest::mouseClick(&slider, Qt::LeftButton, {}, HandleMiddle(slider));
    EXPECT_EQ(slider.value(), before) << "a click on the slider's handle leaves it in place";
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&slider, key);
    }
}

// An effect dialog's slider moved by the steps (right for more); the value it then shows
// (-50 to 50 in steps of 5, or -5 to 5 for Smoothness).
void MoveEffectSlider(clsEffectSlider& slider, int steps) {
    KeysOnSlider(*slider.Slider(), steps < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(steps));
}

void EndDialog(QDialog* dialog, bool ok) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
}

void ClickBox(QCheckBox& box) {
    const bool was = box.isChecked();
    ClickMark(&box);
    EXPECT_NE(box.isChecked(), was) << "a click on " << box.text().toStdString() << " toggles it";
}

// The Rotation dialog's choice: a kind of its six, the degrees typed for the last.
// A whole number of quarter turns (or a flip) moves every pixel to its place; another
// angle gives a picture of the box about the turned one.
Known Rotated(const Known& known, int kind, int degrees) {
    switch (kind) {
    case clsRotationDlg::kInvert:
    case clsRotationDlg::kMirror: {
        const bool mirror = kind == clsRotationDlg::kMirror;
        return Applied(
            known, [mirror](const QImage& image) { return pictures::Flipped(image, mirror); },
            known.size);
    }
    default:
        break;
    }
    const int turn = kind == clsRotationDlg::kLeft         ? 90
                     : kind == clsRotationDlg::kRight      ? 270
                     : kind == clsRotationDlg::kUpsideDown ? 180
                                                           : degrees;
    if (turn % 90 == 0) {
        const int quarters = turn / 90;
        return Applied(
            known, [quarters](const QImage& image) { return pictures::Turned(image, quarters); },
            pictures::TurnedSize(known.size, quarters));
    }
    return SizeOnly(allowance::TurnedBox(known.size.width(), known.size.height(), turn));
}

// One effect button clicked, its dialog answered and ended with OK or Cancel; a line on it
// for the report.
std::string RunEffect(clsPaintBitmapEditDlg& editor, History& history, const Random& random,
                      const DialogAnswerer& withDialog) {
    std::ostringstream said;
    const int which = random(0, 3);
    // Ended with Cancel one time in four.
    const bool ok = random(0, 3) != 0;
    const auto click = [&editor](clsPaintBitmapEditDlg::EffectButton button) {
        return
            [&editor, button] { QTest::mouseClick(editor.EffectButtonAt(button), Qt::LeftButton); };
    };
    Known result = history.now;
    bool opened = false;
    switch (which) {
    case 0: {
        const int kind = random(0, 5);
        static const int kDegrees[] = {0, 90, 180, 270, 45, 30};
        const int degrees = kind == clsRotationDlg::kByDegree ? kDegrees[random(0, 5)] : 0;
        said << "Rotation, kind " << kind << " by " << degrees;
        opened = withDialog(
            [&](QDialog* dialog) {
                auto* rotation = qobject_cast<clsRotationDlg*>(dialog);
                ASSERT_NE(rotation, nullptr);
                QRadioButton* choice = rotation->KindButton(kind);
                ClickMark(choice);
                if (kind == clsRotationDlg::kByDegree) {
                    TypeNumberOver(rotation->DegreeBox()->Edit(), degrees);
                }
                EndDialog(dialog, ok);
            },
            click(clsPaintBitmapEditDlg::kRotationButton), clsRotationDlg::staticMetaObject);
        // The Rotation dialog previews on a copy of its own: Cancel leaves nothing to redo.
        if (ok) {
            history.Change(Rotated(history.now, kind, degrees));
        }
        said << (ok ? ", OK" : ", Cancel");
        EXPECT_TRUE(opened) << said.str() << " opens its dialog";
        return said.str();
    }
    case 1: {
        const int what = random(0, 2);
        const int brightness = what == 2 ? random(-4, 4) : 0;
        const int contrast = what == 2 ? random(-4, 4) : 0;
        said << "Color: " << (what == 0 ? "Negative" : what == 1 ? "Gray Scale" : "sliders");
        opened = withDialog(
            [&](QDialog* dialog) {
                auto* colour = qobject_cast<clsAdjustColorDlg*>(dialog);
                ASSERT_NE(colour, nullptr);
                if (what == 0) {
                    ClickPushButton(dialog, QStringLiteral("Negative"));
                } else if (what == 1) {
                    ClickPushButton(dialog, QStringLiteral("Gray Scale"));
                } else {
                    MoveEffectSlider(*colour->Brightness(), brightness);
                    MoveEffectSlider(*colour->Contrast(), contrast);
                }
                EndDialog(dialog, ok);
            },
            click(clsPaintBitmapEditDlg::kColorButton), clsAdjustColorDlg::staticMetaObject);
        if (what == 2) {
            // Each step of a slider is 5 of the values shown.
            said << " brightness " << brightness * 5 << " contrast " << contrast * 5;
            result = Applied(
                history.now,
                [&](const QImage& image) {
                    return pictures::BrightnessContrast(image, brightness * 5, contrast * 5);
                },
                history.now.size);
        } else {
            result = Applied(history.now, what == 0 ? pictures::Negative : pictures::GrayScale,
                             history.now.size);
        }
        break;
    }
    case 2: {
        const int steps = random(-5, 5);
        said << "Smoothness " << steps;
        opened = withDialog(
            [&](QDialog* dialog) {
                auto* smoothness = qobject_cast<clsSmoothnessDlg*>(dialog);
                ASSERT_NE(smoothness, nullptr);
                MoveEffectSlider(*smoothness->Smoothness(), steps);
                EndDialog(dialog, ok);
            },
            click(clsPaintBitmapEditDlg::kSmoothnessButton), clsSmoothnessDlg::staticMetaObject);
        // The middle leaves the picture as it is; the blur and the sharpening are the
        // image kit's filters, whose pixels the model does not compute.
        if (steps != 0) {
            result = SizeOnly(history.now.size);
        }
        break;
    }
    default: {
        const int hue = random(-4, 4);
        const int saturation = random(-4, 4);
        const bool back = random(0, 1) == 1;
        said << "Hue & Saturation " << hue << " " << saturation << (back ? " and back" : "");
        opened = withDialog(
            [&](QDialog* dialog) {
                auto* colour = qobject_cast<clsHueSaturationDlg*>(dialog);
                ASSERT_NE(colour, nullptr);
                MoveEffectSlider(*colour->Hue(), hue);
                MoveEffectSlider(*colour->Saturation(), saturation);
                if (back) {
                    MoveEffectSlider(*colour->Hue(), -hue);
                    MoveEffectSlider(*colour->Saturation(), -saturation);
                }
                EndDialog(dialog, ok);
            },
            click(clsPaintBitmapEditDlg::kHueSaturationButton),
            clsHueSaturationDlg::staticMetaObject);
        // Both back in the middle give back the picture as the dialog found it; else the
        // colours are tinted, which the model does not compute.
        if (!back && (hue != 0 || saturation != 0)) {
            result = SizeOnly(history.now.size);
        }
        break;
    }
    }
    // The editor saved the picture before the dialog: OK keeps what it previewed as a
    // step of its own, anything else puts the picture back and leaves that to redo.
    if (ok) {
        history.Change(std::move(result));
    } else {
        history.Dismissed(std::move(result));
    }
    said << (ok ? ", OK" : ", Cancel");
    EXPECT_TRUE(opened) << said.str() << " opens its dialog";
    return said.str();
}

// The zoom slider moved with its keys to a zoom other than 100 per cent at which the whole
// picture shows, a line width picked and a pen stroke drawn across the picture; where
// the stroke lands follows from the zoom the user chose.
std::string StrokeAtZoom(clsPaintBitmapEditDlg& editor, History& history, QPoint from, QPoint to,
                         const Random& random) {
    clsPaintCtrl& paint = editor.PaintCtrl();
    const QSize size = history.now.size;
    const QSize room = paint.viewport()->size();
    // 25 per cent a slider position, 100 at position 4.
    std::vector<int> positions;
    for (int position = 5; position <= 16; ++position) {
        if (size.width() * position * 25 <= (room.width() - 4) * 100 &&
            size.height() * position * 25 <= (room.height() - 4) * 100) {
            positions.push_back(position);
        }
    }
    const int position =
        positions.empty() ? 2 : positions[size_t(random(0, int(positions.size()) - 1))];
    const int percent = position * 25;
    const int widthIndex = random(0, 2);
    QSlider& slider = *editor.ZoomSlider();
    EXPECT_EQ(slider.value(), 4) << "the Image Editor opens at 100 per cent";
    // The slider's values grow downwards, to 1000 per cent at the bottom.
    KeysOnSlider(slider, position > 4 ? Qt::Key_Down : Qt::Key_Up, std::abs(position - 4));
    EXPECT_EQ(editor.ZoomText(), QString::number(percent) + QLatin1Char('%'));
    EXPECT_EQ(paint.GetZoomPercent(), percent) << "the slider's zoom";
    std::ostringstream said;
    said << "pen stroke " << kLineWidthsShown[size_t(widthIndex)] << " wide at " << percent
         << " per cent";
    const int w = size.width();
    const int h = size.height();
    if (w < 4 || h < 3) {
        return said.str() + " (too small a picture: none)";
    }
    PickInDropDown(*editor.ToolsBar().LineWidthDropDown(), widthIndex);
    ClickBar(editor.ToolsBar(), Tools::kPen);
    const int x1 = std::min(from.x(), w / 2);
    const int x2 = std::max(x1 + 1, std::min(to.x(), w - 2));
    const int row = std::min(from.y(), h - 1);
    // The picture's corner where the editor shows it, and the middle of a picture pixel
    // at the zoom: whole screen pixels, rounded down.
    const QPoint corner = Corner(paint, QPoint(0, 0));
    const auto at = [&](int x, int y) {
        return corner + QPoint((2 * x + 1) * percent / 200, (2 * y + 1) * percent / 200);
    };
    DragOnPicture(paint, at(x1, row), at(x2, row));
    const int width = kLineWidthsShown[size_t(widthIndex)];
    const int reach = allowance::StrokeReach(width);
    Known stroked = SizeOnly(size);
    if (history.now.pixels) {
        stroked.underStroke = history.now.pixels;
        stroked.stroke = ErrandOutcome::Stroke{(x1 + x2) / 2, row, width};
        stroked.strokeBox = QRect(QPoint(x1 - reach, row - reach), QPoint(x2 + reach, row + reach))
                                .intersected(QRect(QPoint(0, 0), size));
    }
    history.Change(std::move(stroked));
    said << " from (" << x1 << "," << row << ") to (" << x2 << "," << row << ")";
    return said.str();
}

// One or two effects, the Grid and Smooth boxes clicked or not, mostly a pen stroke at a
// zoom, then Undo or Undo and Redo as the session chose; then OK or Cancel.
ErrandOutcome RunEffects(clsPaintBitmapEditDlg& editor, bool cancel, const QImage& before,
                         QPoint from, QPoint to, int afterwards, const Random& random,
                         const DialogAnswerer& withDialog) {
    std::string said = "a picture of " + std::to_string(before.width()) + " x " +
                       std::to_string(before.height()) + "; ";
    Tools& tools = editor.ToolsBar();
    History history{KnownPixels(before), {}, {}};
    const int effects = random(1, 2);
    for (int i = 0; i < effects; ++i) {
        said += RunEffect(editor, history, random, withDialog) + "; ";
        CheckShown(editor.PaintCtrl(), history.now, said);
        CheckUndoRedo(tools, history, said);
    }
    // Grid and Smooth change only how the picture is shown.
    const int boxes = random(0, 3);
    if ((boxes & 1) != 0) {
        ClickBox(*editor.GridBox());
        said += "Grid; ";
    }
    if ((boxes & 2) != 0) {
        ClickBox(*editor.SmoothBox());
        said += "Smooth; ";
    }
    if (random(0, 2) != 0) {
        said += StrokeAtZoom(editor, history, from, to, random) + "; ";
        CheckUndoRedo(tools, history, said);
    }
    if (afterwards >= 1) {
        ClickBar(tools, Tools::kUndo);
        history.Undo();
        said += "Undo; ";
        if (afterwards == 2) {
            CheckUndoRedo(tools, history, said);
            ClickBar(tools, Tools::kRedo);
            history.Redo();
            said += "Redo; ";
        }
        CheckShown(editor.PaintCtrl(), history.now, said);
        CheckUndoRedo(tools, history, said);
    }
    ErrandOutcome outcome;
    outcome.steps = said;
    auto* buttons = editor.findChild<QDialogButtonBox*>();
    if (cancel) {
        // Cancel leaves the picture as it was.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        outcome.cancelled = true;
        outcome.pixels = Rgb(before);
        return outcome;
    }
    ClickOk(&editor);
    const Known& now = history.now;
    outcome.size = now.size;
    outcome.pixels = now.pixels;
    if (now.stroke) {
        outcome.base = now.underStroke;
        outcome.stroke = now.stroke;
        outcome.within = now.strokeBox;
    }
    return outcome;
}

} // namespace

const char* ErrandName(EditorErrand errand) {
    static const char* const kNames[kEditorErrandCount] = {
        "Resize/Crop to a size",
        "Resize/Crop to the selection",
        "Cut and Paste",
        "Copy and Paste",
        "Select Color and fill",
        "Color and fill",
        "Line Width and pen",
        "Eraser Width and eraser",
        "Line/Arrow style and line",
        "Add Text",
        "Effects, then OK",
        "Effects, then Cancel",
        "Resize/Crop keeping the aspect ratio",
    };
    return kNames[int(errand)];
}

ErrandOutcome RunEditorErrand(QDialog* dialog, EditorErrand errand, const QImage& before,
                              QPoint from, QPoint to, int afterwards,
                              std::optional<QRgb> transparent,
                              const std::function<int(int, int)>& random,
                              const DialogAnswerer& withDialog) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    if (editor == nullptr) {
        ADD_FAILURE() << "the Image Editor is open";
        return {};
    }
    // The user drags and clicks inside the picture, whatever its size.
    const int w = before.width();
    const int h = before.height();
    const QPoint start(std::min(from.x(), w / 2), std::min(from.y(), h / 2));
    const QPoint end(std::max(start.x() + 1, std::min(to.x(), w - 1)),
                     std::max(start.y() + 1, std::min(to.y(), h - 1)));
    if (errand == EditorErrand::Effects || errand == EditorErrand::EffectsThenCancel) {
        return RunEffects(*editor, errand == EditorErrand::EffectsThenCancel, before, start, end,
                          afterwards, random, withDialog);
    }
    Done done = Run(*editor, errand, before, start, end, transparent, random, withDialog);
    if (afterwards >= 1) {
        ClickBar(editor->ToolsBar(), Tools::kUndo);
        if (afterwards == 1) {
            // Undo gives back the pixels as they were before the errand's last change.
            const bool copied = done.outcome.copiedPicture;
            const QSize copiedSize = done.outcome.copiedSize;
            done.outcome = ErrandOutcome{};
            done.outcome.pixels = done.beforeLast;
            done.outcome.copiedPicture = copied;
            done.outcome.copiedSize = copiedSize;
        } else {
            ClickBar(editor->ToolsBar(), Tools::kRedo);
        }
    }
    ClickOk(dialog);
    return done.outcome;
}

std::string CheckErrandOutcome(const ErrandOutcome& outcome, const QImage& before,
                               const QImage& after) {
    std::ostringstream problems;
    const QImage shown = Rgb(after);
    if (outcome.cancelled && shown != Rgb(before)) {
        problems << "Cancel changed the picture; ";
    }
    if (outcome.size && shown.size() != *outcome.size) {
        problems << "the picture is " << shown.width() << " x " << shown.height() << ", not "
                 << outcome.size->width() << " x " << outcome.size->height() << "; ";
    }
    if (outcome.pixels) {
        const QImage& expected = *outcome.pixels;
        if (expected.size() != shown.size()) {
            problems << "the picture is " << shown.width() << " x " << shown.height() << ", not "
                     << expected.width() << " x " << expected.height() << "; ";
        } else {
            for (int y = 0; y < expected.height() && problems.tellp() == 0; ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    if ((shown.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) {
                        problems << "pixel (" << x << "," << y << ") is " << std::hex
                                 << (shown.pixel(x, y) & 0xFFFFFF) << ", not "
                                 << (expected.pixel(x, y) & 0xFFFFFF) << std::dec << "; ";
                        break;
                    }
                }
            }
        }
    }
    if (outcome.pixel) {
        const auto& [at, colour] = *outcome.pixel;
        if (!shown.rect().contains(at) || (shown.pixel(at) & 0xFFFFFF) != (colour & 0xFFFFFF)) {
            problems << "the pixel filled at (" << at.x() << "," << at.y()
                     << ") does not show the colour " << std::hex << (colour & 0xFFFFFF) << std::dec
                     << "; ";
        }
    }
    const QImage old = Rgb(outcome.base.value_or(before));
    if (outcome.within && old.size() == shown.size()) {
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != old.pixel(x, y) && !outcome.within->contains(x, y)) {
                    problems << "pixel (" << x << "," << y << ") changed outside the box; ";
                    y = shown.height();
                    break;
                }
            }
        }
    }
    if (outcome.changedWithin && old.size() == shown.size() &&
        Rgb(after).copy(*outcome.within) == old.copy(*outcome.within)) {
        problems << "no pixel changed inside the box; ";
    }
    if (outcome.stroke && old.size() == shown.size()) {
        const auto [x, row, width] = *outcome.stroke;
        // The rows of the column the stroke changed; the stroke's edges are smoothed.
        int first = -1;
        int last = -1;
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixel(x, y) != old.pixel(x, y)) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        // A stroke over pixels of its own colour changes fewer rows.
        const QRgb colour = shown.pixel(x, row);
        bool ownColour = false;
        for (int y = std::max(0, row - width); y <= std::min(shown.height() - 1, row + width);
             ++y) {
            ownColour = ownColour || old.pixel(x, y) == colour;
        }
        const int reach = allowance::StrokeReach(width);
        const int rows = first < 0 ? 0 : last - first + 1;
        const int visible =
            std::min(shown.height() - 1, row + reach) - std::max(0, row - reach) + 1;
        if (first >= 0 && (first < row - reach || last > row + reach)) {
            problems << "a stroke " << width << " wide changed rows " << first << " to " << last
                     << " around row " << row << "; ";
        } else if (!ownColour && rows < std::min(allowance::StrokeLeastRows(width), visible)) {
            problems << "a stroke " << width << " wide changed " << rows << " rows; ";
        }
    }
    return problems.str();
}
