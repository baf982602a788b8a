// The saved button list of a customisable toolbar (settings store, "ToolBar State(...)").

#include "FuzzTarget.h"

#include "controls/ToolButton.h"

namespace {

QList<QByteArray> ProgramButtonLists() {
    ToolButton open;
    open.idCommand = 57601;
    ToolButton separator;
    separator.fsStyle = ToolButton::kSeparator;
    separator.iBitmap = ToolButton::kSeparatorWidth;
    ToolButton dropDown;
    dropDown.idCommand = 33070;
    dropDown.iBitmap = 4;
    dropDown.fsStyle = ToolButton::kDropDown;
    dropDown.Set(ToolButton::kWrap, true);
    return {BuildButtonBlock({}), BuildButtonBlock({open, separator, dropDown})};
}

} // namespace

QUILLARET_FUZZ_TARGET(toolbar, QStringList{}, ProgramButtonLists) {
    ParseButtonBlock(input);
}
