// The program's dialogs, menus and printouts as a user meets them on the main window: the
// print set-up kept for the Print command, the frame line of a printout, the right-button
// frame menus, what a closed animation leaves behind, the HTML page of a file with an odd
// name, the browser preview without a browser, a transition into a full frame list, the New
// Image sizes, a damaged settings store and the Property Sheet's long names.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/NewImageDlg.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/FrameworkGlobals.h"
#include "layout/PropertySheetWindow.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"
#include "platform/UrlOpener.h"
#include "propsheet/PropItemDelegate.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <functional>

namespace {

using Outcome = platform::PictureChoice::Outcome;

// The texts of a popup menu's items, submenus included.
QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
        if (action->menu()) {
            texts << MenuTexts(action->menu());
        }
    }
    return texts;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DialogsE2eTest : public E2eTest {
protected:
    // The popup menu the right button opens on the widget at the point; closed again.
    QStringList RightButtonMenu(QWidget* widget, QPoint at) {
        QTest::qWait(2 * platform::CommandRouter::kUpdateIntervalMs);
        QTest::mousePress(widget, Qt::RightButton, {}, at);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return {};
        }
        const QStringList texts = MenuTexts(menu);
        menu->close();
        QApplication::processEvents();
        return texts;
    }
    // Runs the user's action from a running event loop, as the program runs its commands:
    // windows closed by it then go only once that loop is back.
    static void FromEventLoop(const std::function<void()>& action) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            action();
            loop.quit();
        });
        loop.exec();
    }
    PropertySheetWindow* Sheet() const {
        PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
        return bar ? bar->GetSheet() : nullptr;
    }
};

TEST_F(DialogsE2eTest, PrintSetupWithoutAnAnimationIsKeptForThePrintCommand) {
    Start();
    ChooseMenuItem('f', QStringLiteral("c")); // Close
    ASSERT_EQ(Document(), nullptr);
    // File > Print Setup...: landscape chosen.
    bool asked = false;
    AnswerDialog([&asked](QDialog* dialog) {
        asked = true;
        EXPECT_NE(qobject_cast<QPageSetupDialog*>(dialog), nullptr);
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Landscape")) {
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            }
        }
        dialog->accept();
    });
    ChooseMenuItem('f', QStringLiteral("r"));
    ASSERT_TRUE(asked) << "Print Setup opens its dialog";
    EXPECT_EQ(app->Printer().pageLayout().orientation(), QPageLayout::Landscape);

    // A new animation prints on that printer: the Print dialog shows it set up.
    NewAnimation();
    ASSERT_NE(Document(), nullptr);
    asked = false;
    AnswerDialog([&asked](QDialog* dialog) {
        asked = true;
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        dialog->reject();
    });
    ChooseMenuItem('f', QStringLiteral("p"));
    EXPECT_TRUE(asked);
}

TEST_F(DialogsE2eTest, APrintoutHasTheFrameLineRoundTheFrame) {
    // The rectangle below has no border (new shapes come with one 3 pixels wide): a border
    // on the frame's edges would reach over the line round the frame.
    Store("ObjPenWidth", 0);
    Start();
    // A frame filled by a rectangle, printed on paper of twice the screen's resolution:
    // each frame pixel covers two by two of the paper's.
    ChooseTool(kToolRectangle);
    Drag({ClientOf({0, 0}), ClientOf({160, 120}), ClientOf({320, 240})});
    QImage paper(2 * 326, 2 * 246, QImage::Format_RGB32);
    const double dotsPerMeter = 2 * View()->logicalDpiX() / 0.0254;
    paper.setDotsPerMeterX(qRound(dotsPerMeter));
    paper.setDotsPerMeterY(qRound(dotsPerMeter));
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        View()->PaintPrintout(painter, paper.rect());
    }
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = paper.pixel(320, 240);
    ASSERT_NE(fill, black);
    // The line lies one frame pixel outside the frame on each side; the shadow beyond the
    // right and bottom ones.
    EXPECT_EQ(paper.pixel(0, 240), black) << "left";
    EXPECT_EQ(paper.pixel(320, 0), black) << "top";
    EXPECT_EQ(paper.pixel(2 * 321, 240), black) << "right";
    EXPECT_EQ(paper.pixel(320, 2 * 241), black) << "bottom";
    EXPECT_EQ(paper.pixel(2 * 324, 240), clsPageView::kShadowGrey);
    EXPECT_EQ(paper.pixel(11, 11), fill) << "the frame inside the line";
}

