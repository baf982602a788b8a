#pragma once
// What a user's animation must hold after the steps of a session, worked out from what the
// user did and never read back from the program: its frames with their names, display times,
// colours and transitions, the objects of each frame from front to back with their kinds,
// unturned rectangles, angles and the properties the user set, the frame being edited, the
// page states the view's undo and redo bring back, and whether the animation has changes to
// save.
//
// Where the user's action decides a value by a rule the model does not work out (the size of
// a text as typed, a line's ends caught by an anchor, an alignment), the step marks the value
// unknown, and the model takes it from the program at the next comparison; from then on it is
// the model's own again.

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SessionModel {
    // The kinds of objects, counted by class name.
    using Kinds = std::map<std::string, int>;

    struct Object {
        std::string kind;
        // The rectangle before turning, and the angle; unknown until the next comparison.
        std::optional<platform::Rect> rect;
        std::optional<double> angle;
        // Values of the Property Sheet's rows the user set, by the row's name.
        std::map<std::string, std::string> properties;
        // How many pixels across and down the unturned rectangle may lie away from the
        // model's at the next comparison, its size the same: a turned outline's points are
        // truncated toward zero, so an outline moved to a typed side may take its unturned
        // rectangle a pixel further or less far than the side moved. None after that
        // comparison.
        platform::Point slack{0, 0};
    };

    struct Frame {
        // Front first, as the frame stacks them.
        std::vector<Object> objects;
        // False after a step that may have put the objects in another order (grouping):
        // their kinds are compared by count and the order taken from the program.
        bool orderKnown = true;
        std::optional<QString> name;
        std::optional<int> displayTime;
        std::optional<uint32_t> colour;
        std::optional<int> transition;

        Kinds CountKinds() const;
        // The frame's properties and every object's geometry become unknown.
        void Forget();
    };

    std::vector<Frame> frames{Frame{}};
    int current = 0;
    // The page states before each undo step of the frame being edited, oldest first, and
    // the states Redo brings back, latest undone last. Leaving the frame forgets them.
    std::vector<Frame> undo;
    std::vector<Frame> redo;
    // The view keeps this many undo steps; older ones are dropped.
    int undoLimit = 1;
    // Steps recorded since the history was last emptied; more than undoLimit means that
    // undoing everything no longer reaches the page it started from.
    int stepsSinceClear = 0;
    // Whether the animation has changes that a save would keep.
    bool modified = false;

    Frame& Page() { return frames[size_t(current)]; }

    // An edit of the page that the view records as one undo step; the animation changes.
    void Record();
    void ForgetHistory();
    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    void Undo();
    void Redo();
    // Showing another frame starts its history afresh.
    void Go(int index);

    // A new object at the front of the page.
    void AddInFront(Object object);
    // The objects at the places (front first) leave the page.
    void RemoveAt(const std::vector<int>& places);
    // Each object at the places moves by the offset, its size and angle kept.
    void MoveBy(const std::vector<int>& places, platform::Point offset);
    // The four commands of the Order menu on the object at the place: one place toward the
    // front or the back, or all the way.
    enum class Order { Forward, Backward, ToFront, ToBack };
    void ChangeOrder(int place, Order order);
    // Copies of the objects, pasted: they keep their stacking among themselves and go in
    // front of the others, each moved by the offset.
    void PasteInFront(const std::vector<Object>& copies, platform::Point offset);
    // Lines may follow the objects their ends are caught by: their geometry is taken anew.
    void ForgetLines();
    // New frames after the current one (Add Frame, Duplicate Frame); the first becomes
    // current.
    void InsertAfterCurrent(const std::vector<Frame>& added);
};

std::string Describe(const SessionModel::Kinds& kinds);
std::string Describe(const platform::Rect& rect);
