#include "platform/CommandTable.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

MenuItem Cmd(unsigned id, const char16_t* text) {
    return {MenuItem::Kind::Command, id, QString::fromUtf16(text), {}};
}

MenuItem Sep() {
    return {};
}

MenuItem Popup(const char16_t* title, std::vector<MenuItem> items) {
    return {MenuItem::Kind::Submenu, 0, QString::fromUtf16(title), std::move(items)};
}

// The Help menu is the same in both menu bars.
MenuItem HelpMenu() {
    return Popup(u"&Help", {
                               Cmd(33073, u"&5 Easy Steps to Create..."),
                               Cmd(32915, u"&Help File...\tF1"),
                               Cmd(32883, u"&Index..."),
                               Sep(),
                               Cmd(33034, u"Orlend-soft on the &Web"),
                               Sep(),
                               Cmd(57664, u"&About Quillaret..."),
                           });
}

// The object submenus that the Object menu and the object's context menu share.
MenuItem OrderMenu() {
    return Popup(u"&Order", {
                                Cmd(60601, u"Bring Forward\tCtrl + Num +"),
                                Cmd(60602, u"Send Backward\tCtrl + Num -"),
                                Cmd(60439, u"Bring to Front"),
                                Cmd(60440, u"Send to Back"),
                            });
}

MenuItem GroupMenu() {
    return Popup(u"&Group", {
                                Cmd(60565, u"&Group"),
                                Cmd(60566, u"&Ungroup"),
                                Cmd(60567, u"&Regroup"),
                            });
}

MenuItem RotateMenu() {
    return Popup(u"&Rotate", {
                                 Cmd(60555, u"&Free Rotate"),
                                 Cmd(60557, u"U&n-rotate"),
                                 Cmd(60558, u"Rotate Righ&t"),
                             });
}

MenuResource MainMenu() {
    return {
        Popup(u"&File",
              {
                  Cmd(57600, u"&New...\tCtrl+N"),
                  Cmd(57601, u"&Open...\tCtrl+O"),
                  Sep(),
                  Cmd(57606, u"P&rint Setup..."),
                  Sep(),
                  Cmd(57616, u"Recent File"),
                  Sep(),
                  Cmd(57665, u"E&xit"),
              }),
        Popup(u"&View",
              {
                  Cmd(33026, u"&Frame List\tShift+F1"),
                  Cmd(60686, u"Li&brary\tShift+F3"),
                  Cmd(59393, u"Stat&us Bar"),
                  Sep(),
                  Cmd(59392, u"&Standard Toolbar\tShift+F4"),
                  Sep(),
                  Cmd(60416, u"Object Proper&ties\tAlt+Enter"),
              }),
        Popup(u"&Tools",
              {
                  Cmd(60680, u"&Open Library"),
                  Cmd(60681, u"Close Li&brary"),
                  Cmd(60679, u"&New Library"),
              }),
        HelpMenu(),
    };
}

