#pragma once
// Test doubles around the layout view: a frame view that plays scripted mouse loops and
// records its selection marks and Property Sheet refills, a fixture showing an animation in
// it (also inside a frame window), and a plain box object.

#include "support/FrameDoubles.h"

#include "layout/FreeHandView.h"
#include "layout/LayoutMessages.h"
#include "objects/AnchorHolder.h"
#include "objects/LumenDrawObj.h"

#include <QMimeData>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

// A box filled with its fill colour, drawn where the program's objects draw (moved by the
// canvas origin).
class TestBox : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(TestBox)

public:
    void Draw(QPainter& painter) override;
    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }
    clsAnchorHolder m_anchors;
};

// One step of a scripted mouse loop.
struct LoopStep {
    enum Kind { kMove, kRelease, kCancel, kTick, kRightButton } kind;
    platform::Point point; // client coordinates
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// A frame that keeps the current tool.
class ToolFrame : public QWidget, public LayoutFrameSink {
public:
    void OnDocumentSaved(const QString&) override {}
    unsigned GetCurrentTool() const override { return tool; }
    void SelectTool(unsigned t) override { tool = t; }
    unsigned tool = cmd::kToolSelect;
};

class TestPageView : public PageViewDouble<clsFreeHandView> {
public:
    using PageViewDouble::PageViewDouble;
    platform::Point GetCanvasOrigin() const override { return canvasOrigin; }
    // The frame view draws polylines point by point.
    bool IsMultiPointTool(unsigned tool) const override { return tool == cmd::kToolPolyline; }
    // With a script, every loop is fed its next steps instead of the mouse; a script
    // that runs out releases where it last moved.
    bool RunTrackingLoop(clsTrackingLoop& loop) override;
    // The polyline, brush or pen stroke joined from a chain of lines, as the frame view
    // makes it.
    std::unique_ptr<clsLumenObj> CreatePointObject(const clsObjArray& lines,
                                                   unsigned tool) override;
    // Keeps the data of each drag out of the view, which a drop target then copies.
    Qt::DropAction ExecDrag(std::unique_ptr<QMimeData> source) override {
        drags.push_back(std::move(source));
        return Qt::CopyAction;
    }
    std::vector<std::unique_ptr<QMimeData>> drags;

    std::vector<std::vector<LoopStep>> scripts;
    int loopsRun = 0;
    // Called after each scripted move, while the loop runs.
    std::function<void()> afterMove;

    platform::Point canvasOrigin;
    std::vector<clsLumenObj*> marked;
    int refills = 0;
    int syncs = 0;

protected:
    void DrawSelectionMarks(QPainter& painter, clsLumenObj& object) override {
        marked.push_back(&object);
        clsLumenView::DrawSelectionMarks(painter, object);
    }
    void UpdatePropertySheet() override { ++refills; }
    void SyncPropertySheet() override { ++syncs; }
};

// An animation shown in a frame view, active in the host.
struct LayoutFixture {
    LayoutFixture();
    ~LayoutFixture();

    // A box on the current frame at the rectangle, appended behind the others.
    TestBox* AddBox(const platform::Rect& rect, platform::COLORREF fill,
                    const QString& name = QString());
    clsOwnedObjArray& Objects() { return animation.frame.GetObjects(); }
    // Shows the page at the zoom, moved by the canvas origin, in a view large enough to
    // hold every point the tests press at 300 per cent, scrolled to its start.
    void ShowZoomed(int zoom, platform::Point canvasOrigin);
    // The program's drawing tools, registered with the view as the frame view does.
    void RegisterTools();
    // Selects the objects in order, the first focused; one object alone is the single
    // selected object (focused, with an empty selection list).
    void Select(std::initializer_list<clsLumenObj*> objects);
    void Select(const std::vector<clsLumenObj*>& objects);
    // The current frame as the animation file stores it.
    QByteArray PageBytes();

    TestEnvironment env;
    FakeAnimation animation;
    std::unique_ptr<TestPageView> view;
};

// The fixture's view as a child of a frame window of the size, both shown; the view takes
// the view size when one is given.
template <typename Frame = ToolFrame> class ViewInFrameTest : public ::testing::Test {
protected:
    explicit ViewInFrameTest(QSize frameSize, QSize viewSize = QSize()) {
        frame.resize(frameSize);
        f.view->setParent(&frame);
        if (viewSize.isValid()) {
            f.view->resize(viewSize);
        }
        frame.show();
        f.view->show();
    }

    clsLumenView& View() { return *f.view; }
    clsOwnedObjArray& Objects() { return f.Objects(); }
    // Points are not snapped to the grid, and the grid is not drawn.
    void TurnGridOff() {
        f.env.options.SnapToGrid = false;
        f.view->SetGridOn(false);
    }
    // The page at the zoom, moved by the canvas origin, in a frame large enough for every
    // point the tests press at 300 per cent.
    void ShowZoomed(int zoom, platform::Point canvasOrigin) {
        frame.resize(480, 360);
        f.ShowZoomed(zoom, canvasOrigin);
    }

    Frame frame; // holds the view: made before the fixture, it goes after it
    LayoutFixture f;
};

void RegisterLayoutTestClasses();
