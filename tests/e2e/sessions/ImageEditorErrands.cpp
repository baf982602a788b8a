#include "ImageEditorErrands.h"

#include "ModelAllowances.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/CoolCombo.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "paint/ResizeImageDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/Color.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <array>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Tools = clsPaintToolsBar;

// The widths the drop-downs show, in their order.
constexpr std::array<int, 10> kLineWidthsShown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, 4> kEraserWidthsShown{4, 6, 8, 10};
// The fixed-size boxes of the Resize Image dialog ("Width:" and "Height:").
constexpr int kFixedWidthBox = 28058;
constexpr int kFixedHeightBox = 28059;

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
QImage WithPut(const QImage& image, const QImage& put, QPoint at) {
    QImage result = Rgb(image);
    QPainter painter(&result);
    painter.drawImage(at, Rgb(put));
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
            // On its round mark: the button may be wider than its words.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            return;
        }
    }
    ADD_FAILURE() << "the dialog shows the choice " << text.toStdString();
}

void TypeIntoBox(QDialog* dialog, int id, int value) {
    auto* box = qobject_cast<clsSpinNumberEdit*>(FindControlById(dialog, id));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->Edit(), Qt::LeftButton);
    QTest::keyClick(box->Edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box->Edit(), QString::number(value));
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
         QPoint to, const std::function<int(int, int)>& random, const DialogAnswerer& withDialog) {
    Tools& tools = editor.ToolsBar();
    clsPaintCtrl& paint = editor.PaintCtrl();
    const int w = before.width();
    const int h = before.height();
    Done done{{}, Rgb(before)};
    ErrandOutcome& outcome = done.outcome;
    // A cut area becomes white (no transparent colour is set in the sessions).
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
            auto* zoom = dialog->findChild<QCheckBox*>();
            ASSERT_NE(zoom, nullptr);
            if (zoom->isChecked() != zoomed) {
                QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(6, zoom->height() / 2));
            }
        });
        outcome.size = size;
        if (!zoomed) {
            // Unzoomed, the picture keeps its pixels from the top left corner on a white
            // background.
            QImage background(size, QImage::Format_RGB32);
            background.fill(white);
            outcome.pixels = WithPut(background, before, QPoint(0, 0));
        }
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
        if (cut) {
            done.beforeLast = WithFilled(before, Dragged(from, to), white);
        }
        // A new selection starts as the whole picture: the copy lands at its corner.
        ClickBar(tools, Tools::kAreaSelection);
        ClickBar(tools, Tools::kPaste);
        outcome.pixels = WithPut(done.beforeLast, copied, QPoint(0, 0));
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
        // The text the keys make, worked out as they are typed.
        QString text;
        if (typing != nullptr) {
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
        }
        outcome.within = Dragged(from, end);
        if (text.trimmed().isEmpty()) {
            // No words: the picture is as it was.
            outcome.pixels = Rgb(before);
            break;
        }
        // Whether the box holds a line of the text's first letter, when the text starts with
        // one: a smaller box may clip the words away, and words further on may lie beyond it.
        const QFontMetrics metrics(typing->VisibleBox()->currentFont());
        const QRect box = Dragged(from, end);
        const bool roomForALetter =
            text[0].isLetter() &&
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
    }
    return done;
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
    };
    return kNames[int(errand)];
}

ErrandOutcome RunEditorErrand(QDialog* dialog, EditorErrand errand, const QImage& before,
                              QPoint from, QPoint to, int afterwards,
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
    Done done = Run(*editor, errand, before, start, end, random, withDialog);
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
    const QImage old = Rgb(before);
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
