#pragma once
// What a user's animation must hold after the steps of a session, worked out from what the
// user did and never read back from the program: its frames with their names, display times,
// colours and transitions, the objects of each frame from front to back with their kinds,
// names, unturned rectangles, angles, groups and every property the Property Sheet shows,
// a line's ends and the anchors they are caught by, the frame being edited, the page states
// the view's undo and redo bring back with the kind of each step, and whether the animation
// has changes to save. How the program's rules decide each value is in ObjectRules.
//
// Only an animation the user did not make in the session (the sample it starts from) is
// known by its kinds and places alone: its objects' other values are taken from the program
// at the first comparison, and from then on they are the model's own.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SessionModel {
    // The kinds of objects, counted by class name.
    using Kinds = std::map<std::string, int>;

    // One end of a straight line: the (Name) of the object it is caught by (empty when it
    // is free) and the id of that object's anchor.
    struct LineEnd {
        std::string target;
        int anchor = -1;
        friend bool operator==(const LineEnd&, const LineEnd&) = default;
    };

    struct Object {
        std::string kind;
        // The rectangle before turning, and the angle; unknown only for an object of an
        // animation the session did not make, until the first comparison.
        std::optional<platform::Rect> rect;
        std::optional<double> angle;
        // The position rectangle: the rectangle, or for a turned shape the bounds of its
        // turned outline, whose points (on the page) are kept as last worked out.
        std::optional<platform::Rect> bounds;
        std::vector<platform::Point> drawn;
        // The object's values by field (ObjectRules names them): its name, colours, widths,
        // styles, words, arrowheads and picture settings, as the object holds them.
        std::map<std::string, std::string> properties;
        // The group the object belongs to (-1 for none), as the model numbers groups, and on
        // the member that carries the group's record, the group's frame.
        int group = -1;
        std::optional<platform::Rect> groupFrame;
        // A straight line: the corners of its rectangle it joins (the corner code), whether
        // it runs from the second to the first, and what its first and second ends are
        // caught by.
        int corner = 0;
        bool swap = true;
        LineEnd ends[2];
        // The handle of the latest drag of the line's tracker (-1 none; 8 a move), by which
        // a line turned over by the drag keeps its direction.
        int lastHandle = -1;
        // How many line ends the object's anchors hold, as its anchors count them.
        int linked = 0;
        // The smallest size its tracker lets a drag leave of it, on the screen.
        platform::Size minimum{10, 10};
        // A polyline or stroke: its vertices, relative to the centre of its rectangle.
        std::vector<platform::Point> vertices;
        // A picture: the size of its pixels, and the pixels when the model knows them.
        QSize picture;
        std::optional<QImage> pixels;
        // The font its words are measured and drawn in.
        platform::LogFont font;
        // Known only by kind and place (see the top of this file).
        bool takenFromProgram = false;

        const std::string& Field(const std::string& name) const;
        std::string Name() const { return Field("name"); }
    };

    struct Frame {
        // Front first, as the frame stacks them.
        std::vector<Object> objects;
        std::optional<QString> name;
        std::optional<int> displayTime;
        std::optional<uint32_t> colour;
        std::optional<int> transition;

        Kinds CountKinds() const;
        // The place of the object with the name, -1 when none has it.
        int Find(const std::string& name) const;
    };

    std::vector<Frame> frames{Frame{}};
    int current = 0;
    // The background frame drawn under every frame: its name, colour and objects, which
    // the animation's file keeps.
    Frame background;
    // Whether the background frame is being edited (View > Background): the page shown and
    // edited is then the background frame, while the current frame stays current.
    bool editingBackground = false;

    // The kinds of edit the view records, by the action code of the record.
    enum class Edit : unsigned {
        Insert = 26674,
        NudgeOne = 26675,
        Drag = 26676,
        ZOrder = 26677,
        Property = 26678,
        Delete = 26679,
        Aligning = 26680,
        Spacing = 26681,
        Rotate = 26683,
        EditPoints = 26684,
        GroupUngroup = 26686,
        TextEdit = 26687,
        EditImage = 27264,
    };
    // The view's selection when a record is taken: the focused object's place on the page
    // (-1 for none) and how many objects the selection list holds (0 for one object alone).
    struct Selection {
        int focus = -1;
        int listed = 0;
    };
    // A page state Undo or Redo brings back, with the record's kind and the selection it
    // was taken with; serial tells the records apart.
    struct Step {
        Frame page;
        Edit edit;
        Selection selection;
        uint64_t serial = 0;
    };
    // The records of the frame being edited, oldest first: the page states before each undo
    // step, and those Redo brings back, latest undone last. Leaving the frame forgets them.
    std::vector<Step> undo;
    std::vector<Step> redo;
    // The view keeps this many undo records; older ones are dropped.
    int undoLimit = 1;
    // Steps recorded since the history was last emptied; more than undoLimit means that
    // undoing everything no longer reaches the page it started from.
    int stepsSinceClear = 0;
    // Whether the animation has changes that a save would keep.
    bool modified = false;
    // Whether the view shows the grid and snaps to it. The file does not keep it: every view
    // starts from the options, which the last view to show or hide the grid set.
    bool gridOn = false;
    uint64_t lastSerial = 0;
    // The view's numbers of default names: for each kind, the number its next name tries
    // first. A new view (an animation opened or started) starts them afresh.
    std::map<std::string, int> nextNumber;
    // The objects the latest Ungroup set free, by place, in the order it listed them: what
    // Regroup groups again. A record that adds, removes or reorders objects forgets them, and
    // so do Group, Undo and a history started afresh.
    std::vector<int> regroup;
    // The model's last group id: its own numbering, apart from the ids of groups taken from
    // the program (groups are compared by which objects they hold together).
    int groupCounter = 1 << 20;

    // The page shown and edited: the current frame, or the background frame while it is
    // edited.
    Frame& Page() { return editingBackground ? background : frames[size_t(current)]; }

    // An edit of the page of the kind, the page as it is now being what Undo brings back:
    // the animation changes, and the record becomes an undo step of its own unless it folds
    // into the latest one (a drag of a multiple selection, a keyboard nudge, a property, a
    // turn or a point edit following one of its kind on as large a selection with the same
    // focus); true when it stands on its own.
    bool Record(Edit edit, Selection selection);
    void ForgetHistory();
    // A change to save that the history does not hold (the animation's settings, frames
    // added or taken away beside the one shown): undoing everything no longer reaches what
    // the history started from.
    void ChangeOutsideHistory();
    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    // Undo and Redo with the selection the view has when the key is pressed: each keeps the
    // page it replaces on the other side, and Redo's record folds into the latest undo
    // record as any record does.
    void Undo(Selection now);
    void Redo(Selection now);
    // Showing another frame starts its history afresh.
    void Go(int index);
    // A new view on an animation opened or started: its history and default names start
    // afresh.
    void NewView();

    // A new object at the front of the page.
    void AddInFront(Object object);
    // The objects at the places (front first) leave the page.
    void RemoveAt(const std::vector<int>& places);
    // The four commands of the Order menu on the object at the place: one place toward the
    // front or the back, or all the way.
    enum class Order { Forward, Backward, ToFront, ToBack };
    void ChangeOrder(int place, Order order);
    // New frames after the current one (Add Frame, Duplicate Frame); the first becomes
    // current.
    void InsertAfterCurrent(const std::vector<Frame>& added);
};

std::string Describe(const SessionModel::Kinds& kinds);
std::string Describe(const platform::Rect& rect);
