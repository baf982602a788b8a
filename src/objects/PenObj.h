#pragma once
// A free-hand pen stroke. Its class record names the brush stroke as its base, but it
// behaves in every respect like a polyline: the polyline's defaults and properties.

#include "objects/BrushObj.h"

class clsPenObj : public clsBrushObj {
    QUILLARET_DECLARE_SERIAL(clsPenObj)

public:
    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    QString GetTypeName() const override;
};
