// Random user sessions: a few fixed seeds on every test run, and the long run that the soak
// starts with the seeds and steps in its environment.

#include "UserSession.h"

#include <QByteArray>
#include <QStringList>
#include <iostream>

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

TEST_F(UserSession, FixedSeeds) {
    const std::set<SessionAction> actions = AllActions();
    // 5022 reaches a Close and Open with a picture as large as the page selected.
    for (const uint32_t seed : {1u, 2u, 4u, 5u, 6u, 8u, 5022u}) {
        EXPECT_TRUE(RunSession(seed, 60, actions)) << "seed " << seed;
    }
    // Undo at step 163 redraws the frame's thumbnail; Close and Open at step 193 compare it.
    EXPECT_TRUE(RunSession(9136, 193, Without({QStringLiteral("undo all")}))) << "seed 9136";
}

// Sessions the soak found failing, not yet mended: each replays its failure (run with
// --gtest_also_run_disabled_tests). A mended one moves to the fixed seeds above.
// 3: an undo takes back one line too few; 10: the model's undo depth one off the view's.
// 7002: a drawn polyline stays three lines; 7003: Undo all does not give the first bytes;
// 7006: Redo all does not give the last bytes; the others: the undo depth.
TEST_F(UserSession, DISABLED_FoundBySoak) {
    struct Found {
        uint32_t seed;
        int steps;
    };
    const Found found[] = {{3, 60},     {10, 60},    {7002, 200}, {7003, 200}, {7006, 200},
                           {7009, 200}, {7010, 200}, {7011, 200}, {7018, 200}, {7020, 200}};
    for (const Found& f : found) {
        EXPECT_TRUE(RunSession(f.seed, f.steps, AllActions())) << "seed " << f.seed;
    }
}

// QUILLARET_SOAK_SEED replays one session; QUILLARET_SOAK_SEEDS runs that many from
// QUILLARET_SOAK_FIRST; QUILLARET_SOAK_STEPS steps each; QUILLARET_SOAK_WITHOUT names step
// kinds left out, separated by commas.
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
    int failed = 0;
    for (int seed = first; seed < first + count; ++seed) {
        const bool clean = RunSession(uint32_t(seed), steps, actions);
        std::cout << "session " << seed << " (" << steps
                  << " steps): " << (clean ? "clean" : "FAILED") << std::endl;
        failed += clean ? 0 : 1;
    }
    EXPECT_EQ(failed, 0);
}

} // namespace
