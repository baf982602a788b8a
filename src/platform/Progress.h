#pragma once
// How far long work has come. The work reports the share of it done (ReportProgress); the
// one who shows the progress hears it through the listener installed for the work's
// duration. A step of a larger work takes a span of the work's progress (ProgressSpan):
// the step's own reports, from nothing to all of it, fill that span.
// Each thread has its own listener and spans.

#include <cstdint>

namespace platform {

class ProgressListener {
public:
    // Installs itself until it is destroyed, the work's spans starting afresh; the listener
    // before it, and its spans, come back then.
    ProgressListener();
    virtual ~ProgressListener();
    ProgressListener(const ProgressListener&) = delete;
    ProgressListener& operator=(const ProgressListener&) = delete;

    // The work has done this share of itself, from 0 to 1.
    virtual void OnProgress(double done) = 0;

private:
    ProgressListener* m_previous;
    double m_previousFrom;
    double m_previousTo;
};

// `done` of `total` units of the work, or of the span the work is in; nothing without a
// listener, or when the total is not above 0.
void ReportProgress(int64_t done, int64_t total);

class ProgressSpan {
public:
    // The share from `from` to `to` (0 to 1) of the span it lies in, or of the whole work.
    ProgressSpan(double from, double to);
    // The step is done: the end of its span is reported.
    ~ProgressSpan();
    ProgressSpan(const ProgressSpan&) = delete;
    ProgressSpan& operator=(const ProgressSpan&) = delete;

private:
    double m_outerFrom;
    double m_outerTo;
};

} // namespace platform
