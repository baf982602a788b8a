// Progress of long work: the reports of the work's steps, each within its span of the whole,
// reach the status bar once the work has lasted a second, never going back.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/WorkProgress.h"
#include "platform/Clock.h"
#include "platform/Progress.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The status bar as the work's progress reaches it.
class ProgressRecorder : public ProgramEnvironment {
public:
    ProgressRecorder() : m_previous(Install(this)) {}
    ~ProgressRecorder() override { Install(m_previous); }
    OrvexOptions& Options() override { return m_options; }
    void ProgressBegin(const QString& text) override {
        shown.push_back("begin " + text.toStdString());
    }
    void ProgressStep(int position) override { shown.push_back(std::to_string(position)); }
    void ProgressEnd() override { shown.push_back("end"); }

    std::vector<std::string> shown;

private:
    OrvexOptions m_options;
    ProgramEnvironment* m_previous;
};

class WorkProgressTest : public ::testing::Test {
protected:
    WorkProgressTest() : m_clock(platform::SetMillisecondClock([this] { return now; })) {}
    ~WorkProgressTest() override { platform::SetMillisecondClock(m_clock); }

    uint32_t now = 5000;
    ProgressRecorder recorder;

private:
    std::function<uint32_t()> m_clock;
};

TEST_F(WorkProgressTest, TheStepsOfTheWorkShowOnceItHasLastedASecond) {
    {
        const WorkProgress progress(QStringLiteral("Reading ..."));
        platform::ReportProgress(1, 10); // within the first second: nothing shows
        now += WorkProgress::kShowAfterMs;
        {
            // The first step of three quarters of the work: its halfway is 37 per cent.
            const platform::ProgressSpan first(0.0, 0.75);
            platform::ReportProgress(5, 10);
            {
                // A step of the step, its second half.
                const platform::ProgressSpan inner(0.5, 1.0);
                platform::ReportProgress(1, 2);
                platform::ReportProgress(7, 2); // past its end: the end
            }
        }
        platform::ReportProgress(0, 10); // back at the start of the whole: never shown
        platform::ReportProgress(9, 10);
    }
    EXPECT_EQ(recorder.shown,
              (std::vector<std::string>{"begin Reading ...", "37", "56", "75", "90", "end"}));
}

TEST_F(WorkProgressTest, WorkWithinASecondShowsNothing) {
    {
        const WorkProgress progress(QStringLiteral("Reading ..."));
        for (int i = 0; i <= 10; ++i) {
            now += 90;
            platform::ReportProgress(i, 10);
        }
    }
    EXPECT_TRUE(recorder.shown.empty());
    platform::ReportProgress(5, 10); // no work listening
    EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(WorkProgressTest, WorkInsideAStepOfOtherWorkShowsItsOwnProgressFromItsStart) {
    const WorkProgress outer(QStringLiteral("Outer"));
    now += WorkProgress::kShowAfterMs;
    const platform::ProgressSpan step(0.5, 1.0);
    {
        const WorkProgress inner(QStringLiteral("Inner"));
        now += WorkProgress::kShowAfterMs;
        platform::ReportProgress(1, 4);
    }
    platform::ReportProgress(1, 2);
    EXPECT_EQ(recorder.shown,
              (std::vector<std::string>{"begin Inner", "25", "end", "begin Outer", "75"}));
}

} // namespace
