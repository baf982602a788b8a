#pragma once
// What a user's animation must hold after the steps of a session: its frames, the kinds of
// objects on each, the frame being edited, and the page states the view's undo and redo
// can bring back. It follows what the user asked for, never what the program did.

#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

struct SessionModel {
    // The kinds of the objects of one frame, counted by class name.
    using Frame = std::map<std::string, int>;

    std::vector<Frame> frames{Frame{}};
    int current = 0;
    // The page states before each undo step of the frame being edited, oldest first, and
    // the states Redo brings back, latest undone last. Leaving the frame forgets them.
    std::vector<Frame> undo;
    std::vector<Frame> redo;
    // The view keeps this many undo steps; older ones are dropped.
    int undoLimit = 11;
    // Steps recorded since the history was last emptied; more than undoLimit means that
    // undoing everything no longer reaches the page it started from.
    int stepsSinceClear = 0;

    Frame& Page() { return frames[size_t(current)]; }
    static int Count(const Frame& frame) {
        int n = 0;
        for (const auto& [kind, count] : frame) {
            n += count;
        }
        return n;
    }
    static void Add(Frame& frame, const Frame& more) {
        for (const auto& [kind, count] : more) {
            frame[kind] += count;
        }
    }
    static void Remove(Frame& frame, const Frame& gone) {
        for (const auto& [kind, count] : gone) {
            frame[kind] -= count;
            if (frame[kind] == 0) {
                frame.erase(kind);
            }
        }
    }

    // An edit of the page that the view records as one undo step.
    void Record() {
        undo.push_back(Page());
        if (int(undo.size()) > undoLimit) {
            undo.erase(undo.begin());
        }
        redo.clear();
        ++stepsSinceClear;
    }
    void ForgetHistory() {
        undo.clear();
        redo.clear();
        stepsSinceClear = 0;
    }
    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    void Undo() {
        redo.push_back(Page());
        Page() = undo.back();
        undo.pop_back();
    }
    void Redo() {
        undo.push_back(Page());
        Page() = redo.back();
        redo.pop_back();
    }
    // Showing another frame starts its history afresh.
    void Go(int index) {
        if (index != current) {
            ForgetHistory();
        }
        current = std::clamp(index, 0, int(frames.size()) - 1);
    }
};
