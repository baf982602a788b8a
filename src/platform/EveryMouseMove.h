#pragma once
// While one lives, the window system hands the program every mouse move the user made.
// Otherwise it merges the moves that wait while the program is busy into the last of them:
// right for a drag that follows the pointer, wrong for a stroke drawn by hand, whose
// corners would be lost while one slow step (a large picture repainted) holds the program.

namespace platform {

class EveryMouseMove {
public:
    EveryMouseMove();
    ~EveryMouseMove();
    EveryMouseMove(const EveryMouseMove&) = delete;
    EveryMouseMove& operator=(const EveryMouseMove&) = delete;

    // Whether the moves that wait are merged now.
    static bool AreMovesMerged();

private:
    bool m_mergedBefore;
};

} // namespace platform
