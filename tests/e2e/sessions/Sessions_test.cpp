// Random user sessions: a few fixed seeds on every test run, and the long run that the soak
// starts with the seeds and steps in its environment.

#include "UserSession.h"

#include <QByteArray>
#include <QStringList>
#include <iostream>
#include <string>

namespace {

int FromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

std::set<SessionAction> Without(const QStringList& names) {
    std::set<SessionAction> actions = AllActions();
    for (const QString& name : names) {
        std::erase_if(actions, [&name](SessionAction a) { return name == ActionName(a); });
    }
    return actions;
}

struct Found {
    uint32_t seed;
    int steps;
    SessionStart start = SessionStart::NewAnimation;
    // Kinds of step left out, as QUILLARET_SOAK_WITHOUT names them.
    const char* without = "";
};

// Sessions of 60 steps, and sessions the soak found failing once mended, each to just past
// the step that failed. Each is a test of its own, so that ctest runs them side by side.
const Found kSeeds[] = {
    {1, 60},
    {2, 60},
    {3, 60},
    {4, 60},
    {5, 60},
    {6, 60},
    {8, 60},
    {10, 60},
    // A Close and Open with a picture as large as the page selected.
    {5022, 60},
    // A polyline drawn beside an anchor.
    {7002, 104},
    // A text that grew on Undo.
    {7003, 171},
    // Redo all.
    {7006, 200},
    {7009, 200},
    // A press that opened a group member's text.
    {7010, 64},
    // A click that grew a flat object.
    {7018, 94},
    // A paste of nothing but a 1 by 1 pixel object.
    {8053, 99},
    {8139, 38},
    // Objects past the page at every place beside it.
    {10080, 130},
    {11089, 80},
    // Typing on a group member.
    {10163, 295},
    // A line stored running the other way round, put back by Undo.
    {10199, 238},
    {12062, 187},
    // A picture resized keeping its aspect ratio, then Undo all and Redo all.
    {22021, 173},
    // A click beside the page into a text of the selected group that reaches past the page
    // opens its editor (10150 and 14005 met the same).
    {12130, 240},
    // Undo redraws the frame's thumbnail; Close and Open compare it.
    {9136, 193, SessionStart::NewAnimation, "undo all"},
    // From the sample animation opened from the command line: a polyline drawn on frame 1
    // at once (30041), an animated picture and an export at once (30021), a property of an
    // inserted picture (30000).
    {30041, 40, SessionStart::Sample},
    {30021, 30, SessionStart::Sample},
    {30000, 30, SessionStart::Sample},
};

class SessionSeed : public UserSession, public ::testing::WithParamInterface<Found> {};

TEST_P(SessionSeed, RunsClean) {
    const Found& f = GetParam();
    EXPECT_TRUE(RunSession(f.seed, f.steps,
                           Without(QString::fromLatin1(f.without).split(u',', Qt::SkipEmptyParts)),
                           f.start));
}

INSTANTIATE_TEST_SUITE_P(Fixed, SessionSeed, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<Found>& info) {
                             return std::string(info.param.start == SessionStart::Sample
                                                    ? "FromTheSample"
                                                    : "Seed") +
                                    std::to_string(info.param.seed);
                         });

// QUILLARET_SOAK_SEED replays one session; QUILLARET_SOAK_SEEDS runs that many from
// QUILLARET_SOAK_FIRST; QUILLARET_SOAK_STEPS steps each; QUILLARET_SOAK_WITHOUT names step
// kinds left out, separated by commas; QUILLARET_SOAK_START=sample starts each session from
// the sample animation.
TEST_F(UserSession, Soak) {
    const int one = FromEnvironment("QUILLARET_SOAK_SEED", -1);
    const int count = one >= 0 ? 1 : FromEnvironment("QUILLARET_SOAK_SEEDS", 0);
    if (count == 0) {
        GTEST_SKIP() << "no soak asked for";
    }
    const int first = one >= 0 ? one : FromEnvironment("QUILLARET_SOAK_FIRST", 1);
    const int steps = FromEnvironment("QUILLARET_SOAK_STEPS", 300);
    const std::set<SessionAction> actions =
        Without(qEnvironmentVariable("QUILLARET_SOAK_WITHOUT").split(u',', Qt::SkipEmptyParts));
    const SessionStart start = qEnvironmentVariable("QUILLARET_SOAK_START") == u"sample"
                                   ? SessionStart::Sample
                                   : SessionStart::NewAnimation;
    int failed = 0;
    for (int seed = first; seed < first + count; ++seed) {
        const bool clean = RunSession(uint32_t(seed), steps, actions, start);
        std::cout << "session " << seed << " (" << steps
                  << " steps): " << (clean ? "clean" : "FAILED") << std::endl;
        failed += clean ? 0 : 1;
    }
    EXPECT_EQ(failed, 0);
}

} // namespace
