#pragma once
// A frame's root object: the frame's name, background colour, display time and font.
// The Property Sheet shows it when no object has the focus.

#include "objects/LumenObj.h"

class clsLumenViewObj : public clsLumenObj {
    QUILLARET_DECLARE_SERIAL(clsLumenViewObj)

public:
    enum PropertyId : unsigned {
        kPropFrameName = 5010,
        kPropColor = 27152,
        kPropDisplayTime = 27283,
    };
    static constexpr int kMaxDisplayTime = 30000;

    // Frame colour from the option PageBKColor; display time from the GIF frame being
    // imported, else the option DisplayTimes; font from the framework's default.
    clsLumenViewObj();

    // The object record, then frame colour, display time and the font record.
    void Serialize(platform::Archive& ar) override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    void GetProperties(clsPropList& list, bool full) override;
    // The frame colour becomes the colour of new frames; a full update refits the view's
    // zoom; the view and the thumbnail are repainted.
    void Update(bool full, int hint) override;
    QString GetTypeName() const override;

    // Name, frame colour, display time and font, then the source's view.
    virtual void CopyRoot(const clsLumenViewObj& src);
    virtual std::unique_ptr<clsLumenViewObj> CloneRoot() const;
    virtual platform::COLORREF GetFrameColor() const { return m_fillColor; }

    int m_displayTime;
    clsFontDesc m_frameFont;

protected:
    bool IsFrameRoot() const override { return true; }
};