MenuResource AnimationMenu() {
    return {
        Popup(u"&File",
              {
                  Cmd(57600, u"&New...\tCtrl+N"),
                  Cmd(57601, u"&Open...\tCtrl+O"),
                  Cmd(57602, u"&Close"),
                  Sep(),
                  Cmd(57603, u"&Save\tCtrl+S"),
                  Cmd(57604, u"Save as Quillaret file..."),
                  Sep(),
                  Cmd(33070, u"Save as &GIF File..."),
                  Cmd(33074, u"Export to &HTML File..."),
                  Sep(),
                  Cmd(32989, u"&Animation Properties..."),
                  Sep(),
                  Cmd(57607, u"&Print...\tCtrl+P"),
                  Cmd(57609, u"Print Pre&view"),
                  Sep(),
                  Cmd(57616, u"Recent File"),
                  Sep(),
                  Cmd(57665, u"E&xit"),
              }),
        Popup(u"&Edit",
              {
                  Cmd(57643, u"&Undo\tCtrl+Z"),
                  Cmd(57644, u"&Redo\tCtrl+Y"),
                  Sep(),
                  Cmd(57635, u"Cu&t\tCtrl+X"),
                  Cmd(57634, u"&Copy\tCtrl+C"),
                  Cmd(57637, u"&Paste\tCtrl+V"),
                  Cmd(57642, u"Select &All\tCtrl+A"),
                  Sep(),
                  Cmd(57632, u"&Delete\tDel"),
              }),
        Popup(u"&View",
              {
                  Cmd(33026, u"&Frame List\tShift+F1"),
                  Cmd(60431, u"&Toolbox\tShift+F2"),
                  Cmd(60686, u"Li&brary\tShift+F3"),
                  Cmd(59393, u"Stat&us Bar"),
                  Sep(),
                  Cmd(59392, u"&Standard Toolbar\tShift+F4"),
                  Cmd(60591, u"L&ayout Toolbar"),
                  Sep(),
                  Cmd(60434, u"&Grid"),
                  Cmd(60433, u"G&rid Settings..."),
                  Sep(),
                  Cmd(60561, u"Zoom &In"),
                  Cmd(60562, u"Zoom &Out"),
                  Cmd(60564, u"Zoom &1:1"),
                  Sep(),
                  Cmd(33052, u"Ba&ckground\tF4"),
                  Cmd(60416, u"Object Proper&ties\tAlt+Enter"),
              }),
        Popup(u"F&rame",
              {
                  Cmd(32993, u"Add &New Frame\tCtrl+Ins"),
                  Cmd(32823, u"D&uplicate Frames"),
                  Cmd(32995, u"&Move Frame..."),
                  Sep(),
                  Cmd(32994, u"&Delete Frames..."),
                  Sep(),
                  Cmd(32956, u"&Insert Frame Transition..."),
                  Sep(),
                  Cmd(32989, u"&Animation Properties..."),
              }),
        Popup(u"&Object",
              {
                  Popup(u"&Align Objects",
                        {
                            Cmd(60417, u"&Left"),
                            Cmd(60418, u"&Right"),
                            Cmd(60419, u"&Top"),
                            Cmd(60420, u"&Bottom"),
                            Sep(),
                            Cmd(60426, u"&Vert. Middle"),
                            Cmd(60425, u"&Horz. Middle"),
                        }),
                  Popup(u"Space &Evenly",
                        {
                            Cmd(60421, u"&Across"),
                            Cmd(60422, u"&Down"),
                        }),
                  Popup(u"&Center in Frame",
                        {
                            Cmd(60424, u"&Vertical"),
                            Cmd(60423, u"&Horizontal"),
                        }),
                  Popup(u"&Make Same Size",
                        {
                            Cmd(60427, u"&Width"),
                            Cmd(60428, u"&Height"),
                            Cmd(60429, u"&Both"),
                        }),
                  Sep(),
                  OrderMenu(),
                  GroupMenu(),
                  RotateMenu(),
                  Sep(),
                  Cmd(33063, u"Edit &Image"),
                  Cmd(60597, u"Edit &Ployline Points"),
                  Cmd(60598, u"Open/C&lose Ployline"),
                  Sep(),
                  Cmd(60416, u"Object Proper&ties\tAlt+Enter"),
              }),
        Popup(u"&Go",
              {
                  Cmd(32885, u"&Previous Frame\tF8"),
                  Cmd(32886, u"&Next Frame\tF9"),
                  Sep(),
                  Cmd(32884, u"&First Frame\tF7"),
                  Cmd(32887, u"&Last Frame\tF10"),
                  Sep(),
                  Cmd(32879, u"P&review\tF5"),
                  Cmd(33071, u"Preview in &Web Browser"),
              }),
        Popup(u"&Tools",
              {
                  Cmd(60680, u"&Open Library..."),
                  Cmd(60681, u"Close Li&brary"),
                  Cmd(60679, u"&New Library"),
                  Sep(),
                  Cmd(32880, u"O&ptions..."),
              }),
        HelpMenu(),
    };
}

