/*
 * Checks the registry-style key kept in the program's settings and the stopwatch that counts whole
 * steps of time. Key calls return 0 on success or an error code, and what the tests store lies
 * under RegKeyTest, which the fixture clears first. The stopwatch reads a clock that its fixture
 * replaces with m_now, so a test moves time by assigning to it and does not depend on real time.
 */
#include "common/RegKey.h"
#include "common/Stopwatch.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>

class RegKeyTest : public ::testing::Test {
protected:
    // Settings outlast a run, so a key left by an earlier one would make Create report an existing
    // key.
    void SetUp() override { platform::Settings::Store().remove(QStringLiteral("RegKeyTest")); }
};

TEST_F(RegKeyTest, AbsentValuesAreToldApartFromZero) {
    clsRegKey key;
    unsigned long disposition = 0;
    ASSERT_EQ(key.Create(QStringLiteral("RegKeyTest\\Options"), &disposition), 0);
    EXPECT_EQ(disposition, clsRegKey::kCreatedNewKey);

    uint32_t inPlace = 77;
    EXPECT_EQ(key.QueryDWordInPlace(QStringLiteral("Missing"), &inPlace), clsRegKey::kFileNotFound);
    EXPECT_EQ(inPlace, 77u); // the default survives
    uint32_t fresh = 77;
    // QueryDWord sets its target to 0 when the value is absent, where the in-place form leaves it;
    // the return code tells absent from a stored zero.
    EXPECT_EQ(key.QueryDWord(QStringLiteral("Missing"), &fresh), clsRegKey::kFileNotFound);
    EXPECT_EQ(fresh, 0u);

    ASSERT_EQ(key.SetDWord(QStringLiteral("Zero"), 0), 0);
    // Above the largest signed int, so it shows whether the value stays unsigned through the
    // store.
    ASSERT_EQ(key.SetDWord(QStringLiteral("Big"), 0xFFFFFFF0u), 0);
    EXPECT_EQ(key.QueryDWordInPlace(QStringLiteral("Zero"), &inPlace), 0);
    EXPECT_EQ(inPlace, 0u);
    EXPECT_EQ(key.QueryDWord(QStringLiteral("Big"), &fresh), 0);
    EXPECT_EQ(fresh, 0xFFFFFFF0u);

    clsRegKey again;
    // Slash and backslash name the same key.
    ASSERT_EQ(again.Create(QStringLiteral("RegKeyTest/Options"), &disposition), 0);
    EXPECT_EQ(disposition, clsRegKey::kOpenedExistingKey);
}

TEST_F(RegKeyTest, QueryStringKeepsTheTextOnFailure) {
    clsRegKey key;
    ASSERT_EQ(key.Create(QStringLiteral("RegKeyTest")), 0);
    ASSERT_EQ(key.SetString(QStringLiteral("Fits"), QString(256, u'a')), 0);
    ASSERT_EQ(key.SetString(QStringLiteral("Long"), QString(300, u'b')), 0);
    // Reading stops at the null character, so abc comes back.
    ASSERT_EQ(key.SetString(QStringLiteral("Cut"), QStringLiteral("abc") + QChar(u'\0') + "def"),
              0);
    ASSERT_EQ(key.SetDWord(QStringLiteral("Number"), 5), 0);

    QString text = QStringLiteral("keep");
    EXPECT_EQ(key.QueryString(QStringLiteral("Long"), text), clsRegKey::kMoreData);
    EXPECT_EQ(text, QStringLiteral("keep"));
    EXPECT_EQ(key.QueryString(QStringLiteral("Missing"), text), clsRegKey::kFileNotFound);
    EXPECT_EQ(text, QStringLiteral("keep"));
    EXPECT_EQ(key.QueryString(QStringLiteral("Fits"), text), 0);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(key.QueryString(QStringLiteral("Cut"), text), 0);
    EXPECT_EQ(text, QStringLiteral("abc"));

    uint32_t n = 9;
    ASSERT_EQ(key.SetString(QStringLiteral("Word"), QStringLiteral("abc")), 0);
    EXPECT_EQ(key.QueryDWordInPlace(QStringLiteral("Word"), &n), clsRegKey::kInvalidData);
    EXPECT_EQ(n, 9u);
}

TEST_F(RegKeyTest, ClosedKeyRefusesEverything) {
    clsRegKey key;
    uint32_t n = 3;
    QString text = QStringLiteral("t");
    EXPECT_EQ(key.QueryDWordInPlace(QStringLiteral("x"), &n), clsRegKey::kInvalidHandle);
    EXPECT_EQ(key.SetDWord(QStringLiteral("x"), 1), clsRegKey::kInvalidHandle);
    EXPECT_EQ(key.QueryString(QStringLiteral("x"), text), clsRegKey::kInvalidHandle);
    EXPECT_EQ(key.Close(), 0);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(text, QStringLiteral("t"));
}

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this, so TearDown has to put the old clock back before the fixture
        // goes.
        m_previous = platform::SetMillisecondClock([this] { return m_now; });
    }
    void TearDown() override { platform::SetMillisecondClock(m_previous); }

    uint32_t m_now = 1000;
    std::function<uint32_t()> m_previous;
};

TEST_F(StopwatchTest, RemainingStepsCountWholeSteps) {
    clsStopwatch watch;
    EXPECT_EQ(watch.GetRemainingSteps(), 0u); // never started: no division by a zero step
    EXPECT_EQ(watch.Start(100, 250), 1000u);
    struct Case {
        uint32_t after, steps;
    } cases[] = {{0, 2}, {50, 2}, {51, 1}, {150, 1}, {151, 0}, {250, 0}, {251, 0}, {5000, 0}};
    // (250 - elapsed) / 100 without the fraction: after 50, 200 / 100 = 2; after 51, 199 / 100 =
    // 1. Past 250 the result is 0, where an unsigned difference would wrap to a huge number.
    for (const auto& c : cases) {
        m_now = 1000 + c.after;
        EXPECT_EQ(watch.GetRemainingSteps(), c.steps) << c.after;
    }
}

TEST_F(StopwatchTest, LapsAndElapsedSurviveTheClockWrap) {
    m_now = 0xFFFFFF00u;
    clsStopwatch watch;
    watch.Start(100, 1000);
    m_now = 0x40; // wrapped
    // Unsigned subtraction carries over the wrap: 0x40 - 0xFFFFFF00 is 0x140, or 320 ms.
    EXPECT_EQ(watch.GetElapsed(), 0x140u);
    EXPECT_EQ(watch.Lap(), 0x140u);
    m_now = 0x60;
    // A lap counts from the one before, 0x60 - 0x40 = 0x20, and leaves the elapsed time counting
    // from the start.
    EXPECT_EQ(watch.Lap(), 0x20u);
    EXPECT_EQ(watch.GetElapsed(), 0x160u);
    EXPECT_EQ(watch.GetRemainingSteps(), (1000u - 0x160u) / 100u);
}
