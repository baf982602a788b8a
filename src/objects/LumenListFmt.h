#pragma once
// An archived list of owned items. A derived list supplies the item type through
// CreateItem and the per-item copy and comparison.

#include "platform/Serializable.h"

#include <memory>
#include <vector>

class clsLumenListFmt : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsLumenListFmt)

public:
    clsLumenListFmt() = default;
    ~clsLumenListFmt() override = default;
    clsLumenListFmt(const clsLumenListFmt&) = delete;
    clsLumenListFmt& operator=(const clsLumenListFmt&) = delete;

    // Storing: a 16-bit count, then each item's record untagged. Loading appends the
    // items read (the list does not empty itself first).
    void Serialize(platform::Archive& ar) override;
    // Empties this list, then appends a copy of every item of the other.
    virtual void CopyFrom(const clsLumenListFmt& other);
    // Same count and every pair of items equal.
    virtual bool IsEqual(const clsLumenListFmt& other) const;
    virtual void RemoveAll() { m_items.clear(); }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    platform::Serializable* GetItem(int i) const { return m_items[static_cast<size_t>(i)].get(); }
    void AddItem(std::unique_ptr<platform::Serializable> item) {
        m_items.push_back(std::move(item));
    }

protected:
    virtual std::unique_ptr<platform::Serializable> CreateItem() const { return nullptr; }
    virtual void CopyItem(platform::Serializable& /*destination*/,
                          const platform::Serializable& /*source*/) const {}
    virtual bool ItemsEqual(const platform::Serializable& /*a*/,
                            const platform::Serializable& /*b*/) const {
        return false;
    }
    // Fewest bytes one item's record takes; bounds the stored count before reading.
    virtual int MinItemBytes() const { return 1; }

private:
    std::vector<std::unique_ptr<platform::Serializable>> m_items;
};
