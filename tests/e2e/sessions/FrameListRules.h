#pragma once
// How the Frame List answers the user, worked out for the sessions' model from the rules the
// list follows, never read back from the program: which frames a click selects and which it
// makes current, and what Duplicate Frame and Delete Frames then do with the frames it
// selects.

#include <vector>

namespace rules {

// The frames selected in the list, in the order the clicks added them, and the current one.
struct FrameListSelection {
    std::vector<int> selected;
    int current = 0;
};

// A click on the thumbnail of frame `clicked`: Ctrl takes it out of the selection or adds it
// at its end; Shift selects the run from the first selected frame (the current one when
// Ctrl-clicks emptied the selection) to it; a plain click selects it alone, unless it is the
// current frame and the selection holds it among others. The clicked frame becomes current;
// making another frame current lays the list out again, where a selection of one frame or
// none follows the current frame.
void FrameListClick(FrameListSelection& list, int clicked, bool ctrl, bool shift);

// Whether the list's selection is the current frame alone, as every other step leaves it.
bool CurrentAlone(const FrameListSelection& list);

// The frames, in increasing order, of the list's selection that exist among `count`.
std::vector<int> SelectedFrames(const FrameListSelection& list, int count);

// Delete Frames on the selected frames of `count` (fewer than all): the index of the frame
// current afterwards, which stays where it was when it still names a frame, else the frame
// before the first deleted one that has a frame before it, else the first; the frame list
// then selects it alone.
int CurrentAfterDeleting(const std::vector<int>& deleted, int current, int count);

} // namespace rules
