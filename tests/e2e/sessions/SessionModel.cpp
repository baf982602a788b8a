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

void SessionModel::Frame::Forget() {
    name.reset();
    displayTime.reset();
    colour.reset();
    transition.reset();
    for (Object& object : objects) {
        object.rect.reset();
        object.angle.reset();
    }
}

void SessionModel::Record() {
    undo.push_back(Page());
    if (int(undo.size()) > undoLimit) {
        undo.erase(undo.begin());
    }
    redo.clear();
    ++stepsSinceClear;
    modified = true;
}

void SessionModel::ForgetHistory() {
    undo.clear();
    redo.clear();
    stepsSinceClear = 0;
}

void SessionModel::Undo() {
    redo.push_back(Page());
    Page() = undo.back();
    undo.pop_back();
    modified = true;
}

void SessionModel::Redo() {
    undo.push_back(Page());
    Page() = redo.back();
    redo.pop_back();
    modified = true;
}

void SessionModel::Go(int index) {
    if (index != current) {
        ForgetHistory();
    }
    current = std::clamp(index, 0, int(frames.size()) - 1);
}

void SessionModel::AddInFront(Object object) {
    auto& objects = Page().objects;
    objects.insert(objects.begin(), std::move(object));
}

void SessionModel::RemoveAt(const std::vector<int>& places) {
    std::vector<int> sorted = places;
    std::sort(sorted.rbegin(), sorted.rend());
    auto& objects = Page().objects;
    for (int place : sorted) {
        objects.erase(objects.begin() + place);
    }
}

void SessionModel::MoveBy(const std::vector<int>& places, Point offset) {
    for (int place : places) {
        std::optional<Rect>& rect = Page().objects[size_t(place)].rect;
        if (rect) {
            rect->OffsetRect(offset);
        }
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
    objects.insert(objects.begin() + to, std::move(moved));
}

void SessionModel::PasteInFront(const std::vector<Object>& copies, Point offset) {
    auto& objects = Page().objects;
    std::vector<Object> placed = copies;
    for (Object& copy : placed) {
        if (copy.rect) {
            copy.rect->OffsetRect(offset);
        }
    }
    objects.insert(objects.begin(), placed.begin(), placed.end());
}

void SessionModel::ForgetLines() {
    for (Object& object : Page().objects) {
        if (object.kind == "clsLineObj") {
            object.rect.reset();
            object.angle.reset();
        }
    }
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