TEST_F(DialogsE2eTest, TheRightButtonFrameMenusOfferDuplicateFrame) {
    Start();
    ShowFrameListAndPropertySheet();
    const QStringList view = RightButtonMenu(Viewport(), ClientOf({200, 200}));
    EXPECT_TRUE(view.contains(QStringLiteral("D&uplicate Frame"))) << view.join('|').toStdString();
    const platform::Rect& cell = Navigator()->Cells().at(0);
    const QStringList list =
        RightButtonMenu(Navigator()->viewport(), QPoint(cell.left + 30, cell.top + 30));
    EXPECT_TRUE(list.contains(QStringLiteral("D&uplicate Frame"))) << list.join('|').toStdString();
}

TEST_F(DialogsE2eTest, AClosedAnimationLeavesNoRowsOrThumbnailsWhileNewAsks) {
    testsupport::ScriptedPrompts prompts;
    Start();
    ShowFrameListAndPropertySheet();
    Key(Qt::Key_Insert, Qt::ControlModifier); // Add New Frame
    ASSERT_EQ(Navigator()->Cells().size(), 2u);
    ASSERT_NE(Sheet(), nullptr);
    ASSERT_FALSE(Sheet()->IsEmpty());

    // File > New with the Animation Properties dialog: the changed animation is not saved;
    // while the dialog asks, the old animation shows nowhere.
    app->Options().SkipStartDlg = 1;
    prompts.ExpectMessageBox(platform::IDNO);
    bool asked = false;
    AnswerDialog([this, &asked](QDialog* dialog) {
        asked = true;
        QApplication::processEvents();
        EXPECT_TRUE(Navigator()->Cells().empty());
        EXPECT_TRUE(Sheet()->IsEmpty());
        ClickButton(dialog, QStringLiteral("&OK"));
    });
    FromEventLoop([this] { ChooseMenuItem('f', QStringLiteral("n")); });
    ASSERT_TRUE(asked);
    ASSERT_NE(Document(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Navigator()->Cells().size(), 1u) << "the new animation's frame";
    EXPECT_FALSE(Sheet()->IsEmpty()) << "the new animation's frame";
    EXPECT_TRUE(prompts.AllAnswered());
}

// The program paints itself as soon as it opens a file, before it reads it: a dialog closed
// just before leaves no trace on the screen while the file is read.
TEST_F(DialogsE2eTest, OpeningAFilePaintsTheWindowsBeforeReadingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.qlr"));
    testsupport::ScriptedPrompts prompts;
    Start();
    prompts.ExpectPath(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path));

    // The menu bar is painted once the file has been chosen, before the animation that is
    // open makes way for the one read.
    struct PaintProbe : QObject {
        clsMainFrame* main = nullptr;
        clsOrvex* before = nullptr;
        int paintedBeforeReading = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && main->ActiveDocument() == before) {
                ++paintedBeforeReading;
            }
            return false;
        }
    } probe;
    probe.main = Main();
    probe.before = Document();
    QWidget* menuBar = Main()->menuBar();
    QApplication::processEvents();
    prompts.ExpectPath(path);
    // The file dialog answers as the File menu's item is chosen.
    QMenu* file = nullptr;
    for (QAction* popup : menuBar->actions()) {
        if (popup->text() == QStringLiteral("&File")) {
            file = popup->menu();
        }
    }
    ASSERT_NE(file, nullptr);
    file->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    menuBar->installEventFilter(&probe);
    QTest::keyClick(QApplication::activePopupWidget(), 'o');
    QApplication::processEvents();
    menuBar->removeEventFilter(&probe);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), path);
    EXPECT_GT(probe.paintedBeforeReading, 0);
}

