#pragma once
// The anchor list of an object or group record: anchor items, the next anchor id and
// the anchor limit.

#include "objects/LumenListFmt.h"

class clsAnchorItem;

class clsAnchorFmt : public clsLumenListFmt {
    QUILLARET_DECLARE_SERIAL(clsAnchorFmt)

public:
    // Next id (word), anchor limit (word), then the list; loading empties the list first.
    void Serialize(platform::Archive& ar) override;
    void CopyFrom(const clsLumenListFmt& other) override;

    clsAnchorItem& GetAnchor(int i) const;
    // Appends a new anchor at the position with the next id.
    clsAnchorItem& AddAnchor(int position);

    int m_nextId = 0;
    int m_limit = -1; // -1: no limit

protected:
    std::unique_ptr<platform::Serializable> CreateItem() const override;
    void CopyItem(platform::Serializable& destination,
                  const platform::Serializable& source) const override;
    bool ItemsEqual(const platform::Serializable& a,
                    const platform::Serializable& b) const override;
    int MinItemBytes() const override { return 34; }
};
