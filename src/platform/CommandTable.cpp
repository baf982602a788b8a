/*
 * Holds the program's commands as static tables and derives from them the menus, the shortcuts and
 * the ids that get an action. Menus start as trees of Item that name commands by id; Build drops
 * what an open or closed animation hides, fills in the texts from the entries and tidies the
 * separators. CommandIds gathers the ids of the routed menus, the accelerators and the toolbar,
 * and CommandRouter makes one action for each. The public tables are built once, at first use, and
 * handed out by const reference; their calls run down towards Entries, which must not call back.
 */
#include "platform/CommandTable.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform {
namespace {

using namespace cmd;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// Lets a key without modifiers be written in the same form as the others: kNone | Qt::Key_F8
// beside kCtrl | Qt::Key_N.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// The keypad's plus and minus keys, told apart from the main keyboard's.
constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

// --- the menus, described by command ---------------------------------------------------------

// Where an item of a description is shown: the two menu bars share one description.
enum class Shown { Always, WithAnimation, WithoutAnimation };

struct Item {
    MenuItem::Kind kind = MenuItem::Kind::Separator;
    unsigned id = 0;
    const char16_t* text = nullptr; // a submenu's title; a command's text where not the entry's
    Shown shown = Shown::Always;
    // A vector may be declared over the type still being defined, which lets menus nest by value.
    // The list stays empty for commands and separators, and that ends the recursion in Build.
    std::vector<Item> items;
};

// A null text makes the item follow its entry: an edit in Entries then reaches every menu that
// names the command without wording of its own.
Item Cmd(unsigned id, const char16_t* text = nullptr) {
    return {MenuItem::Kind::Command, id, text, Shown::Always, {}};
}

// An Item with its defaults is a separator, with id 0 and no text. Another default kind would
// change the separators of all the menus.
Item Sep() {
    return {};
}

// The id stays 0, as a submenu is not a command; Collect passes over it and goes on into its
// items. The list is taken by value and moved on, which saves copying a nested menu once more.
Item Popup(const char16_t* title, std::vector<Item> items) {
    return {MenuItem::Kind::Submenu, 0, title, Shown::Always, std::move(items)};
}

// Only on the menu bar of an open animation.
Item WithAnimation(Item item) {
    // The parameter is a copy, so the mark touches no other item. On a submenu it covers the
    // contents too, since Build drops a hidden submenu before looking inside; the items within
    // need no marks.
    item.shown = Shown::WithAnimation;
    return item;
}

// Only on the menu bar shown while no animation is open.
Item WithoutAnimation(Item item) {
    // An item holds a single mark, so wrapping it in both functions would keep only the outer one.
    // A command wanted on both bars with different texts is listed twice instead, as kOpenLibrary
    // is.
    item.shown = Shown::WithoutAnimation;
    return item;
}

// The object submenus that the Object menu and the object's context menu share.
Item OrderMenu() {
    // Each call makes a new tree, so the menus share no nodes. DropDownItems lists the same four
    // commands separately under kOrderBox and does not follow a change made here.
    return Popup(u"&Order",
                 {Cmd(kBringForward), Cmd(kSendBackward), Cmd(kBringToFront), Cmd(kSendToBack)});
}

Item GroupMenu() {
    return Popup(u"&Group", {Cmd(kGroup), Cmd(kUngroup), Cmd(kRegroup)});
}

Item RotateMenu() {
    return Popup(u"&Rotate", {Cmd(kFreeRotate), Cmd(kUnrotate), Cmd(kRotateRight)});
}

// Both menu bars. The bar without an animation leaves out what only an animation has (the
// Edit, Frame, Object and Go menus and the items marked WithAnimation), shows Print Setup in
// their place and names Open Library without the dots, as it opens no dialog of the
// animation's.
std::vector<Item> MenuBars() {
    // Separators stand unmarked between the groups, and Build removes the surplus when groups are
    // hidden. In the File menu without an animation, New and Open are followed by four separators
    // with nothing visible between them; one stays, giving New, Open, separator, Print Setup,
    // separator, Recent File, separator, Exit. The bar has eight menus with an animation and four
    // without: File, View, Tools and Help.
    return {
        Popup(u"&File",
              {
                  Cmd(kFileNew),
                  Cmd(kFileOpen),
                  WithAnimation(Cmd(kFileClose)),
                  Sep(),
                  WithAnimation(Cmd(kFileSave)),
                  WithAnimation(Cmd(kFileSaveAs)),
                  Sep(),
                  WithAnimation(Cmd(kSaveAsGif)),
                  WithAnimation(Cmd(kExportHtml)),
                  Sep(),
                  WithAnimation(Cmd(kAnimationProperties)),
                  Sep(),
                  WithoutAnimation(Cmd(kPrintSetup)),
                  WithAnimation(Cmd(kFilePrint)),
                  WithAnimation(Cmd(kFilePrintPreview)),
                  Sep(),
                  Cmd(kRecentFile),
                  Sep(),
                  Cmd(kExit),
              }),
        WithAnimation(Popup(u"&Edit",
                            {
                                Cmd(kEditUndo),
                                Cmd(kEditRedo),
                                Sep(),
                                Cmd(kEditCut),
                                Cmd(kEditCopy),
                                Cmd(kEditPaste),
                                Cmd(kEditSelectAll),
                                Sep(),
                                Cmd(kEditDelete),
                            })),
        Popup(u"&View",
              {
                  Cmd(kFrameList),
                  WithAnimation(Cmd(kToolbox)),
                  Cmd(kViewLibrary),
                  Cmd(kStatusBar),
                  Sep(),
                  Cmd(kStandardBar),
                  WithAnimation(Cmd(kLayoutToolbar)),
                  Sep(),
                  WithAnimation(Cmd(kGrid)),
                  WithAnimation(Cmd(kGridSettings)),
                  Sep(),
                  WithAnimation(Cmd(kZoomIn)),
                  WithAnimation(Cmd(kZoomOut)),
                  WithAnimation(Cmd(kZoom100)),
                  Sep(),
                  WithAnimation(Cmd(kBackground)),
                  Cmd(kProperties),
              }),
        WithAnimation(Popup(u"F&rame",
                            {
                                Cmd(kAddNewFrame),
                                Cmd(kDuplicateFrame),
                                Cmd(kMoveFrame),
                                Sep(),
                                Cmd(kDeleteFrames),
                                Sep(),
                                Cmd(kInsertFrameTransition),
                                Sep(),
                                Cmd(kAnimationProperties),
                            })),
        WithAnimation(Popup(
            u"&Object",
            {
                Popup(u"&Align Objects",
                      {
                          Cmd(kAlignLeft),
                          Cmd(kAlignRight),
                          Cmd(kAlignTop),
                          Cmd(kAlignBottom),
                          Sep(),
                          Cmd(kAlignVertMiddle),
                          Cmd(kAlignHorzMiddle),
                      }),
                Popup(u"Space &Evenly", {Cmd(kSpaceAcross), Cmd(kSpaceDown)}),
                Popup(u"&Center in Frame", {Cmd(kCenterVertical), Cmd(kCenterHorizontal)}),
                Popup(u"&Make Same Size", {Cmd(kSameWidth), Cmd(kSameHeight), Cmd(kSameSize)}),
                Sep(),
                OrderMenu(),
                GroupMenu(),
                RotateMenu(),
                Sep(),
                Cmd(kEditImage),
                Cmd(kEditPoints),
                Cmd(kOpenClosePolyline),
                Sep(),
                Cmd(kProperties),
            })),
        WithAnimation(Popup(u"&Go",
                            {
                                Cmd(kPreviousFrame),
                                Cmd(kNextFrame),
                                Sep(),
                                Cmd(kFirstFrame),
                                Cmd(kLastFrame),
                                Sep(),
                                Cmd(kPreview),
                                Cmd(kPreviewInBrowser),
                            })),
        Popup(u"&Tools",
              {
                  WithoutAnimation(Cmd(kOpenLibrary)),
                  WithAnimation(Cmd(kOpenLibrary, u"&Open Library...")),
                  Cmd(kCloseLibrary),
                  Cmd(kNewLibrary),
                  Sep(),
                  WithAnimation(Cmd(kOptions)),
              }),
        Popup(u"&Help",
              {
                  Cmd(kFiveEasySteps),
                  Cmd(kHelpFile),
                  Cmd(kHelpIndex),
                  Sep(),
                  Cmd(kMakerWebPage),
                  Sep(),
                  Cmd(kAbout),
              }),
    };
}

// The commands sit one level down: the list holds a single submenu titled Frame, whose items are
// the popup's contents. No item is marked, so the menu is the same with or without an animation.
// Duplicate is worded here in the singular, while the menu bar shows the entry's plural text.
std::vector<Item> FrameContextMenu() {
    return {
        Popup(u"Frame",
              {
                  Cmd(kEditPaste),
                  Sep(),
                  Cmd(kZoomIn),
                  Cmd(kZoomOut),
                  Cmd(kZoom100),
                  Sep(),
                  Cmd(kFrameList),
                  Cmd(kToolbox),
                  Cmd(kViewLibrary),
                  Cmd(kGrid),
                  Cmd(kBackground),
                  Sep(),
                  Cmd(kAddNewFrame),
                  Cmd(kDuplicateFrame, u"D&uplicate Frame"),
                  Cmd(kMoveFrame),
                  Cmd(kDeleteFrames),
                  Cmd(kInsertFrameTransition),
                  Sep(),
                  Cmd(kOptions),
                  Cmd(kAbout),
                  Sep(),
                  Cmd(kFrameProperties),
                  Cmd(kAnimationProperties),
              }),
    };
}

std::vector<Item> ObjectContextMenu() {
    return {
        Popup(u"Object",
              {
                  Cmd(kEditDelete),
                  Sep(),
                  Cmd(kEditCut),
                  Cmd(kEditCopy),
                  Cmd(kEditPaste),
                  Sep(),
                  OrderMenu(),
                  GroupMenu(),
                  RotateMenu(),
                  Sep(),
                  Cmd(kEditImage),
                  Cmd(kEditPoints),
                  Cmd(kOpenClosePolyline),
                  Sep(),
                  Cmd(kBackground),
                  Cmd(kProperties),
              }),
    };
}

// kFrameProperties is on neither menu bar, has no key and is not on the toolbar, so this menu and
// the frame's context menu are what bring it into CommandIds. Taken out of both, it would have no
// action.
std::vector<Item> FrameListMenu() {
    return {
        Popup(u"Frame List",
              {
                  Cmd(kFrameList),
                  Sep(),
                  Cmd(kAddNewFrame),
                  Cmd(kDuplicateFrame, u"D&uplicate Frame"),
                  Cmd(kMoveFrame),
                  Cmd(kDeleteFrames),
                  Sep(),
                  Cmd(kPreviousFrame),
                  Cmd(kNextFrame),
                  Sep(),
                  Cmd(kInsertFrameTransition),
                  Cmd(kFrameProperties),
              }),
    };
}

// The library pane's popups: its own commands, then those of the library files.
std::vector<Item> LibraryMenu(std::vector<Item> items) {
    // The caller's list comes first and ends with a separator to set it apart from these three
    // commands. The texts given here replace the entries' words in the library popups: the entry
    // of kCloseLibrary reads Close Li&brary, the popup Clo&se Library.
    items.push_back(Cmd(kOpenLibrary, u"&Open Library..."));
    items.push_back(Cmd(kNewLibrary));
    items.push_back(Cmd(kCloseLibrary, u"Clo&se Library"));
    return {Popup(u"Library", std::move(items))};
}

std::vector<Item> LibraryItemMenu() {
    // Eleven items once LibraryMenu has added its three. Copy, paste and remove are separate
    // commands from those of the Edit menu, with ids and texts of their own and no keys.
    return LibraryMenu({
        Cmd(kLibraryCopy),
        Cmd(kLibraryPaste),
        Cmd(kLibraryRemove),
        Sep(),
        Cmd(kViewIconsAndNames),
        Cmd(kViewIconsOnly),
        Cmd(kViewNamesOnly),
        Sep(),
    });
}

std::vector<Item> LibraryRowMenu() {
    // The library popups are not among the routed menus, so kActivateLibrary, which is listed
    // nowhere else, gets no action from CommandIds.
    return LibraryMenu({Cmd(kActivateLibrary), Sep()});
}

// Chooses by kind first and by the item's own text second. A separator takes the path of a command
// without a text: its id 0 has no entry, so Text gives an empty string.
QString ItemText(const Item& item) {
    if (item.kind == MenuItem::Kind::Submenu) {
        return QString::fromUtf16(item.text);
    }
    // Text adds the key itself, so nothing more is needed: Cmd(kEditUndo) becomes &Undo, a tab and
    // Ctrl+Z.
    if (item.text == nullptr) {
        return CommandTable::Text(item.id);
    }
    // An item's own text replaces the words but not the key, which still comes from the entry. An
    // override therefore holds only the words, and a later change of key shows up in it too.
    const CommandEntry* entry = CommandTable::Find(item.id);
    QString text = QString::fromUtf16(item.text);
    // The id may have no entry, and an entry may have no key. kDuplicateFrame has an entry without
    // a key, so its override stays D&uplicate Frame with no tab after it.
    if (entry != nullptr && entry->key.label != nullptr) {
        text += u'\t' + QString::fromUtf16(entry->key.label);
    }
    return text;
}

// The items shown with or without an animation. A submenu left empty goes, and so does a
// separator left at the start or the end of its menu or beside another.
std::vector<MenuItem> Build(const std::vector<Item>& items, bool animation) {
    // Naming the mark to leave out, rather than the one to show, lets Always pass without a test
    // of its own. With an animation open, WithoutAnimation is hidden and the other two pass.
    const Shown hidden = animation ? Shown::WithoutAnimation : Shown::WithAnimation;
    std::vector<MenuItem> built;
    for (const Item& item : items) {
        // Skipped before the recursion, so a hidden submenu goes with all it contains, whatever
        // marks are inside. Nothing is added to built, which is why the separators on both sides
        // of a hidden group meet.
        if (item.shown == hidden) {
            continue;
        }
        // The children are built first, with the same flag, because whether a submenu stays
        // depends on what is left of them.
        MenuItem next{item.kind, item.id, ItemText(item), Build(item.items, animation)};
        const bool separator = next.kind == MenuItem::Kind::Separator;
        // A separator is judged against what has been kept so far, not against its neighbour in
        // the description. In the View menu without an animation the grid, zoom and background
        // commands are hidden, so the three separators after Standard Toolbar become one.
        if ((next.kind == MenuItem::Kind::Submenu && next.items.empty()) ||
            (separator && (built.empty() || built.back().kind == MenuItem::Kind::Separator))) {
            continue;
        }
        built.push_back(std::move(next));
    }
    // Only the end of the list shows that no item followed the last separator. The Tools menu
    // without an animation hides Options, so the separator before it goes here and three commands
    // remain. One removal is enough, as two separators are never kept in a row.
    if (!built.empty() && built.back().kind == MenuItem::Kind::Separator) {
        built.pop_back();
    }
    return built;
}

// Adds to the set without clearing it, so CommandIds can run it over one menu after another and
// get their union.
void Collect(const std::vector<MenuItem>& items, std::set<unsigned>& ids) {
    for (const MenuItem& item : items) {
        // Separators and submenus have id 0. An action made for it could not be told from a
        // foreign one, since CommandRouter::IdOf answers 0 for those.
        if (item.kind == MenuItem::Kind::Command) {
            ids.insert(item.id);
        }
        Collect(item.items, ids);
    }
}

// The menus whose commands get an action of the router.
constexpr unsigned kRoutedMenus[] = {
    CommandTable::kMainMenu, CommandTable::kAnimationMenu, CommandTable::kFrameContextMenu,
    CommandTable::kObjectContextMenu, CommandTable::kFrameListMenu};

} // namespace

