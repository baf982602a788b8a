#pragma once
// The image property ("Edit Image"): bound to an image object's picture; images compare
// and copy as the image class compares and copies them.

#include "image/ExtDib.h"
#include "objects/properties/PropObj.h"

#include <QMetaType>

class clsPropBitmap : public clsPropValue<clsExtDib> {
public:
    static constexpr unsigned kBitmapCaption = 26655; // "&Bmp..."

    clsPropBitmap(clsExtDib* bound, unsigned propertyId)
        : clsPropValue<clsExtDib>(bound, kBrowseButton, kImage, kBitmapCaption, propertyId, false) {
    }

    // Always "...".
    QString GetValueText() const override;
    // The bound image's file name, only while the image is linked to its file.
    bool GetText(QString* out) const override;
    // Names the file and links the bound image to it.
    bool SetText(const QString& text) override;

    // The sheet's browse action: the value's current image is edited in the Image Editor;
    // true when the user accepted (the sheet then applies the value).
    bool EditImage();

protected:
    bool Same(const clsExtDib& a, const clsExtDib& b) const override { return a.IsEqual(&b); }
};

// The sheet stores an edited image as a pointer to it (the value copies the image).
Q_DECLARE_METATYPE(const clsExtDib*)