TEST_F(DialogsE2eTest, TheHtmlPageNamesAGifWithAnOddNameByItsAddress) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    testsupport::ScriptedPrompts prompts;
    Start();
    // Names with the characters that end an address's path, start an escape, end a scheme
    // ("clip:2" reads as the scheme "clip"), or that a browser drops.
    const QString names[] = {QStringLiteral("take#2 caf\u00e9 50%25?"),
                             QStringLiteral("clip:2"),
                             QStringLiteral("a:b"),
                             QStringLiteral("50%3A x:"),
                             QStringLiteral(" lead"),
                             QStringLiteral("tab\there")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name + QStringLiteral(".qlr"));
        prompts.ExpectPath(path);
        ChooseMenuItemWithArrows('f', QStringLiteral("Save as Quillaret"));
        ASSERT_EQ(Document()->GetPathName(), path);
        prompts.ExpectPath(page);
        ChooseMenuItem('f', QStringLiteral("h")); // Export to HTML File...
        const QByteArray html = ReadFile(page);
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">\r\n"));
        const qsizetype start = html.indexOf("<img src=\"") + 10;
        const QString address =
            QString::fromUtf8(html.mid(start, html.indexOf('"', start) - start));
        if (name == names[0]) {
            EXPECT_EQ(address, QStringLiteral("take%232 caf\u00e9 50%2525%3F.gif"));
        }
        // The browser finds the GIF of the export beside the page.
        const QUrl resolved = QUrl::fromLocalFile(page).resolved(QUrl(address));
        EXPECT_EQ(resolved.toLocalFile(), dir.filePath(name + QStringLiteral(".gif")))
            << address.toStdString();
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(DialogsE2eTest, APreviewPageNoBrowserShowsIsNamedInAMessage) {
    testsupport::ScriptedPrompts prompts;
    Start();
    std::vector<QUrl> offered;
    const platform::UrlOpener previous = platform::SetUrlOpener([&offered](const QUrl& url) {
        offered.push_back(url);
        return false; // no browser
    });
    prompts.ExpectMessageBox(platform::IDOK);
    ChooseMenuItem('g', QStringLiteral("w")); // Go > Preview in Web Browser
    platform::SetUrlOpener(previous);
    ASSERT_EQ(offered.size(), 1u);
    const QString page = offered[0].toLocalFile();
    EXPECT_TRUE(QFile::exists(page));
    ASSERT_TRUE(prompts.AllAnswered());
    ASSERT_FALSE(prompts.Prompts().empty());
    EXPECT_TRUE(prompts.Prompts().back().text.contains(page))
        << prompts.Prompts().back().text.toStdString();
}

TEST_F(DialogsE2eTest, ATransitionIntoAFullFrameListRefusesEveryStep) {
    testsupport::ScriptedPrompts prompts;
    Start();
    app->Options().PageEffect = -1;
    app->Options().PageSpeed = 0;
    while (Document()->GetFrameCount() < clsOrvex::kMaxFrames) {
        Document()->AddFrame(false, false);
    }
    Document()->SetCurrentFrame(clsOrvex::kMaxFrames - 1);
    // "Fade - Dissolve" at half a second: ten pictures, each refused with the message.
    constexpr int kPictures = 10;
    for (int i = 0; i < kPictures; ++i) {
        prompts.ExpectMessageBox(platform::IDOK);
    }
    AnswerDialog([](QDialog* dialog) {
        auto* effects = dialog->findChild<QComboBox*>(QStringLiteral("effectList"));
        ASSERT_NE(effects, nullptr);
        effects->setFocus();
        QTest::keyClick(effects, Qt::Key_F);
        EXPECT_EQ(effects->currentText(), QStringLiteral("Fade - Dissolve"));
        ClickButton(dialog, QStringLiteral("&Insert"));
    });
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("i"));
    EXPECT_EQ(Document()->GetFrameCount(), clsOrvex::kMaxFrames);
    EXPECT_TRUE(prompts.AllAnswered());
    ASSERT_EQ(prompts.Prompts().size(), size_t(kPictures));
    for (const testsupport::RecordedPrompt& prompt : prompts.Prompts()) {
        EXPECT_EQ(prompt.text, QStringLiteral("The maximum frame number is 1000."));
    }
}

