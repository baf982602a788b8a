/*
 * Builds the setting in which the animation tests run and takes it down again. Set-up makes the
 * application, the environment, the host of the windows and then the document, and tear-down goes
 * back through them with the view first. The host answers the document from plain data that a test
 * fills in beforehand, and logs what it was asked. A test that needs a view shows the animation
 * itself.
 */
#include "AnimationFixture.h"

#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "platform/Serializable.h"

#include <QApplication>
#include <QTimer>
#include <memory>

void TestNavigator::RemoveSelectedFrame(int index) {
    std::set<int> lowered;
    for (int i : selected) {
        if (i != index) {
            // The frames behind the removed one move down a place: removing 3 from {1, 3, 4}
            // leaves {1, 3}, where 3 is the former 4.
            lowered.insert(i > index ? i - 1 : i);
        }
    }
    selected = lowered;
}

bool TestAnimationHost::ProgressStep(const QString& text, int position) {
    progress.push_back(text);
    positions.push_back(position);
    if (onStep) {
        onStep();
    }
    return position != escapeAtPosition;
}

bool TestAnimationHost::RunAnimationProperties(AnimationSettings& settings) {
    if (!animationProperties) {
        return false;
    }
    animationProperties(settings);
    return true;
}

bool TestAnimationHost::RunFrameTransition(int& effect, int& speed) {
    if (!transition) {
        return false;
    }
    effect = transition->first;
    speed = transition->second;
    return true;
}

TestFrameView::TestFrameView() {
    RegisterDrawingTools(
        [this](unsigned id, const platform::RuntimeClass& cls) { RegisterTool(id, &cls); });
}

void AnimationTest::SetUp() {
    AppFixture::SetUp();
    platform::RegisterArchivedClasses();
    app = std::make_unique<clsOrvexApp>();
    environment = std::make_unique<ActiveDocumentEnvironment>(*app);
    previousEnvironment = ProgramEnvironment::Install(environment.get());
    windows = std::make_unique<TestAnimationHost>();
    animation = std::make_unique<clsOrvex>();
}

void AnimationTest::TearDown() {
    // The environment holds a plain pointer, so it is cleared before the document goes.
    environment->active = nullptr;
    view.reset();
    animation.reset();
    windows.reset();
    ProgramEnvironment::Install(previousEnvironment);
    environment.reset();
    app.reset();
    AppFixture::TearDown();
}

void AnimationTest::ShowInView() {
    view = std::make_unique<TestFrameView>();
    view->resize(200, 150);
    animation->AddView(view.get());
    environment->active = animation.get();
    view->OnInitialUpdate();
}

void AnimationTest::ShowNewAnimation() {
    environment->active = nullptr;
    view.reset();
    animation = std::make_unique<clsOrvex>();
    ShowInView();
}

void AnimationTest::MakeFrames(int n, int current) {
    animation->ResetFrames(true);
    // Starts at 1 because the reset leaves one frame in the list.
    for (int i = 1; i < n; ++i) {
        animation->AddFrame(false, false);
    }
    animation->SetCurrentFrame(current);
}

std::vector<QString> AnimationTest::FrameNames() const {
    std::vector<QString> names;
    for (int i = 0; i < animation->GetFrameCount(); ++i) {
        names.push_back(animation->GetFrame(i)->GetRootObject()->m_name);
    }
    return names;
}

void AnimationTest::WithDialog(const std::function<void(QDialog&)>& answer,
                               const std::function<void()>& action) {
    // Shared and captured by value: if the action opens no dialog, the timer fires after this
    // function has returned.
    auto answered = std::make_shared<bool>(false);
    // The zero timer waits for an event loop, which is the dialog's own once the action has opened
    // it.
    QTimer::singleShot(0, [answered, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog was shown";
            return;
        }
        *answered = true;
        answer(*dialog);
    });
    action();
    EXPECT_TRUE(*answered);
}
