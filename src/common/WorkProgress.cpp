/*
 * Turns progress reports into calls on the program environment, where m_shown pairs the begin made
 * by a late enough report with the end made by the destructor.
 */
#include "common/WorkProgress.h"

#include "common/ProgramEnvironment.h"
#include "platform/Clock.h"

#include <algorithm>

WorkProgress::WorkProgress(QString text)
    : m_text(std::move(text)), m_start(platform::TimeGetTime()) {}

WorkProgress::~WorkProgress() {
    if (m_shown) {
        ProgramEnvironment::Get().ProgressEnd();
    }
}

void WorkProgress::OnProgress(double done) {
    if (!m_shown) {
        if (platform::TimeGetTime() - m_start < kShowAfterMs) {
            return;
        }
        m_shown = true;
        ProgramEnvironment::Get().ProgressBegin(m_text);
    }
    // The progress never goes back: a decoder may find more passes than it first counted.
    const int position = std::clamp(int(done * 100.0), 0, 100);
    // m_position starts at -1, so a first report of 0.0 still sends step 0.
    if (position > m_position) {
        m_position = position;
        ProgramEnvironment::Get().ProgressStep(position);
    }
}
