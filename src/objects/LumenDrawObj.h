#pragma once
// The base of the drawing objects: adds a line width and a GDI pen style.

#include "objects/LumenObj.h"

class clsLumenDrawObj : public clsLumenObj {
    QUILLARET_DECLARE_SERIAL(clsLumenDrawObj)

public:
    enum PropertyId : unsigned {
        kPropLineWidth = 27174,
        kPropDrawingStyle = 27203,
        kPropLineStyle = 27205,
    };

    // The object record, then from version 400 fill colour, line colour, line width, pen
    // style, drawing style and line style.
    void Serialize(platform::Archive& ar) override;
    void CopyFrom(const clsLumenObj& src) override;
    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    void GetProperties(clsPropList& list, bool full) override;
    void UpdateRectFromPoints() override;

    bool GetLineWidth(int* out) const override;
    bool GetPenStyle(int* out) const override;
    void SetLineWidth(int width) override { m_lineWidth = width; }
    void SetPenStyle(int style) override { m_penStyle = style; }

    // The widest line the Line Width value offers.
    static constexpr int kMaxLineWidth = 100;

    int m_lineWidth = 1;
    int m_penStyle = 0;

protected:
    // A stored line width within what the Line Width value allows (0 to 100): a width
    // from a damaged record would leave the int range in the rectangle arithmetic.
    static int ReadLineWidth(platform::Archive& ar);
    // True for the shapes that call their line a border (BorderProperties.h): their
    // properties offer Border Style, Border Color and Border Width instead of the line ones,
    // and their smallest size keeps the border inside.
    virtual bool HasBorder() const { return false; }

private:
    // The tracker's minimum size: twice the line width plus one, both ways.
    void KeepBorderInside();
};
