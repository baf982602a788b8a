#pragma once
// A filled ellipse with a border. A circle never stays rotated.

#include "objects/AnchorHolder.h"
#include "objects/LumenDrawObj.h"

class clsCircleObj : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(clsCircleObj)

public:
    static constexpr int kOutlineSteps = 128;

    // The drawing object record; files older than 400 add fill and line colour, line
    // width and pen style.
    void Serialize(platform::Archive& ar) override;
    void SetDefaults() override;
    QString GetTypeName() const override;
    bool ShowStatusHint(const QString& text) override;

    // Unrotated: inside only within the ellipse.
    int HitTest(platform::Point pt) override;
    void Draw(QPainter& painter) override;
    void Update(bool full, int hint) override;
    // 129 points round the ellipse relative to its centre, spaced evenly by the angle
    // seen from a focus; the last point closes the outline.
    void BuildOutline() override;

    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }
    bool IsRotatable() const override { return m_rotatable; }

    clsAnchorHolder m_anchors;

protected:
    bool HasBorder() const override { return true; }
};
