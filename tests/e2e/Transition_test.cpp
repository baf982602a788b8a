// A frame transition inserted through the Frame menu and its dialog, as a user does it,
// and the animation exported to GIF afterwards.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "support/ScriptedPrompts.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using platform::Point;

namespace {

constexpr int kSteps = 10;     // "Wipe Left" at the middle speed
constexpr int kStepWidth = 32; // 320 columns in ten steps

// The pictures of a GIF file with their display times.
struct GifFrames {
    std::vector<QImage> pictures;
    std::vector<int> delays;
};

GifFrames ReadGif(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    platform::imagekit::ImageBudget budget;
    platform::imagekit::GifDecoder decoder(file.readAll(), budget);
    GifFrames frames;
    while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
        frames.pictures.push_back(image->picture.convertToFormat(QImage::Format_RGB32));
        frames.delays.push_back(image->state.delay);
    }
    return frames;
}

class TransitionE2eTest : public E2eTest {
protected:
    int DisplayTime(int index) const {
        return Document()->GetFrame(index)->GetRootObject()->m_displayTime;
    }
    // What the view shows at a page point of the frame.
    QRgb FramePixel(int index, Point page) {
        Document()->SetCurrentFrame(index);
        return PixelAt(page);
    }
};

TEST_F(TransitionE2eTest, WipeLeftOnTheFourthFrameInsertsTenStepsThatTheGifKeeps) {
    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
    Start();
    ASSERT_NE(Document(), nullptr);
    // New frames carry no effect and the fastest speed: the dialog's choice is what counts.
    app->Options().PageEffect = -1;
    app->Options().PageSpeed = 0;
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Insert, Qt::ControlModifier);
    }
    ASSERT_EQ(Document()->GetFrameCount(), 4);
    ASSERT_EQ(Document()->GetCurrentIndex(), 3);
    // The fourth frame is filled by a rectangle; the third stays empty.
    ChooseTool(kToolRectangle);
    Drag({ClientOf({0, 0}), ClientOf({160, 120}), ClientOf({320, 240})});
    const QRgb oldColour = FramePixel(2, Point(100, 120));
    const QRgb newColour = FramePixel(3, Point(100, 120));
    ASSERT_NE(oldColour, newColour);

    prompts.ExpectPath(dir.filePath(QStringLiteral("walk.qlr")));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Document()->IsModified());

    // Frame > Insert Frame Transition...: "Wipe Left" chosen by its first letter, the
    // slider moved two steps towards Slow, then Insert.
    AnswerDialog([](QDialog* dialog) {
        auto* effects = dialog->findChild<QComboBox*>(QStringLiteral("effectList"));
        auto* speed = dialog->findChild<QSlider*>(QStringLiteral("speedSlider"));
        ASSERT_TRUE(effects && speed);
        EXPECT_EQ(effects->count(), 48) << "the dialog lists every effect";
        EXPECT_EQ(effects->currentIndex(), -1) << "the frame has no effect yet";
        effects->setFocus();
        QTest::keyClick(effects, Qt::Key_W);
        EXPECT_EQ(effects->currentText(), QStringLiteral("Wipe Left"));
        speed->setFocus();
        QTest::keyClick(speed, Qt::Key_Left);
        QTest::keyClick(speed, Qt::Key_Left);
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Insert")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("i"));

    ASSERT_EQ(Document()->GetFrameCount(), 4 + kSteps);
    EXPECT_EQ(Document()->GetCurrentIndex(), 3 + kSteps - 1) << "the last step is current";
    EXPECT_EQ(Document()->GetFrame(3 + kSteps)->GetTransitionEffect(), 36);
    EXPECT_EQ(Document()->GetFrame(3 + kSteps)->GetTransitionSpeed(), 2);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_FALSE(View()->CanUndo()) << "inserting a transition is no undo step";
    EXPECT_EQ(DisplayTime(2), 25);
    EXPECT_EQ(DisplayTime(3 + kSteps), 25);
    for (int step = 1; step <= kSteps; ++step) {
        const int index = 2 + step;
        EXPECT_EQ(DisplayTime(index), 10) << index;
        // Step k shows the new frame's first k * 32 columns, the old frame beyond.
        const int edge = step * kStepWidth;
        EXPECT_EQ(FramePixel(index, Point(edge - 2, 120)), newColour) << step;
        if (step < kSteps) {
            EXPECT_EQ(FramePixel(index, Point(edge + 2, 120)), oldColour) << step;
        }
    }

    // File > Save as GIF File...: the GIF has every frame with its display time.
    const QString gif = dir.filePath(QStringLiteral("walk.gif"));
    prompts.ExpectPath(gif);
    ChooseMenuItem(QLatin1Char('f'), QStringLiteral("g"));
    EXPECT_TRUE(prompts.AllAnswered());
    const GifFrames frames = ReadGif(gif);
    ASSERT_EQ(frames.pictures.size(), size_t(4 + kSteps));
    const QRgb gifOld = frames.pictures[2].pixel(100, 120);
    const QRgb gifNew = frames.pictures[3 + kSteps].pixel(100, 120);
    ASSERT_NE(gifOld, gifNew);
    for (int step = 1; step <= kSteps; ++step) {
        const size_t index = size_t(2 + step);
        EXPECT_EQ(frames.delays[index], 10) << index;
        const int edge = step * kStepWidth;
        EXPECT_EQ(frames.pictures[index].pixel(edge - 2, 120), gifNew) << step;
        if (step < kSteps) {
            EXPECT_EQ(frames.pictures[index].pixel(edge + 2, 120), gifOld) << step;
        }
    }
    EXPECT_EQ(frames.delays[2], 25);
    EXPECT_EQ(frames.delays[3 + kSteps], 25);
}

} // namespace
