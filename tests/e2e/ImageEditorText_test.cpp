// Typing with the Image Editor's Add Text tool: once a box is drawn on the picture, each key
// the user types goes into the Text Editor's box once, whichever window has the keyboard (the
// Image Editor, whose picture passes the keys on, or the Text Editor window itself), and a
// key the box has no use for goes no further. After OK the picture shows the words.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/BitmapObj.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kPaper = qRgb(255, 255, 255);

clsPaintTextFmtBar* ShownTextEditor() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* bar = qobject_cast<clsPaintTextFmtBar*>(window); bar && bar->isVisible()) {
            return bar;
        }
    }
    return nullptr;
}

// Counts the key presses that reach the widgets it watches.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++presses;
        }
        return false;
    }
};

TEST_F(E2eTest, EachKeyTypedWithTheTextToolGoesIntoTheTextOnce) {
    QTemporaryDir folder;
    const QString path = testsupport::WriteOneColourPng(folder.filePath(QStringLiteral("Card.png")),
                                                        160, 90, kPaper);
    testsupport::ScriptedPrompts prompts;
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    prompts.ExpectPath(path);
    InsertWithImageTool();
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf({60, 40}));
    ASSERT_NE(View()->GetFocusedObject(), nullptr);

    const QRect box(10, 10, 140, 40); // picture pixels
    QString typed;
    QImage inEditor;
    const auto typeAndAccept = [&](QDialog* dialog) {
        auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
        ASSERT_NE(editor, nullptr);
        clsPaintToolsBar& tools = editor->ToolsBar();
        QTest::mouseClick(
            tools.Strip(), Qt::LeftButton, {},
            tools.GetItemRect(tools.CommandToIndex(int(clsPaintToolsBar::kAddText))).center());
        clsPaintCtrl& paint = editor->PaintCtrl();
        const auto client = [&paint](QPoint p) {
            return paint.ImageToClient(platform::Point(p.x(), p.y())).ToQPoint();
        };
        QWidget* picture = paint.viewport();
        QTest::mousePress(picture, Qt::LeftButton, {}, client(box.topLeft()));
        QTest::mouseMove(picture, client(box.center()));
        QTest::mouseMove(picture, client(box.bottomRight()));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, client(box.bottomRight()));
        clsPaintTextFmtBar* textEditor = ShownTextEditor();
        ASSERT_NE(textEditor, nullptr) << "the box drawn shows the Text Editor";
        QWidget* keyboard = editor->focusWidget();
        ASSERT_TRUE(keyboard == &paint || (keyboard != nullptr && paint.isAncestorOf(keyboard)))
            << "the picture has the Image Editor's keyboard";

        KeyCounter reaching;
        for (int alignment = 0; alignment < 3; ++alignment) {
            textEditor->Box(alignment)->installEventFilter(&reaching);
        }
        // Where the keys go, the keys, how many of them reach the box and the text it holds
        // afterwards. The Text Editor window passes a key to the widget that has its
        // keyboard: its Bold button first, the box once a key has been typed.
        const auto textWindow = [textEditor] { return textEditor->focusWidget(); };
        const auto imageEditor = [keyboard] { return keyboard; };
        textEditor->Button(clsPaintTextFmtBar::kBold)->setFocus();
        const struct {
            const char* where;
            std::function<QWidget*()> target;
            std::function<void(QWidget*)> type;
            int keys;
            QString text;
        } cases[] = {
            {"the Image Editor", imageEditor,
             [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("Hx")); }, 2, "Hx"},
            {"the Image Editor, Backspace", imageEditor,
             [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, 1, "H"},
            {"the Text Editor window's Bold button", textWindow,
             [](QWidget* w) { QTest::keyClick(w, 'i'); }, 1, "Hi"},
            {"the Text Editor window", textWindow,
             [](QWidget* w) { QTest::keyClicks(w, QStringLiteral(" there")); }, 6, "Hi there"},
            // F2 means nothing to the box: it leaves the key, which goes no further.
            {"the Image Editor, a key without text", imageEditor,
             [](QWidget* w) { QTest::keyClick(w, Qt::Key_F2); }, 1, "Hi there"},
            {"the Text Editor window, a key without text", textWindow,
             [](QWidget* w) { QTest::keyClick(w, Qt::Key_F2); }, 1, "Hi there"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.where);
            reaching.presses = 0;
            c.type(c.target());
            EXPECT_EQ(textEditor->VisibleBox()->toPlainText(), c.text);
            EXPECT_EQ(reaching.presses, c.keys) << "each key reaches the box once";
        }
        for (int alignment = 0; alignment < 3; ++alignment) {
            textEditor->Box(alignment)->removeEventFilter(&reaching);
        }
        typed = textEditor->VisibleBox()->toPlainText();
        inEditor = paint.GetImage().ToImage().convertToFormat(QImage::Format_RGB32);
        auto* buttons = editor->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    AnswerDialog([&](QDialog* dialog) {
        typeAndAccept(dialog);
        if (dialog->isVisible()) {
            dialog->reject(); // a failure above left it open
        }
    });
    ChooseMenuItem('o', QStringLiteral("i")); // Edit Image
    ASSERT_EQ(typed, QStringLiteral("Hi there"));

    // The words are in the picture, inside the box and nowhere else.
    auto* image = dynamic_cast<clsBitmapObj*>(Document()->GetCurrentPage()->GetObjects()[0]);
    ASSERT_NE(image, nullptr);
    QSize size;
    const QImage after = image->Picture().SelectIntoDC(&size).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), QSize(160, 90));
    EXPECT_EQ(after, inEditor);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != kPaper) {
                ++(box.contains(x, y) ? inside : outside);
            }
        }
    }
    EXPECT_GT(inside, 20) << "the words show";
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
