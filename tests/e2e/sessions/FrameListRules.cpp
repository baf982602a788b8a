/*
 * Predicts the Frame List's selection and current frame from clicks and deletions alone.
 * FrameListClick changes the state in place, and the other functions only read what they are
 * given.
 */
#include "FrameListRules.h"

#include <algorithm>

namespace rules {

void FrameListClick(FrameListSelection& list, int clicked, bool ctrl, bool shift) {
    std::vector<int>& selected = list.selected;
    const auto found = std::find(selected.begin(), selected.end(), clicked);
    if (ctrl) {
        if (found != selected.end()) {
            selected.erase(found);
        } else {
            selected.push_back(clicked);
        }
    } else if (shift) {
        // The anchor is read before the selection is cleared. Anchor 4 and a click on 2 give {2,
        // 3, 4}, so the next Shift-click starts from 2.
        const int anchor = selected.empty() ? list.current : selected.front();
        selected.clear();
        for (int i = std::min(anchor, clicked); i <= std::max(anchor, clicked); ++i) {
            selected.push_back(i);
        }
    } else if (clicked != list.current || (selected.size() >= 2 && found == selected.end())) {
        selected.assign(1, clicked);
    }
    if (clicked != list.current) {
        list.current = clicked;
        // With {1, 3} selected and 1 current, a Ctrl-click on 3 leaves {1}, which then becomes
        // {3}.
        if (selected.size() <= 1) {
            selected.assign(1, clicked);
        }
    }
}

bool CurrentAlone(const FrameListSelection& list) {
    return list.selected == std::vector<int>{list.current};
}

std::vector<int> SelectedFrames(const FrameListSelection& list, int count) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
        if (std::find(list.selected.begin(), list.selected.end(), i) != list.selected.end()) {
            frames.push_back(i);
        }
    }
    return frames;
}

int CurrentAfterDeleting(const std::vector<int>& deleted, int current, int count) {
    const int left = count - int(deleted.size());
    if (current < left) {
        return current;
    }
    // The frame before a deleted one, where the list stood when it went (the frames deleted
    // before it had moved it up), taken from the first deleted frame that has one.
    int before = -1;
    // Deleting {0, 3} of four frames with 3 current: frame 0 gives -1, then 3 - 1 - 1 = 1, so
    // index 1 becomes current.
    for (size_t k = 0; k < deleted.size() && before < 0; ++k) {
        before = deleted[k] - int(k) - 1;
    }
    return before >= 0 && before < left ? before : 0;
}

} // namespace rules
