// Random user sessions: a few fixed seeds and the kept sessions (tests/e2e/sessions/kept,
// each a list of steps) on every test run, and the long run that the soak starts with the
// seeds and steps in its environment.

#include "UserSession.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cctype>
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

// Sessions of 60 steps as the generator makes them now. The sessions that once failed are
// kept as their steps (KeptSession), so that they take the same steps whatever the
// generator's kinds of step and weights become.
const Found kSeeds[] = {
    {1, 60}, {2, 60},  {3, 60},
    {4, 60}, {5, 60},  {6, 60},
    {8, 60}, {10, 60}, {30100, 40, SessionStart::Sample},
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

// The sessions kept because they failed once, each replayed step by step as it was taken.
std::vector<std::string> KeptSessions() {
    std::vector<std::string> names;
    const QDir kept(QStringLiteral(QUILLARET_KEPT_SESSIONS_DIR));
    for (const QString& name :
         kept.entryList({QStringLiteral("*.steps")}, QDir::Files, QDir::Name)) {
        names.push_back(name.chopped(6).toStdString());
    }
    return names;
}

class KeptSession : public UserSession, public ::testing::WithParamInterface<std::string> {};

TEST_P(KeptSession, RunsClean) {
    EXPECT_TRUE(ReplaySession(QDir(QStringLiteral(QUILLARET_KEPT_SESSIONS_DIR))
                                  .filePath(QString::fromStdString(GetParam() + ".steps"))));
}

std::string KeptSessionName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptSession, ::testing::ValuesIn(KeptSessions()), KeptSessionName);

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
