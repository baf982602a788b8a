#pragma once
// A straight line between two corners or side midpoints of its rectangle. Its line-end
// link says which two points, in which direction, and what each end is attached to.

#include "objects/BaseLineObj.h"
#include "objects/LineEndLink.h"

class clsLineObj : public clsBaseLineObj {
    QUILLARET_DECLARE_SERIAL(clsLineObj)

public:
    clsLineObj();

    // The drawing object record (with the link inside the object record), then: before
    // version 400 two dropped words and the line colour; the arrowhead bits, the
    // arrowhead height (word), the borrowed line colour, arrowhead type and length.
    void Serialize(platform::Archive& ar) override;
    void SerializeExtra(platform::Archive& ar) override;

    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    QString GetTypeName() const override;

    int HitTest(platform::Point pt) override;
    void Draw(QPainter& painter) override;
    void Update(bool full, int hint) override;
    void UpdateRectFromPoints() override;
    void BuildOutline() override;
    // Turns both ends about the line's middle; the middle stays.
    void SetAngle(double degrees) override;
    // Marks the selection handles that lie on attached ends.
    void MarkAttachedHandles() override;

    bool IsStatusRectHidden() const override;
    bool IsResizable() const override { return true; }
    bool IsClosed() const override { return false; }
    clsLineEndLink* GetLineEndLink() override { return &m_link; }
    int GetLineCornerCode() const override { return m_link.m_cornerCode; }

    clsLineEndLink m_link;
};
