#pragma once
// A control of a format bar as the layout view sees it while it answers the bar's update
// query: the view enables or disables it and tells it the value to show. The bars, above the
// layout framework, implement it; each control takes the one kind of value it shows.

#include "platform/Color.h"

class FormatControlSink {
public:
    virtual ~FormatControlSink() = default;

    virtual void EnableControl(bool enable) = 0;
    // The view's zoom in per cent.
    virtual void OnViewZoom(int /*percent*/) {}
    // The colour of the first target; mixed when the targets differ.
    virtual void OnViewColor(bool /*mixed*/, platform::COLORREF /*color*/) {}
    // A number (the rotation angle); none when it names no value.
    virtual void OnViewNumber(bool /*none*/, float /*value*/) {}
};
