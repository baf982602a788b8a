/*
 * Drives a transition from its first step to its last. The step object draws on the destination
 * and hands pictures to the sink, while the loop here frames the steps with ProgressBegin and
 * ProgressEnd. The preview takes the same path with a sink that shows each picture and pauses in
 * EndStep, so the call returns only when the playing is over.
 */
#include "app/transitions/FrameTransition.h"

#include "app/OrvexApp.h"
#include "app/transitions/TransitionSteps.h"
#include "platform/StringTable.h"

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr unsigned kStartedInserting = 60687; // "Started inserting frames..."

// The application's transition flag and the wait cursor, for as long as a run lasts.
class RunScope {
public:
    RunScope() {
        if (clsOrvexApp* app = clsOrvexApp::Get()) {
            app->m_inTransition = true;
        }
        // Qt stacks override cursors, so this one needs exactly one restore; the destructor gives
        // it even when a step throws.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~RunScope() {
        QGuiApplication::restoreOverrideCursor();
        if (clsOrvexApp* app = clsOrvexApp::Get()) {
            app->m_inTransition = false;
        }
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

} // namespace

void PlayFrameTransition(const TransitionParams& params, QImage& destination, const QImage& source,
                         TransitionSink& sink) {
    const RunScope scope;
    clsTransitionSteps steps(params, destination, source);
    sink.ProgressBegin(platform::StringTable::Text(kStartedInserting));
    // Steps are numbered from 1, and the last is GetStepCount() itself.
    for (int k = 1; k <= steps.GetStepCount(); ++k) {
        if (!steps.DrawStep(k, sink)) {
            // A refused step gets no EndStep, but ProgressEnd still runs, so the sink sees a
            // closed sequence.
            break;
        }
        sink.EndStep();
    }
    sink.ProgressEnd();
}

void WaitMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

clsTransitionPreviewSink::clsTransitionPreviewSink(ShowFunction show, WaitFunction wait)
    : m_show(std::move(show)), m_wait(std::move(wait)) {}

bool clsTransitionPreviewSink::TakePicture(const QImage& destination) {
    m_show(destination);
    return true;
}

void clsTransitionPreviewSink::EndStep() {
    m_wait(transitions::kStepMilliseconds);
}

void DrawTransitionPreview(int effect, int speed, int left, int top, int right, int bottom,
                           QImage& destination, const QImage& source,
                           clsTransitionPreviewSink& sink) {
    TransitionParams params;
    SetTransitionParams(params, effect, speed, left, top, right, bottom);
    PlayFrameTransition(params, destination, source, sink);
}
