// Long work on a picture shows its progress in the main window's status bar, as the GIF
// import and export do, and the progress advances as the work goes on: reading a
// progressive JPEG placed with the Image tool, and an effect of the Image Editor. A clock
// that runs fast lets the work pass its first second at once; work that ends within a
// second shows nothing.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "controls/HoverButton.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "platform/Clock.h"
#include "support/JpegWriter.h"
#include "support/Pictures.h"
#include "support/RealContent.h"
#include "support/ScriptedPrompts.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

void ClickOk(QDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The progress bars the status bar shows, the positions each shows and the status text
// beside them.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(QStatusBar* bar) : m_bar(bar) { bar->installEventFilter(this); }
    ~ProgressWatch() override { m_bar->removeEventFilter(this); }

    int shown = 0;
    std::vector<int> positions;
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_bar && event->type() == QEvent::ChildPolished) {
            if (auto* progress =
                    qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child())) {
                ++shown;
                QObject::connect(progress, &QProgressBar::valueChanged, this, [this](int value) {
                    positions.push_back(value);
                    texts << m_bar->currentMessage();
                });
            }
        }
        return false;
    }

private:
    QStatusBar* m_bar;
};

class LongWorkProgressTest : public E2eTest {
protected:
    // Each reading of the clock finds it a quarter of a second later.
    void RunTheClockFast() {
        m_clock = platform::SetMillisecondClock([] {
            static uint32_t now = 0;
            return now += 250;
        });
    }
    void TearDown() override {
        platform::SetMillisecondClock(m_clock);
        E2eTest::TearDown();
    }

    static void ExpectAdvancingProgress(const ProgressWatch& watch, const QString& text) {
        EXPECT_EQ(watch.shown, 1) << "one progress shown";
        ASSERT_GE(watch.positions.size(), 3u) << "the progress shows the work's steps";
        EXPECT_TRUE(std::is_sorted(watch.positions.begin(), watch.positions.end()));
        EXPECT_LT(watch.positions.front(), 90);
        EXPECT_EQ(watch.positions.back(), 100);
        EXPECT_GE(std::set<int>(watch.positions.begin(), watch.positions.end()).size(), 3u)
            << "the progress advances";
        EXPECT_EQ(watch.texts.front(), text);
    }

    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;

private:
    std::function<uint32_t()> m_clock;
};

TEST_F(LongWorkProgressTest, ReadingALargeProgressiveJpegShowsAdvancingProgress) {
    const QString path = dir.filePath(QStringLiteral("Photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testsupport::WriteJpeg(realcontent::Photo(1600, 1200), false, true));
    file.close();
    Start();
    ChooseMenuItem('v', QStringLiteral("o")); // Zoom Out

    RunTheClockFast();
    ProgressWatch watch(Main()->statusBar());
    prompts.ExpectPath(path);
    InsertWithImageTool();
    ASSERT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), 1);
    ExpectAdvancingProgress(watch, QStringLiteral("Reading the picture ...  "));
    EXPECT_FALSE(Main()->IsProgressShown()) << "the progress ends with the work";
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(LongWorkProgressTest, AnEffectOfTheImageEditorShowsAdvancingProgress) {
    const QString path = testsupport::WriteOneColourPng(dir.filePath(QStringLiteral("Wall.png")),
                                                        600, 400, qRgb(100, 150, 250));
    Start();
    prompts.ExpectPath(path);
    InsertWithImageTool();
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf({100, 100}));
    ASSERT_NE(View()->GetFocusedObject(), nullptr);

    RunTheClockFast();
    ProgressWatch watch(Main()->statusBar());
    bool smoothed = false;
    AnswerDialog([&](QDialog* dialog) {
        auto* smoothness = [dialog]() -> clsHoverButton* {
            for (clsHoverButton* button : dialog->findChildren<clsHoverButton*>()) {
                if (button->text() == QStringLiteral("Smoothness")) {
                    return button;
                }
            }
            return nullptr;
        }();
        if (smoothness != nullptr) {
            // The Smoothness dialog: one step toward smooth with the keyboard, then OK.
            smoothed = WithDialog(
                [](QDialog* effect) {
                    auto* slider = effect->findChild<QSlider*>();
                    ASSERT_NE(slider, nullptr);
                    slider->setFocus();
                    QTest::keyClick(slider, Qt::Key_Left);
                    ClickOk(effect);
                },
                [smoothness] { QTest::mouseClick(smoothness, Qt::LeftButton); });
        }
        ClickOk(dialog);
    });
    ChooseMenuItem('o', QStringLiteral("i")); // Edit Image
    ASSERT_TRUE(smoothed) << "the Smoothness button opens its dialog";
    ExpectAdvancingProgress(watch, QStringLiteral("Processing the image ...  "));
    EXPECT_FALSE(Main()->IsProgressShown());
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