// The menus, the accelerators and Text all read a command's words and key from here. A new command
// needs an id in CommandIds.h and a row in this table, and it gets an action only when a routed
// menu, a key or the toolbar also brings it into CommandIds.
const std::vector<CommandEntry>& CommandTable::Entries() {
    // The fields go by position. A null text means there is no item text, as for the boxes and
    // tools, and empty braces mean there is no key. A picture may serve several rows: cut belongs
    // to both kEditCut and kPaintCut. A key and its label stand side by side but nothing compares
    // them, so change both together. Rows should not share an id, since Find stops at the first,
    // nor a key, which Qt treats as ambiguous between enabled actions.
    static const std::vector<CommandEntry> entries = {
        // File
        {kFileNew,
         u"&New...",
         {kCtrl | Qt::Key_N, u"Ctrl+N"},
         "new",
         u"Create a new animation",
         u"New"},
        {kFileOpen,
         u"&Open...",
         {kCtrl | Qt::Key_O, u"Ctrl+O"},
         "open",
         u"Open an existing animation",
         u"Open"},
        {kFileClose, u"&Close", {}, "close", u"Close the animation", u"Close"},
        {kFileSave,
         u"&Save",
         {kCtrl | Qt::Key_S, u"Ctrl+S"},
         "save",
         u"Save the animation",
         u"Save"},
        {kFileSaveAs,
         u"Save as Quillaret file...",
         {},
         "save-as",
         u"Save to another work file",
         u"Save As"},
        {kPrintSetup,
         u"P&rint Setup...",
         {},
         "print-setup",
         u"Change the printer and printing options",
         u"Print Setup"},
        {kFilePrint,
         u"&Print...",
         {kCtrl | Qt::Key_P, u"Ctrl+P"},
         "print",
         u"Print the current frame",
         u"Print"},
        {kFilePrintPreview,
         u"Print Pre&view",
         {},
         "print-preview",
         u"Display the current frame as it will be printed",
         u"Print Preview"},
        {kRecentFile, u"Recent File", {}, nullptr, u"Open this animation", u"Recent File"},
        {kSaveAsGif,
         u"Save as &GIF File...",
         {},
         "save-gif",
         u"Save to an animated GIF file",
         u"Save as GIF"},
        {kExportHtml,
         u"Export to &HTML File...",
         {},
         "export-html",
         u"Export the current GIF animation to an HTML file",
         u"Export to HTML"},
        {kAnimationProperties,
         u"&Animation Properties...",
         {},
         "animation-properties",
         u"Set the size, timing and looping of the animation",
         u"Animation Properties"},
        {kExit,
         u"E&xit",
         {},
         "exit",
         u"Quit the application; prompts to save the animation",
         u"Exit"},

        // Edit
        {kEditUndo,
         u"&Undo",
         {kCtrl | Qt::Key_Z, u"Ctrl+Z"},
         "undo",
         u"Undo the last action",
         u"Undo"},
        {kEditRedo,
         u"&Redo",
         {kCtrl | Qt::Key_Y, u"Ctrl+Y"},
         "redo",
         u"Redo the previously undone action",
         u"Redo"},
        {kEditCut,
         u"Cu&t",
         {kCtrl | Qt::Key_X, u"Ctrl+X"},
         "cut",
         u"Cut the selection and put it on the Clipboard",
         u"Cut"},
        {kEditCopy,
         u"&Copy",
         {kCtrl | Qt::Key_C, u"Ctrl+C"},
         "copy",
         u"Copy the selection and put it on the Clipboard",
         u"Copy"},
        {kEditPaste,
         u"&Paste",
         {kCtrl | Qt::Key_V, u"Ctrl+V"},
         "paste",
         u"Insert the Clipboard contents",
         u"Paste"},
        {kEditSelectAll,
         u"Select &All",
         {kCtrl | Qt::Key_A, u"Ctrl+A"},
         "select-all",
         u"Select all the objects of the frame",
         u"Select All"},
        {kEditDelete,
         u"&Delete",
         {kNone | Qt::Key_Delete, u"Del"},
         "delete",
         u"Delete the selection",
         u"Delete"},

        // View
        {kFrameList,
         u"&Frame List",
         {kShift | Qt::Key_F1, u"Shift+F1"},
         "frame-list",
         u"Show or hide the frame list",
         u"Frame List"},
        {kToolbox,
         u"&Toolbox",
         {kShift | Qt::Key_F2, u"Shift+F2"},
         "toolbox",
         u"Show or hide the toolbox",
         u"Toolbox"},
        {kViewLibrary,
         u"Li&brary",
         {kShift | Qt::Key_F3, u"Shift+F3"},
         "library",
         u"Show or hide the library",
         u"Library"},
        {kStatusBar,
         u"Stat&us Bar",
         {},
         "status-bar",
         u"Show or hide the status bar",
         u"Status Bar"},
        {kStandardBar,
         u"&Standard Toolbar",
         {kShift | Qt::Key_F4, u"Shift+F4"},
         "standard-toolbar",
         u"Show or hide the Standard toolbar",
         u"Standard Toolbar"},
        {kLayoutToolbar,
         u"L&ayout Toolbar",
         {},
         "layout-toolbar",
         u"Show or hide the Layout toolbar",
         u"Layout Toolbar"},
        {kGrid,
         u"&Grid",
         {},
         "grid",
         u"Show the grid and snap objects to it",
         u"Show and snap to the grid"},
        {kGridSettings,
         u"G&rid Settings...",
         {},
         "grid-settings",
         u"Set the spacing of the grid",
         u"Grid Settings"},
        {kZoomIn, u"Zoom &In", {}, "zoom-in", u"Enlarge the view of the frame", u"Zoom In"},
        {kZoomOut, u"Zoom &Out", {}, "zoom-out", u"Reduce the view of the frame", u"Zoom Out"},
        {kZoom100,
         u"Zoom &1:1",
         {},
         "zoom-actual",
         u"Show the frame at its actual size",
         u"Zoom to 1:1"},
        {kBackground,
         u"Ba&ckground",
         {kNone | Qt::Key_F4, u"F4"},
         "background",
         u"Edit the background shared by all frames",
         u"Background"},
        {kProperties,
         u"Object Proper&ties",
         {Qt::AltModifier | Qt::Key_Return, u"Alt+Enter"},
         "properties",
         u"Show or hide the properties of the selected object",
         u"Properties"},

        // Frame
        {kFrameProperties,
         u"&Frame Properties",
         {},
         "properties",
         u"Set frame properties",
         u"Frame Properties"},
        {kAddNewFrame,
         u"Add &New Frame",
         {kCtrl | Qt::Key_Insert, u"Ctrl+Ins"},
         "add-frame",
         u"Add a new frame after the current frame",
         u"Add New Frame"},
        {kDuplicateFrame,
         u"D&uplicate Frames",
         {},
         "duplicate-frames",
         u"Duplicate the selected frames",
         u"Duplicate Frame"},
        {kMoveFrame,
         u"&Move Frame...",
         {},
         "move-frame",
         u"Move the current frame to another position",
         u"Move Frame"},
        {kDeleteFrames,
         u"&Delete Frames...",
         {},
         "delete-frames",
         u"Delete one or more frames",
         u"Delete Frames"},
        {kInsertFrameTransition,
         u"&Insert Frame Transition...",
         {},
         "frame-transition",
         u"Insert a transition effect before the current frame",
         u"Insert Frame Transition"},

        // Object
        {kAlignLeft,
         u"&Left",
         {},
         "align-left",
         u"Align the left edges of the selected objects",
         u"Align Left"},
        {kAlignRight,
         u"&Right",
         {},
         "align-right",
         u"Align the right edges of the selected objects",
         u"Align Right"},
        {kAlignTop,
         u"&Top",
         {},
         "align-top",
         u"Align the top edges of the selected objects",
         u"Align Top"},
        {kAlignBottom,
         u"&Bottom",
         {},
         "align-bottom",
         u"Align the bottom edges of the selected objects",
         u"Align Bottom"},
        {kAlignVertMiddle,
         u"&Vert. Middle",
         {},
         "align-vert-middle",
         u"Align the selected objects on their vertical middles",
         u"Align Vert. Middle"},
        {kAlignHorzMiddle,
         u"&Horz. Middle",
         {},
         "align-horz-middle",
         u"Align the selected objects on their horizontal middles",
         u"Align Horz. Middle"},
        {kSpaceAcross,
         u"&Across",
         {},
         "space-across",
         u"Space the selected objects evenly from left to right",
         u"Space Evenly Across"},
        {kSpaceDown,
         u"&Down",
         {},
         "space-down",
         u"Space the selected objects evenly from top to bottom",
         u"Space Evenly Down"},
        {kCenterVertical,
         u"&Vertical",
         {},
         "center-vertical",
         u"Center the selected objects vertically in the frame",
         u"Center in Frame Vertically"},
        {kCenterHorizontal,
         u"&Horizontal",
         {},
         "center-horizontal",
         u"Center the selected objects horizontally in the frame",
         u"Center in Frame Horizontally"},
        {kSameWidth,
         u"&Width",
         {},
         "same-width",
         u"Give the selected objects the same width",
         u"Make Same Width"},
        {kSameHeight,
         u"&Height",
         {},
         "same-height",
         u"Give the selected objects the same height",
         u"Make Same Height"},
        {kSameSize,
         u"&Both",
         {},
         "same-size",
         u"Give the selected objects the same width and height",
         u"Make Same Size"},
        {kBringForward,
         u"Bring Forward",
         {kCtrlKeypad | Qt::Key_Plus, u"Ctrl + Num +"},
         "bring-forward",
         u"Move the object one place toward the front",
         u"Bring Forward"},
        {kSendBackward,
         u"Send Backward",
         {kCtrlKeypad | Qt::Key_Minus, u"Ctrl + Num -"},
         "send-backward",
         u"Move the object one place toward the back",
         u"Send Backward"},
        {kBringToFront, u"Bring to Front", {}, "bring-to-front", u"Bring to Front", nullptr},
        {kSendToBack, u"Send to Back", {}, "send-to-back", u"Send to Back", nullptr},
        {kGroup, u"&Group", {}, "group", u"Group the selected objects", u"Group"},
        {kUngroup, u"&Ungroup", {}, "ungroup", u"Ungroup the selected group", u"Ungroup"},
        {kRegroup,
         u"&Regroup",
         {},
         "regroup",
         u"Group the last ungrouped objects again",
         u"Regroup"},
        {kFreeRotate,
         u"&Free Rotate",
         {},
         "free-rotate",
         u"Rotate the object freely by dragging its handles",
         u"Free Rotation"},
        {kUnrotate,
         u"U&n-rotate",
         {},
         "unrotate",
         u"Remove the rotation of the object",
         u"Un-rotate"},
        {kRotateRight,
         u"Rotate Righ&t",
         {},
         "rotate-right",
         u"Rotate the object a quarter turn to the right",
         u"Rotate Right"},
        {kEditImage, u"Edit &Image", {}, "edit-image", u"Edit the selected image", u"Edit Image"},
        {kEditPoints,
         u"Edit &Ployline Points",
         {},
         "edit-points",
         u"Edit the points of the selected polyline",
         u"Edit Polyline/Brush Points"},
        {kOpenClosePolyline,
         u"Open/C&lose Ployline",
         {},
         "open-close-polyline",
         u"Open or close the selected polyline",
         u"Open/Close Polyline"},

        // Go
        {kPreviousFrame,
         u"&Previous Frame",
         {kNone | Qt::Key_F8, u"F8"},
         "previous-frame",
         u"Go to the previous frame",
         u"Previous Frame"},
        {kNextFrame,
         u"&Next Frame",
         {kNone | Qt::Key_F9, u"F9"},
         "next-frame",
         u"Go to the next frame",
         u"Next Frame"},
        {kFirstFrame,
         u"&First Frame",
         {kNone | Qt::Key_F7, u"F7"},
         "first-frame",
         u"Go to the first frame",
         u"First Frame"},
        {kLastFrame,
         u"&Last Frame",
         {kNone | Qt::Key_F10, u"F10"},
         "last-frame",
         u"Go to the last frame",
         u"Last Frame"},
        {kPreview,
         u"P&review",
         {kNone | Qt::Key_F5, u"F5"},
         "preview",
         u"Play the animation",
         u"Preview"},
        {kPreviewInBrowser,
         u"Preview in &Web Browser",
         {},
         "preview-browser",
         u"Play the animation in the web browser",
         u"Preview in Web Browser"},
        {kStop,
         u"&Stop",
         {kNone | Qt::Key_Escape, u"Esc"},
         "stop",
         u"Stop playing the animation",
         u"Stop"},

        // Tools
        {kOpenLibrary,
         u"&Open Library",
         {},
         "open-library",
         u"Open an existing library",
         u"Open Library"},
        {kCloseLibrary,
         u"Close Li&brary",
         {},
         "close-library",
         u"Close the active Library",
         u"Close Library"},
        {kNewLibrary, u"&New Library", {}, "new-library", u"Create a new library", u"New Library"},
        {kOptions, u"O&ptions...", {}, "options", u"Change the program's options", u"Options"},

        // Help
        {kFiveEasySteps,
         u"&5 Easy Steps to Create...",
         {},
         "easy-steps",
         u"Learn how to create an animation in five easy steps",
         u"5 Easy Steps"},
        {kHelpFile,
         u"&Help File...",
         {kNone | Qt::Key_F1, u"F1"},
         "help",
         u"Show the contents of the help file",
         u"Help"},
        {kHelpIndex,
         u"&Index...",
         {},
         "help-index",
         u"Show the index of the help file",
         u"Help Index"},
        {kMakerWebPage,
         u"Orlend-soft on the &Web",
         {},
         "web",
         u"Visit the Orlend-soft web page",
         u"Orlend-soft on the Web"},
        {kAbout,
         u"&About Quillaret...",
         {},
         "about",
         u"Display program information, version number and copyright",
         u"About"},

        // The library pane
        {kLibraryCopy, u"&Copy", {}, nullptr, u"Copy selected Library item", u"Copy Item"},
        {kLibraryPaste,
         u"&Paste",
         {},
         nullptr,
         u"Paste the clibpoard contents into the Library",
         u"Paste Item"},
        {kLibraryRemove,
         u"&Remove",
         {},
         nullptr,
         u"Remove selected item from the Library",
         u"Remove Item"},
        {kViewIconsAndNames,
         u"&View Icons and Names",
         {},
         nullptr,
         u"Display both icons and names",
         u"Icons and Names"},
        {kViewIconsOnly, u"View &Icons Only", {}, nullptr, u"Display only icons", u"Icons Only"},
        {kViewNamesOnly, u"View N&ames Only", {}, nullptr, u"Display only names", u"Names Only"},
        {kSingleColumn, nullptr, {}, nullptr, u"Display one column of items", u"Single column"},
        {kActivateLibrary,
         u"&Activate",
         {},
         nullptr,
         u"Activate this Library",
         u"Activate Library"},

        // The drop-down buttons of the Layout bar
        {kZoomBox,
         nullptr,
         {},
         "zoom-in",
         u"Zoom the view of the frame in or out",
         u"Zoom In or Out"},
        {kAlignBox, nullptr, {}, "align-left", u"Align the selected objects", u"Align Objects"},
        {kCenterBox,
         nullptr,
         {},
         "center-horizontal",
         u"Center the selected objects in the frame",
         u"Center in Frame"},
        {kSpaceBox, nullptr, {}, "space-across", u"Space the selected objects evenly", u"Space"},
        {kSameSizeBox,
         nullptr,
         {},
         "same-size",
         u"Give the selected objects the same size",
         u"Make Same Size"},
        {kOrderBox,
         nullptr,
         {},
         "bring-to-front",
         u"Change the order of the selected objects",
         u"Objec Order"},

        // The buttons of the Formatting bar
        {kBold, nullptr, {}, "bold", u"Use bold font", u"Bold"},
        {kItalic, nullptr, {}, "italic", u"Use italic font", u"Italic"},
        {kAlignTextLeft, nullptr, {}, "text-left", u"Alignt text left", u"Left"},
        {kCenterText, nullptr, {}, "text-center", u"Center text", u"Center"},
        {kAlignTextRight, nullptr, {}, "text-right", u"Alignt text right", u"Right"},
        {kFillColorButton, nullptr, {}, "fill-color", u"Change the fill color", u"FillColor"},
        {kLineColorButton, nullptr, {}, "line-color", u"Change the line color", u"LineColor"},
        {kLineWidthButton, nullptr, {}, "line-width", u"Change the line width", u"LineWidth"},
        {kLineStyleButton, nullptr, {}, "line-style", u"Change the line style", u"LineStyle"},
        {kArrowheadButton, nullptr, {}, "arrowhead", u"Change the arrowheads", u"Arrowhead"},
        {kHatchStyleButton, nullptr, {}, "hatch-style", u"Change the hatch style", u"HatchStyle"},
        {kFormattingLastBox, nullptr, {}, nullptr, nullptr, nullptr},

        // The boxes of the format bars
        {kFillColorBox, nullptr, {}, nullptr, u"Fill color of the selected objects", u"Fill Color"},
        {kLineColorBox, nullptr, {}, nullptr, u"Line color of the selected objects", u"Line Color"},
        {kFontNameBox, nullptr, {}, nullptr, u"Font of the selected objects", u"Font"},
        {kFontSizeBox, nullptr, {}, nullptr, u"Font size of the selected objects", u"Font Size"},
        {kRotationBox, nullptr, {}, nullptr, u"Rotation angle of the selected object", u"Rotation"},
        {kZoomCombo, nullptr, {}, nullptr, u"Zoom of the view", u"Zoom"},

        // The toolbox: the tool of each kind of object
        {kToolSelect, nullptr, {}, "tool-select", u"Select", u"Select"},
        {kToolText, nullptr, {}, "tool-text", u"Text", u"Text"},
        {kToolLine, nullptr, {}, "tool-line", u"Line", u"Line"},
        {kToolImage, nullptr, {}, "tool-image", u"Image", u"Image"},
        {kToolEllipse, nullptr, {}, "tool-ellipse", u"Ellipse", u"Ellipse"},
        {kToolPolyline, nullptr, {}, "tool-polyline", u"Polyline", u"Polyline"},
        {kToolRectangle, nullptr, {}, "tool-rectangle", u"Rectangle", u"Rectangle"},
        {kToolBrush, nullptr, {}, "tool-brush", u"Brushline", u"Brush"},
        {kToolPen, nullptr, {}, "tool-pen", u"Penline", u"Pen"},
        {kFreehand, nullptr, {}, nullptr, u"Add polyline using freehand method", u"Freehand"},

        // The Tools bar of the Image Editor
        {kPaintAreaSelection, nullptr, {}, "paint-area-select", u"", u"Area Selection"},
        {kPaintUndo, nullptr, {}, "undo", u"", u"Undo"},
        {kPaintRedo, nullptr, {}, "redo", u"", u"Redo"},
        {kPaintResizeCrop, nullptr, {}, "paint-resize", u"", u"Resize/Crop"},
        {kPaintAddText, nullptr, {}, "tool-text", u"", u"Add Text"},
        {kPaintPen, nullptr, {}, "tool-pen", u"", u"Pen (using Line Width)"},
        {kPaintSelectColor, nullptr, {}, "paint-pick-color", u"", u"Select Color"},
        {kPaintFloodFill, nullptr, {}, "paint-fill", u"", u"Flood Fill"},
        {kPaintAirbrush, nullptr, {}, "paint-airbrush", u"", u"Airbrush"},
        {kPaintEraser, nullptr, {}, "paint-eraser", u"", u"Eraser (using Eraser Width)"},
        {kPaintEraserWidth, nullptr, {}, "paint-eraser-width", u"", u"Eraser Width"},
        {kPaintLineArrow, nullptr, {}, "paint-line-arrow", u"", u"Line/Arrow (using Line Width)"},
        {kPaintLineWidth, nullptr, {}, "paint-line-width", u"", u"Line Width"},
        {kPaintRectangle, nullptr, {}, "paint-rect", u"", u"Rectangle"},
        {kPaintRoundRectangle, nullptr, {}, "paint-round-rect", u"", u"Round Rectangle"},
        {kPaintEllipse, nullptr, {}, "paint-ellipse", u"", u"Ellipse"},
        {kPaintFilledRectangle, nullptr, {}, "paint-filled-rect", u"", u"Filled Rectangle"},
        {kPaintFilledRoundRectangle,
         nullptr,
         {},
         "paint-filled-round-rect",
         u"",
         u"Filled Round Rectangle"},
        {kPaintFilledEllipse, nullptr, {}, "paint-filled-ellipse", u"", u"Filled Ellipse"},
        {kPaintColor, nullptr, {}, "paint-color", u"", u"Color"},
        {kPaintCut, nullptr, {}, "cut", u"", u"Cut"},
        {kPaintCopy, nullptr, {}, "copy", u"", u"Copy"},
        {kPaintPaste, nullptr, {}, "paste", u"", u"Paste"},
    };
    return entries;
}

