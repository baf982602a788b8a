#pragma once
// The layer of the layout view in which strokes are drawn by hand: with the Brush or Pen
// tool (or in free-hand mode) a press on the page captures the mouse, follows it, shows the
// stroke as it grows and, on release, turns the points into a new brush or pen object.

#include "layout/LumenView.h"
#include "platform/CommandIds.h"

#include <QPen>
#include <optional>
#include <vector>

// The stroke without its needless points: the first and last points stay; an inner point
// stays when both segments beside it are at least minLength long and they turn by at least
// angleDegrees.
std::vector<platform::Point> SimplifyStroke(const std::vector<platform::Point>& in,
                                            double angleDegrees, double minLength);

class clsFreeHandView : public clsLumenView {
    Q_OBJECT

public:
    enum : unsigned {
        kFreehand = cmd::kFreehand,
        kPromptDrawFreely = 27713, // "Drag the tool and draw freely."
    };
    // A stroke ending at most this far (pixels) from its start is closed.
    static constexpr double kCloseDistance = 10.0;
    // Simplification: turns below 5 degrees and segments below one pixel are dropped.
    static constexpr double kSimplifyAngle = 5.0;
    static constexpr double kSimplifyMinLength = 1.0;

    using clsLumenView::clsLumenView;

    bool GetFreehandMode() const { return m_bFreehandMode; }
    void SetFreehandMode(bool on) { m_bFreehandMode = on; }

    // Captures a stroke from a press on the page; false when no capture started
    // or Esc cancelled it (true also when too few points were captured to make an object).
    bool TrackFreehand();
    // The object of the tool (the frame's current tool for 0) for a stroke of client
    // points; none when the tool draws no points.
    std::unique_ptr<clsLumenObj> CreateFreehandObject(const std::vector<platform::Point>& points,
                                                      unsigned toolId);
    // The points of the stroke being captured (client coordinates); empty outside a capture.
    const std::vector<platform::Point>& GetCapturedPoints() const { return m_arrPoints; }

    // The page, then, for the current page, the stroke being captured.
    void PaintPage(QPainter& painter, const platform::Rect& rect,
                   clsLumenDoc* page = nullptr) override;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class FreehandCapture;
    // The captured points joined by straight lines in the pen of the tool's object.
    void DrawFreehand(QPainter& painter) const;
    // Repaints where the stroke's last segment and its join with the one before are drawn.
    void InvalidateLastSegment();
    // The pen of the current tool's new objects; nothing when their line colour is none.
    std::optional<QPen> StrokePen();
    // A captured point kept within the page's work area (right and bottom excluded).
    platform::Point ClampToLimits(platform::Point client) const;
    // The stroke is done: closed when it ends near its start, simplified, put on the page.
    void FinishStroke(bool released);

    std::vector<platform::Point> m_arrPoints;
    // The stroke's pen while a stroke is captured (worked out once: every mouse move repaints).
    std::optional<QPen> m_strokePen;
    bool m_bFreehandMode = false;
    platform::Rect m_limits;
};
