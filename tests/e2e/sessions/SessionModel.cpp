/*
 * Keeps the expected state of an animation as plain values, with an undo and redo history made of
 * whole-page copies. An edit calls Record while the page is still unchanged, then alters the page
 * through the other methods or directly. Undo and Redo swap the page with a stored copy and put
 * the replaced one on the opposite stack. Moving to another frame empties both stacks, since their
 * steps hold no frame index and are put back into whichever page is being edited.
 */
#include "SessionModel.h"

#include <algorithm>
#include <sstream>

using platform::Point;
using platform::Rect;

SessionModel::Kinds SessionModel::Frame::CountKinds() const {
    Kinds kinds;
    for (const Object& object : objects) {
        ++kinds[object.kind];
    }
    return kinds;
}

int SessionModel::Frame::Find(const std::string& name) const {
    for (size_t k = 0; k < objects.size(); ++k) {
        if (objects[k].Name() == name) {
            return int(k);
        }
    }
    return -1;
}

const std::string& SessionModel::Object::Field(const std::string& name) const {
    // A static empty string gives the returned reference something lasting to point at; a missing
    // field therefore reads the same as an empty one.
    static const std::string kNone;
    const auto found = properties.find(name);
    return found == properties.end() ? kNone : found->second;
}

namespace {

// Records of these kinds fold into the latest record of their kind on the same selection.
bool Folds(SessionModel::Edit edit, const SessionModel::Selection& selection) {
    using Edit = SessionModel::Edit;
    switch (edit) {
    case Edit::NudgeOne:
    case Edit::Property:
    case Edit::Rotate:
    case Edit::EditPoints:
        return true;
    case Edit::Drag:
        // Only while several objects are selected together.
        return selection.listed > 0;
    default:
        return false;
    }
}

} // namespace

bool SessionModel::Record(Edit edit, Selection selection) {
    modified = true;
    if (edit == Edit::Insert || edit == Edit::Delete || edit == Edit::ZOrder) {
        regroup.clear();
    }
    // Redo steps go even when the edit folds below and adds no undo step.
    redo.clear();
    if (!undo.empty()) {
        const Step& latest = undo.back();
        if (latest.edit == edit && Folds(edit, selection) &&
            latest.selection.focus == selection.focus &&
            latest.selection.listed == selection.listed) {
            // The latest step already holds the page from before the whole run, so one Undo takes
            // back three nudges in a row.
            return false;
        }
    }
    undo.push_back(Step{Page(), edit, selection, ++lastSerial});
    if (int(undo.size()) > undoLimit) {
        undo.erase(undo.begin());
    }
    // Dropped steps still count: with a limit of 1, a second step makes this 2, which shows the
    // starting page is out of reach.
    ++stepsSinceClear;
    return true;
}

void SessionModel::ForgetHistory() {
    regroup.clear();
    undo.clear();
    redo.clear();
    stepsSinceClear = 0;
}

void SessionModel::ChangeOutsideHistory() {
    modified = true;
    stepsSinceClear = undoLimit + 1;
}

void SessionModel::Undo(Selection now) {
    regroup.clear();
    // Needs a non-empty undo stack; the reference dies at pop_back, so the page is moved out
    // first.
    Step& latest = undo.back();
    redo.push_back(Step{Page(), latest.edit, now, ++lastSerial});
    Page() = std::move(latest.page);
    undo.pop_back();
    modified = true;
}

void SessionModel::Redo(Selection now) {
    Step latest = std::move(redo.back());
    redo.pop_back();
    // The page Redo replaces goes to the undo side, folding as any record does, and the
    // redo side stays.
    std::vector<Step> kept = std::move(redo);
    const int steps = stepsSinceClear;
    Record(latest.edit, now);
    // Undo never lowered this count, so a redone step must not be counted twice.
    stepsSinceClear = steps;
    redo = std::move(kept);
    Page() = std::move(latest.page);
}

void SessionModel::Go(int index) {
    if (index != current) {
        ForgetHistory();
    }
    current = std::clamp(index, 0, int(frames.size()) - 1);
}

void SessionModel::NewView() {
    ForgetHistory();
    nextNumber.clear();
}

void SessionModel::AddInFront(Object object) {
    auto& objects = Page().objects;
    objects.insert(objects.begin(), std::move(object));
}

void SessionModel::RemoveAt(const std::vector<int>& places) {
    std::vector<int> sorted = places;
    // Highest place first, so that erasing 3 leaves place 1 valid; the places must be distinct.
    std::sort(sorted.rbegin(), sorted.rend());
    auto& objects = Page().objects;
    for (int place : sorted) {
        objects.erase(objects.begin() + place);
    }
}

void SessionModel::ChangeOrder(int place, Order order) {
    auto& objects = Page().objects;
    const int last = int(objects.size()) - 1;
    int to = place;
    switch (order) {
    case Order::Forward:
        to = std::max(place - 1, 0);
        break;
    case Order::Backward:
        to = std::min(place + 1, last);
        break;
    case Order::ToFront:
        to = 0;
        break;
    case Order::ToBack:
        to = last;
        break;
    }
    Object moved = objects[size_t(place)];
    objects.erase(objects.begin() + place);
    // The target holds after the erase too: moving place 1 of 4 to the back gives 3, the end of
    // the three left.
    objects.insert(objects.begin() + to, std::move(moved));
}

void SessionModel::InsertAfterCurrent(const std::vector<Frame>& added) {
    frames.insert(frames.begin() + current + 1, added.begin(), added.end());
    Go(current + 1);
    modified = true;
}

std::string Describe(const SessionModel::Kinds& kinds) {
    std::ostringstream out;
    out << "{";
    for (const auto& [kind, count] : kinds) {
        out << " " << kind << ":" << count;
    }
    out << " }";
    return out.str();
}

std::string Describe(const Rect& rect) {
    std::ostringstream out;
    out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
    return out.str();
}