const CommandEntry* CommandTable::Find(unsigned id) {
    const std::vector<CommandEntry>& entries = Entries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [id](const CommandEntry& e) { return e.id == id; });
    // The address points into the static table, which does not change once built, so a caller may
    // keep it and must not delete it. Null means that the id has no row; Text and ItemText test
    // for it.
    return entry != entries.end() ? &*entry : nullptr;
}

// The first call builds all the menus, whichever one it asks for, and later calls only pick.
// Nothing is rebuilt when an animation opens or closes: the two bars exist side by side.
const MenuResource& CommandTable::Menu(unsigned resource) {
    static const MenuResource main = Build(MenuBars(), false);
    static const MenuResource animation = Build(MenuBars(), true);
    // The descriptions of the popups carry no marks, so the flag makes no difference to them now.
    // It would drop an item marked WithoutAnimation if one were added.
    static const MenuResource frameContext = Build(FrameContextMenu(), true);
    static const MenuResource objectContext = Build(ObjectContextMenu(), true);
    static const MenuResource frameList = Build(FrameListMenu(), true);
    static const MenuResource libraryItem = Build(LibraryItemMenu(), true);
    static const MenuResource libraryRow = Build(LibraryRowMenu(), true);
    // The answer for a number that names no menu: no items rather than an error. It is static
    // because the returned reference must outlive the call.
    static const MenuResource none;
    switch (resource) {
    case kMainMenu:
        return main;
    case kAnimationMenu:
        return animation;
    case kFrameContextMenu:
        return frameContext;
    case kObjectContextMenu:
        return objectContext;
    case kFrameListMenu:
        return frameList;
    case kLibraryItemMenu:
        return libraryItem;
    case kLibraryRowMenu:
        return libraryRow;
    default:
        return none;
    }
}