TEST_F(DialogsE2eTest, TheNewImageSizesStayInRangeAsTheyAreTyped) {
    testsupport::ScriptedPrompts prompts;
    Start();
    app->Options().NewImageSizeX = 170;
    app->Options().NewImageSizeY = 20;
    // The Image tool on the frame, "New Image" in the picture dialog: 1700 typed as the
    // width and 0 as the height.
    prompts.ExpectPicture({Outcome::NewImage, {}});
    AnswerDialog([this](QDialog* dialog) {
        auto* sizes = qobject_cast<clsNewImageDlg*>(dialog);
        ASSERT_NE(sizes, nullptr);
        QLineEdit* width = sizes->WidthEdit()->Edit();
        QLineEdit* height = sizes->HeightEdit()->Edit();
        EXPECT_EQ(width->text(), QStringLiteral("170"));
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("1700"));
        QTest::keyClick(width, Qt::Key_Tab);
        EXPECT_EQ(width->text(), QStringLiteral("1600"));
        height->setFocus();
        height->selectAll();
        QTest::keyClick(height, Qt::Key_0);
        EXPECT_EQ(height->text(), QStringLiteral("1")) << "at once";
        // The Image Editor follows with the new picture; its OK keeps it.
        AnswerDialog([](QDialog* editor) {
            EXPECT_NE(dynamic_cast<clsPaintBitmapEditDlg*>(editor), nullptr);
            editor->accept();
        });
        ClickButton(dialog, QStringLiteral("&OK"));
    });
    InsertWithImageTool();
    EXPECT_EQ(app->Options().NewImageSizeX, 1600);
    EXPECT_EQ(app->Options().NewImageSizeY, 1);
    clsOwnedObjArray& objects = Document()->GetCurrentFrame()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 1);
    auto* image = dynamic_cast<clsBitmapObj*>(objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture().GetWidth(), 1600);
    EXPECT_EQ(image->Picture().GetHeight(), 1);
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(DialogsE2eTest, ADamagedSettingsStoreIsCorrectedOnceWhenRead) {
    Store("ObjPenWidth", 500);
    Store("ObjBrushWidth", 0);
    Start();
    EXPECT_EQ(app->Options().ObjPenWidth, 100);
    EXPECT_EQ(app->Options().ObjBrushWidth, 1);
    // Tools > Options, OK at once: a page never shown gives back what it was made with.
    AnswerDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("&OK")); });
    ChooseMenuItem('t', QStringLiteral("p"));
    EXPECT_EQ(app->Options().ObjPenWidth, 100);
    EXPECT_EQ(app->Options().ObjBrushWidth, 1);
    Quit();
    EXPECT_EQ(Stored("ObjPenWidth").value_or(0).toInt(), 100);
    EXPECT_EQ(Stored("ObjBrushWidth").value_or(0).toInt(), 1);
}

TEST_F(DialogsE2eTest, APropertyNameTooLongForItsColumnShowsWholeAsTheToolTip) {
    Start();
    ShowFrameListAndPropertySheet();
    auto* sheet = dynamic_cast<clsPropSheetWnd*>(Sheet());
    ASSERT_NE(sheet, nullptr);
    clsPropListBox* list = sheet->ListBox();
    const QAbstractItemModel* model = list->model();
    // The frame's rows: at least one name is wider than the column.
    int row = 0;
    const QFontMetrics metrics(list->font());
    while (row < model->rowCount() &&
           metrics.horizontalAdvance(model->index(row, 0).data().toString()) + 4 <=
               list->NameColumnWidth()) {
        ++row;
    }
    ASSERT_LT(row, model->rowCount()) << "every name fits";
    const QString name = model->index(row, 0).data().toString();
    const QString shown = clsPropItemDelegate::ShownName(metrics, name, list->NameColumnWidth());
    EXPECT_NE(shown, name);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    const QRect cell = list->visualRect(model->index(row, 0));
    QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

} // namespace
