// Random user sessions: a few fixed seeds on every test run, and the long run that the soak
// starts with the seeds and steps in its environment.

#include "UserSession.h"

#include <QByteArray>
#include <QStringList>
#include <iostream>
#include <vector>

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
};

// Sessions of 60 steps, and sessions the soak found failing once mended, each to just past
// the step that failed: a click that grew a flat object (7018), a line end that snapped to
// an anchor on Undo (10), Redo all (7006), a text that grew on Undo (7003), a press that
// opened a group member's text (7010), a polyline drawn beside an anchor (7002), a paste
// of nothing but a 1 by 1 pixel object (8053, 8139), typing on a group member (10163),
// objects past the page at every place beside it (10080, 11089), a line stored running
// the other way round, put back by Undo (10199, 12062), a picture resized keeping its
// aspect ratio, then Undo all and Redo all (22021).
TEST_F(UserSession, FixedSeeds) {
    const std::set<SessionAction> actions = AllActions();
    // 5022 reaches a Close and Open with a picture as large as the page selected.
    const Found seeds[] = {{1, 60},      {2, 60},      {3, 60},      {4, 60},      {5, 60},
                           {6, 60},      {8, 60},      {10, 60},     {5022, 60},   {7002, 104},
                           {7003, 171},  {7006, 200},  {7009, 200},  {7010, 64},   {7018, 94},
                           {8053, 99},   {8139, 38},   {10080, 130}, {10163, 295}, {11089, 80},
                           {10199, 238}, {12062, 187}, {22021, 173}};
    for (const Found& f : seeds) {
        EXPECT_TRUE(RunSession(f.seed, f.steps, actions)) << "seed " << f.seed;
    }
    // At step 239 a click beside the page lands in a text of the selected group that
    // reaches past the page, and opens its editor (10150 and 14005 met the same).
    EXPECT_TRUE(RunSession(12130, 240, actions)) << "seed 12130";
    // Undo at step 163 redraws the frame's thumbnail; Close and Open at step 193 compare it.
    EXPECT_TRUE(RunSession(9136, 193, Without({QStringLiteral("undo all")}))) << "seed 9136";
    // From the sample animation opened from the command line: a polyline drawn on frame 1
    // at once (30041), an animated picture and an export at once (30021), a property of
    // an inserted picture (30000).
    const Found fromSample[] = {{30041, 40}, {30021, 30}, {30000, 30}};
    for (const Found& f : fromSample) {
        EXPECT_TRUE(RunSession(f.seed, f.steps, actions, SessionStart::Sample))
            << "seed " << f.seed << " from the sample";
    }
}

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