// Derived from the entries, so no key is listed in a second place. CommandRouter uses it for the
// shortcuts of an action and, through CommandIds, for which actions exist.
const std::vector<Accelerator>& CommandTable::Accelerators() {
    static const std::vector<Accelerator> table = [] {
        std::vector<Accelerator> keys;
        for (const CommandEntry& entry : Entries()) {
            // The label, not the key value, tells whether a row has a key, as in Text and
            // ItemText. A key entered without a label would not become a shortcut.
            if (entry.key.label != nullptr) {
                keys.push_back({entry.key.key, entry.id});
            }
        }
        return keys;
    }();
    return table;
}

// The buttons in order, in seven groups parted by kSeparator. kStop is in no menu; this list and
// its Esc key are what give it an action.
const std::vector<unsigned>& CommandTable::StandardToolbar() {
    static const std::vector<unsigned> buttons = {
        kFileNew,
        kFileOpen,
        kFileSave,
        kSeparator,
        kAddNewFrame,
        kDuplicateFrame,
        kDeleteFrames,
        kSeparator,
        kEditCut,
        kEditCopy,
        kEditPaste,
        kEditUndo,
        kEditRedo,
        kSeparator,
        kBackground,
        kGrid,
        kToolbox,
        kFrameList,
        kViewLibrary,
        kSeparator,
        kProperties,
        kAnimationProperties,
        kInsertFrameTransition,
        kOptions,
        kSeparator,
        kPreviewInBrowser,
        kPreview,
        kStop,
        kSeparator,
        kFirstFrame,
        kPreviousFrame,
        kNextFrame,
        kLastFrame,
    };
    return buttons;
}

