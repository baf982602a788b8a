/*
 * Stores, copies and presents the record of a group. Its anchors take part only while m_hasAnchors
 * is set: that flag decides whether the anchor list is archived and copied, and whether
 * GetAnchorHolder offers it. GetAnchorList and the name row in GetProperties go through
 * GetAnchorHolder, so they follow the same flag.
 */
#include "objects/GroupInfo.h"

#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "objects/ObjUtil.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropStr.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"

QUILLARET_IMPLEMENT_SERIAL(clsGroupInfo, platform::Serializable, 0);

void clsGroupInfo::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI32(m_groupId);
        ar.WriteI32(m_groupFrame.left);
        ar.WriteI32(m_groupFrame.top);
        ar.WriteI32(m_groupFrame.right);
        ar.WriteI32(m_groupFrame.bottom);
        ar.WriteString(m_groupName);
        ar.WriteI32(m_symbol);
        ar.WriteU8(m_hasAnchors ? 1 : 0);
        if (m_hasAnchors) {
            m_anchorHolder.GetAnchorFmt().Serialize(ar);
        }
        return;
    }
    m_groupId = ar.ReadI32();
    m_groupFrame.left = ar.ReadI32();
    m_groupFrame.top = ar.ReadI32();
    m_groupFrame.right = ar.ReadI32();
    m_groupFrame.bottom = ar.ReadI32();
    // The frame holds page coordinates: beyond the page it would overflow the rectangle
    // arithmetic of the updates.
    for (int edge :
         {m_groupFrame.left, m_groupFrame.top, m_groupFrame.right, m_groupFrame.bottom}) {
        // Checked before the rest is read, so that a frame from a damaged archive stops the
        // loading at once.
        if (IsOffPage(edge)) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("a group lies far outside the page"));
        }
    }
    m_groupName = ar.ReadString();
    m_symbol = ar.ReadI32();
    // Any non-zero byte counts as set. With 0 no list follows in the archive, and the holder keeps
    // its old content, hidden by GetAnchorHolder.
    m_hasAnchors = ar.ReadU8() != 0;
    if (m_hasAnchors) {
        m_anchorHolder.GetAnchorFmt().Serialize(ar);
    }
}

void clsGroupInfo::CopyGroup(const clsGroupInfo& other) {
    // Only the pointer is copied; both records then refer to the same view, which neither owns.
    m_view = other.m_view;
    m_groupId = other.m_groupId;
    m_groupFrame = other.m_groupFrame;
    m_groupName = other.m_groupName;
    m_symbol = other.m_symbol;
    m_hasAnchors = other.m_hasAnchors;
    if (m_hasAnchors) {
        m_anchorHolder.GetAnchorFmt().CopyFrom(other.m_anchorHolder.GetAnchorFmt());
    }
    std::copy(std::begin(other.m_flags), std::end(other.m_flags), std::begin(m_flags));
}

void clsGroupInfo::UpdateObjects(clsObjArray& objects, bool full) {
    // Counting down keeps the remaining indices valid if an update takes its own element out; null
    // entries are skipped.
    for (int i = objects.GetSize() - 1; i >= 0; --i) {
        if (objects[i]) {
            objects[i]->Update(full, 0);
        }
    }
}

clsAnchorHolder* clsGroupInfo::GetAnchorHolder(int /*kind*/) {
    return m_hasAnchors ? &m_anchorHolder : nullptr;
}

const clsAnchorHolder* clsGroupInfo::GetAnchorHolder(int /*kind*/) const {
    return m_hasAnchors ? &m_anchorHolder : nullptr;
}

clsAnchorFmt* clsGroupInfo::GetAnchorList(int kind) {
    clsAnchorHolder* holder = GetAnchorHolder(kind);
    return holder ? &holder->GetAnchorFmt() : nullptr;
}

void clsGroupInfo::GetProperties(clsPropList& list, bool full) {
    constexpr unsigned kPropGroupName = 26693;
    constexpr unsigned kPropSymbol = 26695;
    // The rows receive the addresses of the members, so this record has to outlive their use.
    auto name = std::make_unique<clsPropCodeStr>(&m_groupName, kPropGroupName, false, 0);
    const clsAnchorHolder* anchors = GetAnchorHolder(0);
    // The name is locked only when anchors are offered and at least one is linked.
    name->m_editable = !(anchors && anchors->HasLinkedAnchors());
    list.Add(std::move(name));

    auto symbol = std::make_unique<clsPropCombo>(&m_symbol, kPropSymbol);
    if (full) {
        symbol->AddChoice(27146, 0);
        symbol->AddChoice(27147, 1);
    }
    // Once the symbol flag is 1 this row can no longer change it, so a Yes cannot be taken back
    // here.
    symbol->m_editable = m_symbol == 0;
    list.Add(std::move(symbol));
}
