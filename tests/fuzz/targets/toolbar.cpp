// The saved button list of a customisable toolbar (settings store, "ToolBar State(...)").

#include "FuzzTarget.h"

#include "controls/ToolButton.h"
#include "platform/CommandIds.h"

namespace {

// Gives two seeds: an empty list, and a list with a plain button, a separator that carries its
// width in iBitmap, and a drop-down button that also has the wrap state set.
QList<QByteArray> ProgramButtonLists() {
    ToolButton open;
    open.idCommand = cmd::kFileOpen;
    ToolButton separator;
    separator.fsStyle = ToolButton::kSeparator;
    separator.iBitmap = ToolButton::kSeparatorWidth;
    ToolButton dropDown;
    dropDown.idCommand = cmd::kSaveAsGif;
    dropDown.iBitmap = 4;
    dropDown.fsStyle = ToolButton::kDropDown;
    dropDown.Set(ToolButton::kWrap, true);
    return {BuildButtonBlock({}), BuildButtonBlock({open, separator, dropDown})};
}

} // namespace

// The parsed list is dropped; only the parsing is exercised.
QUILLARET_FUZZ_TARGET(toolbar, QStringList{}, ProgramButtonLists) {
    ParseButtonBlock(input);
}