// The ids that get an action, each once and in ascending order; with these tables they run from
// kDuplicateFrame, 32823, to kViewLibrary, 60686. The toolbox tools, the format boxes and the
// library pane's own commands are left out, so CommandRouter::Action returns null for them.
const std::vector<unsigned>& CommandTable::CommandIds() {
    static const std::vector<unsigned> ids = [] {
        // The set drops repeats and sorts. kProperties, for one, comes from several menus, from
        // its key and from the toolbar, and must still get a single action.
        std::set<unsigned> all;
        // Neither menu bar has all the commands: of the two, kPrintSetup is only on the one
        // without an animation and kFileSave only on the other.
        for (unsigned resource : kRoutedMenus) {
            Collect(Menu(resource), all);
        }
        // Brings in commands that have a key even if no menu shows them. The router hangs
        // shortcuts on actions, so a command left out would not answer its key.
        for (const Accelerator& accelerator : Accelerators()) {
            all.insert(accelerator.id);
        }
        for (unsigned button : StandardToolbar()) {
            // The marker between groups is not a command, and in the set it would be given an
            // action.
            if (button != kSeparator) {
                all.insert(button);
            }
        }
        return std::vector<unsigned>(all.begin(), all.end());
    }();
    return ids;
}

// The buttons are not in CommandIds, while the commands under them are all in the View or Object
// menu and so have actions already.
const std::vector<unsigned>& CommandTable::DropDownItems(unsigned button) {
    // These lists are separate from the submenus with the same commands, and the order can differ:
    // the align button has Horz. Middle before Vert. Middle, the Align Objects submenu the
    // reverse. A command added to one does not appear in the other.
    static const std::map<unsigned, std::vector<unsigned>> items = {
        {kZoomBox, {kZoomIn, kZoomOut, kZoom100}},
        {kAlignBox,
         {kAlignLeft, kAlignRight, kAlignTop, kAlignBottom, kAlignHorzMiddle, kAlignVertMiddle}},
        {kCenterBox, {kCenterVertical, kCenterHorizontal}},
        {kSpaceBox, {kSpaceAcross, kSpaceDown}},
        {kSameSizeBox, {kSameWidth, kSameHeight, kSameSize}},
        {kOrderBox, {kBringForward, kSendBackward, kBringToFront, kSendToBack}},
    };
    static const std::vector<unsigned> none;
    // The map is const, so it cannot be indexed, which would insert a missing key. An id that is
    // no drop-down button gets the empty list instead.
    const auto found = items.find(button);
    return found == items.end() ? none : found->second;
}

// Joins the item text and the key's label with a tab; Qt menus show what follows the tab in the
// shortcut column. kFileNew gives &New..., a tab and Ctrl+N, while kFileClose has no key and gives
// just &Close.
QString CommandTable::Text(unsigned id) {
    const CommandEntry* entry = Find(id);
    // An unknown id and a row without item text, such as kZoomBox, both give an empty string, so
    // the result alone does not tell them apart.
    if (entry == nullptr || entry->text == nullptr) {
        return {};
    }
    QString text = QString::fromUtf16(entry->text);
    // The label is used as written, not made from the key value, which allows wording such as Ctrl
    // + Num + for the keypad's plus.
    if (entry->key.label != nullptr) {
        text += u'\t' + QString::fromUtf16(entry->key.label);
    }
    return text;
}

} // namespace platform
