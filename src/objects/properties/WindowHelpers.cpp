/*
 * Answers questions about a widget's surroundings from Qt's widget tree and the program's active
 * document, without keeping any state.
 */
#include "objects/properties/WindowHelpers.h"

#include "common/ProgramEnvironment.h"
#include "objects/LayoutViewServices.h"
#include "platform/Document.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>

void GetClientInset(const QWidget* window, platform::Rect* rect) {
    if (!window) {
        return;
    }
    // A scroll area's client area is its viewport; any other widget's is its contents.
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(window);
    const QRect client = scrollArea ? scrollArea->viewport()->geometry() : window->contentsRect();
    const QRect outer = window->rect();
    // The rectangle must arrive holding the outer extent, since the edges are moved and not set.
    // QRect's right and bottom are inclusive on both sides, so their difference is the exact
    // border: 99 - 97 takes 2 off.
    rect->left += client.left() - outer.left();
    rect->top += client.top() - outer.top();
    rect->right -= outer.right() - client.right();
    rect->bottom -= outer.bottom() - client.bottom();
}

LayoutViewServices* GetOwnerActiveView(const QWidget* control) {
    const QWidget* frame = control;
    // The main window found is a condition for going on; the document itself comes from the
    // program environment. The control may be the main window itself.
    while (frame && !qobject_cast<const QMainWindow*>(frame)) {
        frame = frame->parentWidget();
    }
    if (!frame) {
        return nullptr;
    }
    platform::Document* document = ProgramEnvironment::Get().ActiveFrameDocument();
    if (!document) {
        return nullptr;
    }
    for (platform::DocumentView* view : document->GetViews()) {
        if (auto* layoutView = dynamic_cast<LayoutViewServices*>(view)) {
            return layoutView;
        }
    }
    return nullptr;
}

bool IsFocusInside(const QWidget* window) {
    const QWidget* focus = QApplication::focusWidget();
    return window && focus && (focus == window || window->isAncestorOf(focus));
}
