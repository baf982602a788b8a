#pragma once
// The record of a group, carried by the group's first member: the frame enclosing all
// members, the group's name, its symbol flag and its anchors.

#include "objects/AnchorHolder.h"
#include "platform/Geometry.h"
#include "platform/Serializable.h"

#include <QString>

class LayoutViewServices;
class clsObjArray;
class clsPropList;

class clsGroupInfo : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsGroupInfo)

public:
    clsGroupInfo() = default;
    ~clsGroupInfo() override = default;
    clsGroupInfo(const clsGroupInfo&) = delete;
    clsGroupInfo& operator=(const clsGroupInfo&) = delete;

    // Group id, the frame as 16 raw bytes, name, symbol flag, has-anchors byte, then the
    // anchor list when that byte is set.
    void Serialize(platform::Archive& ar) override;
    // Copies view, id, frame, name, symbol, has-anchors, the anchor list when the record
    // has anchors, and the three flags.
    virtual void CopyGroup(const clsGroupInfo& other);
    virtual void GetProperties(clsPropList& list, bool full);
    // Update (full, 0) on every element, from the last to the first.
    virtual void UpdateObjects(clsObjArray& objects, bool full);
    virtual platform::Rect GetGroupRect() const { return m_groupFrame; }
    virtual bool GetSymbol() const { return m_symbol != 0; }
    // The group's anchors when it offers them, else null.
    virtual clsAnchorHolder* GetAnchorHolder(int kind);
    const clsAnchorHolder* GetAnchorHolder(int kind) const;
    virtual clsAnchorFmt* GetAnchorList(int kind);

    LayoutViewServices* m_view = nullptr; // not owned
    int m_groupId = -1;
    platform::Rect m_groupFrame;
    QString m_groupName;
    int m_symbol = 0; // 0 No, 1 Yes
    bool m_hasAnchors = true;
    clsAnchorHolder m_anchorHolder;
    // Whether a member may be removed from the page, the group frame resized and a member's
    // text edited in place.
    bool AllowsMemberRemoval() const { return m_flags[0]; }
    bool AllowsFrameResize() const { return m_flags[1]; }
    bool AllowsMemberTextEdit() const { return m_flags[2]; }

    // Copied, never archived.
    bool m_flags[3] = {true, true, true};
};