MenuResource FrameContextMenu() {
    return {
        Popup(u"Frame",
              {
                  Cmd(57637, u"&Paste\tCtrl+V"),
                  Sep(),
                  Cmd(60561, u"Zoom &In"),
                  Cmd(60562, u"Zoom &Out"),
                  Cmd(60564, u"Zoom &1:1"),
                  Sep(),
                  Cmd(33026, u"&Frame List\tShift+F1"),
                  Cmd(60431, u"&Toolbox\tShift+F2"),
                  Cmd(60686, u"Li&brary\tShift+F3"),
                  Cmd(60434, u"&Grid"),
                  Cmd(33052, u"Ba&ckground\tF4"),
                  Sep(),
                  Cmd(32993, u"Add &New Frame\tCtrl+Ins"),
                  Cmd(32823, u"D&uplicate Frame"),
                  Cmd(32995, u"&Move Frame..."),
                  Cmd(32994, u"&Delete Frames..."),
                  Cmd(32956, u"&Insert Frame Transition..."),
                  Sep(),
                  Cmd(32880, u"O&ptions..."),
                  Cmd(57664, u"&About Quillaret..."),
                  Sep(),
                  Cmd(33001, u"&Frame Properties"),
                  Cmd(32989, u"&Animation Properties..."),
              }),
    };
}

MenuResource ObjectContextMenu() {
    return {
        Popup(u"Object",
              {
                  Cmd(57632, u"&Delete\tDel"),
                  Sep(),
                  Cmd(57635, u"Cu&t\tCtrl+X"),
                  Cmd(57634, u"&Copy\tCtrl+C"),
                  Cmd(57637, u"&Paste\tCtrl+V"),
                  Sep(),
                  OrderMenu(),
                  GroupMenu(),
                  RotateMenu(),
                  Sep(),
                  Cmd(33063, u"Edit &Image"),
                  Cmd(60597, u"Edit &Ployline Points"),
                  Cmd(60598, u"Open/C&lose Ployline"),
                  Sep(),
                  Cmd(33052, u"Ba&ckground\tF4"),
                  Cmd(60416, u"Object Proper&ties\tAlt+Enter"),
              }),
    };
}

MenuResource FrameListMenu() {
    return {
        Popup(u"Frame List",
              {
                  Cmd(33026, u"&Frame List\tShift+F1"),
                  Sep(),
                  Cmd(32993, u"Add &New Frame\tCtrl+Ins"),
                  Cmd(32823, u"D&uplicate Frame"),
                  Cmd(32995, u"&Move Frame..."),
                  Cmd(32994, u"&Delete Frames..."),
                  Sep(),
                  Cmd(32885, u"&Previous Frame\tF8"),
                  Cmd(32886, u"&Next Frame\tF9"),
                  Sep(),
                  Cmd(32956, u"&Insert Frame Transition..."),
                  Cmd(33001, u"&Frame Properties"),
              }),
    };
}

// The library pane's own commands, at the end of both of its popups.
std::vector<MenuItem> LibraryFileItems() {
    return {
        Cmd(60680, u"&Open Library..."),
        Cmd(60679, u"&New Library"),
        Cmd(60681, u"Clo&se Library"),
    };
}

MenuResource LibraryItemMenu() {
    std::vector<MenuItem> items = {
        Cmd(60672, u"&Copy"),
        Cmd(60673, u"&Paste"),
        Cmd(60674, u"&Remove"),
        Sep(),
        Cmd(60675, u"&View Icons and Names"),
        Cmd(60676, u"View &Icons Only"),
        Cmd(60677, u"View N&ames Only"),
        Sep(),
    };
    for (MenuItem& item : LibraryFileItems()) {
        items.push_back(std::move(item));
    }
    return {Popup(u"Library", std::move(items))};
}

MenuResource LibraryRowMenu() {
    std::vector<MenuItem> items = {Cmd(60683, u"&Activate"), Sep()};
    for (MenuItem& item : LibraryFileItems()) {
        items.push_back(std::move(item));
    }
    return {Popup(u"Library", std::move(items))};
}

// Commands that have a key or a toolbar button but no menu item.
struct OwnText {
    unsigned id;
    const char16_t* text;
};
constexpr OwnText kOwnTexts[] = {
    {32922, u"&Stop\tEsc"},
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// The keypad's plus and minus keys, told apart from the main keyboard's.
constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

void Collect(const std::vector<MenuItem>& items, std::set<unsigned>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) {
            ids.insert(item.id);
        }
        Collect(item.items, ids);
    }
}

const MenuItem* FindItem(const std::vector<MenuItem>& items, unsigned id) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == id) {
            return &item;
        }
        if (const MenuItem* found = FindItem(item.items, id)) {
            return found;
        }
    }
    return nullptr;
}

