/*
 * Puts a real layout view over a fake animation and lets tests drive it without a mouse. The
 * fixture makes its view active in the environment's document, then adds boxes to the frame's
 * object array, which owns them. Tests queue step lists in the view's scripts, and each tracking
 * loop the view starts uses up one list from the front.
 */
#include "LayoutDoubles.h"

#include "layout/FrameworkGlobals.h"
#include "objects/DrawingTools.h"
#include "objects/SmoothDrawing.h"
#include "platform/Archive.h"
#include "platform/Serializable.h"

#include <QBuffer>
#include <QPainter>

QUILLARET_IMPLEMENT_SERIAL(TestBox, clsLumenDrawObj, 0);

void TestBox::Draw(QPainter& painter) {
    // Like every drawing object, in canvas coordinates.
    platform::Rect r = GetBoundRect(false);
    r.OffsetRect(CanvasOffset(*this));
    painter.fillRect(r.ToQRect(), platform::ToQColor(m_fillColor));
}

LayoutFixture::LayoutFixture() {
    RegisterLayoutTestClasses();
    env.options.SnapToGrid = 1;
    env.activeDocument = &animation;
    view = std::make_unique<TestPageView>();
    view->resize(200, 150);
    view->show();
    animation.AddView(view.get());
    view->OnInitialUpdate();
}

void LayoutFixture::RegisterTools() {
    RegisterDrawingTools(
        [this](unsigned id, const platform::RuntimeClass& cls) { view->RegisterTool(id, &cls); });
}

void LayoutFixture::Select(std::initializer_list<clsLumenObj*> objects) {
    Select(std::vector<clsLumenObj*>(objects));
}

void LayoutFixture::Select(const std::vector<clsLumenObj*>& objects) {
    // Earlier selection goes first, so an empty list simply leaves nothing selected.
    view->DeselectAll(false);
    bool first = true;
    for (clsLumenObj* object : objects) {
        // The selection list is filled only for two or more objects; a single one is known by the
        // focus index alone.
        if (objects.size() > 1) {
            view->GetSelectionList().Add(object);
        }
        object->Select(first);
        if (first) {
            view->SetFocusIndex(Objects().Find(object));
        }
        first = false;
    }
}

LayoutFixture::~LayoutFixture() {
    // The view goes while the animation it was added to is still alive and active. This also
    // deletes it before a parent frame could.
    view.reset();
    env.activeDocument = nullptr;
}

void LayoutFixture::ShowZoomed(int zoom, platform::Point canvasOrigin) {
    view->resize(480, 360);
    view->canvasOrigin = canvasOrigin;
    view->SetZoom(zoom);
    view->ScrollToPosition(platform::Point());
}

TestBox* LayoutFixture::AddBox(const platform::Rect& rect, platform::COLORREF fill,
                               const QString& name) {
    auto box = std::make_unique<TestBox>();
    box->InitNew(view.get(), &rect, false);
    box->m_fillColor = fill;
    box->m_name = name;
    // Taken before the move, which leaves box null. The page owns the object, so the caller must
    // not delete it.
    TestBox* raw = box.get();
    Objects().Add(std::move(box));
    return raw;
}

QByteArray LayoutFixture::PageBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Store);
    animation.frame.Serialize(ar);
    return bytes;
}

void RegisterLayoutTestClasses() {
    platform::RegisterArchivedClasses();
    platform::ClassRegistry::Register(TestBox::classInfo);
}

bool TestPageView::RunTrackingLoop(clsTrackingLoop& loop) {
    if (scripts.empty()) {
        return PageViewDouble::RunTrackingLoop(loop);
    }
    ++loopsRun;
    // Copied because the erase below destroys the front script. A loop started from within this
    // one would then take the next script.
    const std::vector<LoopStep> steps = scripts.front();
    scripts.erase(scripts.begin());
    platform::Point last;
    for (const LoopStep& step : steps) {
        switch (step.kind) {
        case LoopStep::kMove:
            loop.OnMouseMove(step.point, step.modifiers);
            last = step.point;
            if (afterMove) {
                afterMove();
            }
            break;
        // Release, cancel and right button end the loop, so any steps after them are ignored.
        case LoopStep::kRelease:
            loop.OnRelease(step.point, step.modifiers);
            return true;
        case LoopStep::kCancel:
            loop.OnCancel();
            return true;
        case LoopStep::kRightButton:
            loop.OnRightButton(step.point);
            return true;
        case LoopStep::kTick:
            loop.OnTick();
            break;
        }
    }
    // Reached when no step ended the loop: a lone move to (10, 20) is released at (10, 20),
    // without that move's modifiers.
    loop.OnRelease(last, Qt::NoModifier);
    return true;
}

std::unique_ptr<clsLumenObj> TestPageView::CreatePointObject(const clsObjArray& lines,
                                                             unsigned tool) {
    return CreatePointObjectInView(lines, tool, this);
}
