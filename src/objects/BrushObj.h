#pragma once
// A free-hand stroke drawn wide: a polyline that never carries arrowheads.

#include "objects/PolyLineObj.h"

class clsBrushObj : public clsPolyLineObj {
    QUILLARET_DECLARE_SERIAL(clsBrushObj)

public:
    // The polyline's defaults, then the foreground colour and the brush width.
    void SetDefaults() override;
    // The polyline's properties without the arrowhead ones.
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    QString GetTypeName() const override;
};
