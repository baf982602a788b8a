// Where the layout view starts editing a text in place: a character typed onto the focused
// object, and a press into the text of a member of the selected group.

#include "layout/InPlaceEdit.h"
#include "layout/LumenView.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"

#include <QCursor>

using platform::Point;

bool clsLumenView::OnTypedCharacter(QChar ch, Qt::KeyboardModifiers modifiers) {
    if (!IsEditable() || modifiers.testFlag(Qt::ShiftModifier) || HasSelection()) {
        return false;
    }
    clsLumenObj* focused = GetFocusedObject();
    if (!focused || !focused->HasEditableText() || !focused->IsEditable()) {
        return false;
    }
    const Point p = ClientToDoc(Point::FromQPoint(viewport()->mapFromGlobal(QCursor::pos())));
    return m_inPlaceEdit->BeginEdit(p.x, p.y, focused, ch);
}

bool clsLumenView::EditGroupMemberText(Point page) {
    if (GetSelectionGroup(m_arrSelection) < 0) {
        return false;
    }
    const clsGroupInfo* group = m_arrSelection[0]->GetGroupInfo();
    if (!group || !group->AllowsMemberTextEdit()) {
        return false;
    }
    for (clsLumenObj* member : m_arrSelection) {
        if (member->HasEditableText() &&
            m_inPlaceEdit->BeginEdit(page.x, page.y, member, QChar())) {
            return true;
        }
    }
    return false;
}
