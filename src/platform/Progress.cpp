#include "platform/Progress.h"

namespace platform {
namespace {

// Each thread's own: a listener hears the work of the thread it was installed on, never
// that of a worker running beside it.
thread_local ProgressListener* g_listener = nullptr;
// The span of the work that reports now, as shares of the whole work.
thread_local double g_from = 0.0;
thread_local double g_to = 1.0;

void Report(double share) {
    if (g_listener != nullptr) {
        g_listener->OnProgress(g_from + (g_to - g_from) * share);
    }
}

} // namespace

ProgressListener::ProgressListener()
    : m_previous(g_listener), m_previousFrom(g_from), m_previousTo(g_to) {
    g_listener = this;
    g_from = 0.0;
    g_to = 1.0;
}

ProgressListener::~ProgressListener() {
    g_listener = m_previous;
    g_from = m_previousFrom;
    g_to = m_previousTo;
}

void ReportProgress(int64_t done, int64_t total) {
    if (g_listener != nullptr && total > 0) {
        const int64_t within = done < 0 ? 0 : done > total ? total : done;
        Report(double(within) / double(total));
    }
}

ProgressSpan::ProgressSpan(double from, double to) : m_outerFrom(g_from), m_outerTo(g_to) {
    const double width = m_outerTo - m_outerFrom;
    g_from = m_outerFrom + width * from;
    g_to = m_outerFrom + width * to;
}

ProgressSpan::~ProgressSpan() {
    Report(1.0);
    g_from = m_outerFrom;
    g_to = m_outerTo;
}

} // namespace platform
