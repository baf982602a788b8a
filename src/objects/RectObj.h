#pragma once
// A filled rectangle with a border; also the box of the text object.

#include "objects/AnchorHolder.h"
#include "objects/LumenDrawObj.h"

class clsRectObj : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(clsRectObj)

public:
    // The drawing object record; files older than 400 add fill and line colour, line
    // width, pen style and two dropped words.
    void Serialize(platform::Archive& ar) override;
    void SetDefaults() override;
    QString GetTypeName() const override;
    bool ShowStatusHint(const QString& text) override;

    // An unfilled rectangle is hit only within 10 pixels of its edges.
    int HitTest(platform::Point pt) override;
    void Draw(QPainter& painter) override;

    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }
    bool IsRotatable() const override { return m_rotatable; }
    bool GetPenStyle(int* /*out*/) const override { return false; }

    clsAnchorHolder m_anchors;

protected:
    bool HasBorder() const override { return true; }
};