// The menus whose commands get an action of the router, in the order their texts are looked
// up: the main menu, the animation menu, then the context menus.
constexpr unsigned kRoutedMenus[] = {
    CommandTable::kMainMenu, CommandTable::kAnimationMenu, CommandTable::kFrameContextMenu,
    CommandTable::kObjectContextMenu, CommandTable::kFrameListMenu};

} // namespace

const MenuResource& CommandTable::Menu(unsigned resource) {
    static const MenuResource main = MainMenu();
    static const MenuResource animation = AnimationMenu();
    static const MenuResource frameContext = FrameContextMenu();
    static const MenuResource objectContext = ObjectContextMenu();
    static const MenuResource frameList = FrameListMenu();
    static const MenuResource libraryItem = LibraryItemMenu();
    static const MenuResource libraryRow = LibraryRowMenu();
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

const std::vector<Accelerator>& CommandTable::Accelerators() {
    static const std::vector<Accelerator> table = {
        {kCtrl | Qt::Key_N, 57600},
        {kCtrl | Qt::Key_O, 57601},
        {kCtrl | Qt::Key_S, 57603},
        {kCtrl | Qt::Key_P, 57607},
        {kCtrl | Qt::Key_Z, 57643},
        {kCtrl | Qt::Key_Y, 57644},
        {kCtrl | Qt::Key_X, 57635},
        {kCtrl | Qt::Key_C, 57634},
        {kCtrl | Qt::Key_V, 57637},
        {kCtrl | Qt::Key_A, 57642},
        {kNone | Qt::Key_Delete, 57632},
        {kCtrl | Qt::Key_Insert, 32993},
        {kCtrlKeypad | Qt::Key_Plus, 60601},
        {kCtrlKeypad | Qt::Key_Minus, 60602},
        {Qt::AltModifier | Qt::Key_Return, 60416},
        {kNone | Qt::Key_Escape, 32922},
        {kNone | Qt::Key_F1, 32915},
        {kShift | Qt::Key_F1, 33026},
        {kShift | Qt::Key_F2, 60431},
        {kShift | Qt::Key_F3, 60686},
        {kShift | Qt::Key_F4, 59392},
        {kNone | Qt::Key_F4, 33052},
        {kNone | Qt::Key_F5, 32879},
        {kNone | Qt::Key_F7, 32884},
        {kNone | Qt::Key_F8, 32885},
        {kNone | Qt::Key_F9, 32886},
        {kNone | Qt::Key_F10, 32887},
    };
    return table;
}

const std::vector<unsigned>& CommandTable::StandardToolbar() {
    static const std::vector<unsigned> buttons = {
        57600, 57601, 57603, kSeparator,                         //
        32993, 32823, 32994, kSeparator,                         //
        57635, 57634, 57637, 57643,      57644,      kSeparator, //
        33052, 60434, 60431, 33026,      60686,      kSeparator, //
        60416, 32989, 32956, 32880,      kSeparator,             //
        33071, 32879, 32922, kSeparator,                         //
        32884, 32885, 32886, 32887,
    };
    return buttons;
}

const std::vector<unsigned>& CommandTable::CommandIds() {
    static const std::vector<unsigned> ids = [] {
        std::set<unsigned> all;
        for (unsigned resource : kRoutedMenus) {
            Collect(Menu(resource), all);
        }
        for (const Accelerator& accelerator : Accelerators()) {
            all.insert(accelerator.id);
        }
        for (unsigned button : StandardToolbar()) {
            if (button != kSeparator) {
                all.insert(button);
            }
        }
        return std::vector<unsigned>(all.begin(), all.end());
    }();
    return ids;
}

QString CommandTable::Text(unsigned id) {
    for (unsigned resource : kRoutedMenus) {
        if (const MenuItem* item = FindItem(Menu(resource), id)) {
            return item->text;
        }
    }
    const auto own = std::find_if(std::begin(kOwnTexts), std::end(kOwnTexts),
                                  [id](const OwnText& entry) { return entry.id == id; });
    return own != std::end(kOwnTexts) ? QString::fromUtf16(own->text) : QString();
}

} // namespace platform
