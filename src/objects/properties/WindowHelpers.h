#pragma once
// Window operations that the Property Sheet and the format bars share: the client area
// inside a window's border, the layout view a bar control works on, and whether the
// keyboard focus lies inside a window.

#include "platform/Geometry.h"

class QWidget;
class LayoutViewServices;

// Turns a rectangle of the window's outer extent into the rectangle of its client area:
// each edge moves in by the window's border (frame, margins and scroll bars) on that side.
void GetClientInset(const QWidget* window, platform::Rect* rect);

// The active layout view of the frame that owns the control: the control must belong to
// a main window (a floating bar still does); that window's active view is the first
// layout view of its active child frame's document. Null when there is none.
LayoutViewServices* GetOwnerActiveView(const QWidget* control);

// True when the widget holding the keyboard focus is the window itself or one of its
// descendants in the same window; false without a window or without focus.
bool IsFocusInside(const QWidget* window);
