#pragma once
// The user's steps in the open Image Editor that the image-editor benchmark measures, kept
// apart from the program's start-up (whose page tools share names with the paint tools).

#include "platform/Geometry.h"

#include <functional>

class QWidget;

namespace editorsteps {

// Mouse movements of the drag, each followed by the view's painting.
inline constexpr int kMoves = 16;
// The ellipse's box in the picture's pixels, inside what the Image Editor shows at 10 per
// cent.
inline constexpr platform::Rect kBox(200, 200, 4200, 3200);

// In the Image Editor given (the active modal window): zooms out to 10 per cent, then step
// 0 draws the ellipse with the Ellipse button and a drag, step 1 clicks Undo, Redo follows
// unmeasured, and step 2 clicks OK; begin(step) and end(step) are called around each, but
// for the end of step 2, which comes when the page shows the result. lineWidth is the width
// the ellipse is drawn with. False, and the editor cancelled, when a step cannot be taken.
bool WorkInEditor(QWidget* editor, const std::function<void(int)>& begin,
                  const std::function<void(int)>& end, int& lineWidth);

} // namespace editorsteps
