#pragma once
// Test doubles around an animation shown in frame views: an environment with options and
// flags of its own, installed for its lifetime; an animation document with a current and a
// background page; and a frame view that keeps the action codes of the steps handed to its
// history and, when asked, ends every mouse loop where the button went down.

#include "common/OrvexOptions.h"
#include "layout/AnimationDocument.h"
#include "layout/LayoutEnvironment.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/TrackingLoop.h"
#include "objects/UndoSnapshot.h"

#include <QMouseEvent>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The program environment of the tests, installed for its lifetime: an options record of
// its own, an active document, the run-time flags, and the texts and rectangles shown.
class TestEnvironment : public LayoutEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment() override;

    OrvexOptions& Options() override { return options; }
    platform::Document* ActiveFrameDocument() override { return activeDocument; }
    bool IsRenderingToBitmap() const override { return rendering; }
    bool IsWritingGif() const override { return writingGif; }
    bool IsEditingBackground() const override { return editingBackground; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    void ShowObjectRect(const platform::Rect& rect) override { objectRects.push_back(rect); }
    bool EditImage(clsExtDib& image) override { return editImage && editImage(image); }

    OrvexOptions options;
    platform::Document* activeDocument = nullptr;
    bool rendering = false;
    bool writingGif = false;
    bool editingBackground = false;
    QStringList statusTexts;
    std::vector<platform::Rect> objectRects;
    // The image editor, when a test gives one.
    std::function<bool(clsExtDib&)> editImage;

private:
    ProgramEnvironment* m_previous;
};

// A page that shows the background page when asked.
class FakePage : public clsLumenDoc {
public:
    bool ShowsBackgroundPage() const override { return showBackground; }
    bool showBackground = false;
};

class FakeAnimation : public clsLumenDoc, public AnimationDocument {
public:
    int GetPlayState() const override { return playState; }
    clsLumenDoc* GetCurrentFrame() override { return &frame; }
    clsLumenDoc* GetBackgroundPage() override { return &background; }

    int playState = 0;
    FakePage frame;
    FakePage background;
};

// A frame view made of the view class: it keeps the action code of every step handed to
// its history; with clickLoops set, every mouse loop ends where the button went down (a
// click selects without dragging), otherwise the view's own loop runs.
template <typename View> class PageViewDouble : public View {
public:
    using View::View;
    bool IsPageView() const override { return true; }
    bool RunTrackingLoop(clsTrackingLoop& loop) override {
        if (!clickLoops) {
            return View::RunTrackingLoop(loop);
        }
        loop.OnRelease(m_pressed, Qt::NoModifier);
        return true;
    }
    void AddUndo(std::unique_ptr<clsUndoSnapshot> record, bool keepRedo) override {
        if (record) {
            undoCodes.push_back(record->GetActionCode());
        }
        View::AddUndo(std::move(record), keepRedo);
    }
    void SetCommandLock(int lock) { this->m_nCommandLock = lock; }

    bool clickLoops = false;
    std::vector<unsigned> undoCodes;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = platform::Point::FromQPoint(event->position().toPoint());
        View::mousePressEvent(event);
    }

private:
    platform::Point m_pressed;
};

using TestFrameView = PageViewDouble<clsLumenView>;
