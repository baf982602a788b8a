#pragma once
// The animation document in the program's own setting: an application object (options as
// shipped), the application's host of the layout framework with an active frame view when
// a test shows the animation, and the windows around the document (navigator, progress,
// dialogs of other parts) as a scriptable host.

#include "AppFixture.h"

#include "app/AnimationHost.h"
#include "app/Orvex.h"
#include "app/OrvexEnvironment.h"
#include "app/Page.h"
#include "layout/LumenView.h"
#include "support/ScriptedPrompts.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The navigator's selection, lowered as frames leave, with a log of its calls.
class TestNavigator : public FrameNavigator {
public:
    bool IsFrameSelected(int index) const override { return selected.count(index) != 0; }
    int GetSelectedCount() const override { return int(selected.size()); }
    void RemoveSelectedFrame(int index) override;
    void SelectSingleFrame(int index) override { selected = {index}; }
    void Refresh(bool allThumbnails, bool /*relayout*/) override {
        ++refreshes;
        allRefreshes += allThumbnails ? 1 : 0;
    }
    void Repaint() override {}
    void Relayout() override {}
    void InvalidateCell(int index) override { invalidated.push_back(index); }

    std::set<int> selected;
    int refreshes = 0;
    int allRefreshes = 0;
    std::vector<int> invalidated;
};

// Installed for its lifetime.
class TestAnimationHost : public AnimationHost {
public:
    TestAnimationHost() : m_previous(Install(this)) {}
    ~TestAnimationHost() override { Install(m_previous); }

    FrameNavigator* GetVisibleFrameNavigator() override {
        return navigatorVisible ? &navigator : nullptr;
    }
    bool ProgressBegin(const QString& text) override {
        progress.push_back(text);
        return !refuseProgress.count(text);
    }
    bool ProgressStep(const QString& text, int position) override;
    void ProgressEnd() override { ++progressEnds; }
    void ScheduleFirstFrame() override { ++firstFrameScheduled; }
    bool RunAnimationProperties(AnimationSettings& settings) override;
    bool RunFrameTransition(int& effect, int& speed) override;
    void InsertTransitionFrames(int index) override { transitionsInserted.push_back(index); }

    // Forgets the progress and status seen so far.
    void ForgetProgress() {
        progress.clear();
        positions.clear();
        progressEnds = 0;
    }

    bool navigatorVisible = false;
    TestNavigator navigator;
    std::vector<QString> progress; // texts of every start and step
    std::vector<int> positions;    // positions of every step
    int progressEnds = 0;
    std::function<void()> onStep;     // runs at every step
    std::set<QString> refuseProgress; // starts that cannot be shown
    int escapeAtPosition = -1;        // Esc is held at the step of this position
    int firstFrameScheduled = 0;
    // The dialogs' answers: none cancels.
    std::function<void(AnimationSettings&)> animationProperties;
    std::optional<std::pair<int, int>> transition;
    std::vector<int> transitionsInserted;

private:
    AnimationHost* m_previous;
};

// The application's host with the animation as the active child frame's document.
class ActiveDocumentEnvironment : public OrvexEnvironment {
public:
    explicit ActiveDocumentEnvironment(clsOrvexApp& app) : OrvexEnvironment(app) {}
    platform::Document* ActiveFrameDocument() override { return active; }
    void SetStatusText(const QString& text) override { statusTexts.push_back(text); }
    clsLumenDoc* active = nullptr;
    std::vector<QString> statusTexts;
};

// A frame view of the animation with the toolbox's tools, as the program's frame view.
class TestFrameView : public clsLumenView {
public:
    TestFrameView();
    bool IsPageView() const override { return true; }
};

class AnimationTest : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the animation in an active frame view.
    void ShowInView();
    // In place of the animation shown and its view, a new animation shown in a new view.
    void ShowNewAnimation();
    // A new animation with n frames (Frame1 ...), frame current given.
    void MakeFrames(int n, int current = 0);
    clsOrvex& Doc() { return *animation; }
    OrvexOptions& Options() { return app->Options(); }
    // Names of the frames' root objects in order.
    std::vector<QString> FrameNames() const;
    // Runs the action while the next modal dialog is answered by the handler.
    static void WithDialog(const std::function<void(QDialog&)>& answer,
                           const std::function<void()>& action);

    testsupport::ScriptedPrompts prompts;
    std::unique_ptr<clsOrvexApp> app;
    std::unique_ptr<ActiveDocumentEnvironment> environment;
    ProgramEnvironment* previousEnvironment = nullptr;
    std::unique_ptr<TestAnimationHost> windows;
    std::unique_ptr<clsOrvex> animation;
    std::unique_ptr<TestFrameView> view;
};
