#pragma once
// The image object (the "Image" tool): a picture on a page, stretched to its box
// (layout Zoomed) or at its own size (Fixed Original Size), drawn with an opacity and
// an optional transparent colour, and optionally keeping the picture's aspect ratio
// while it is resized.

#include "common/PictureCache.h"
#include "image/ExtDib.h"
#include "objects/AnchorHolder.h"
#include "objects/LumenDrawObj.h"
#include "platform/CommandIds.h"

#include <QImage>
#include <QString>

class clsBitmapObj : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(clsBitmapObj)

public:
    enum Layout { kLayoutZoomed = 8, kLayoutFixed = 255 };
    enum PropertyId : unsigned {
        kPropEditImage = 27264,
        kPropLayout = 27265,
        kPropKeepAspectRatio = 22155,
        kPropOpacity = 27175,
        kPropTransparentColor = 27199,
    };
    static constexpr unsigned kToolId = cmd::kToolImage;
    // Status hints: what a double click on the image does.
    static constexpr unsigned kHintSetActions = 28558;
    static constexpr unsigned kHintEditImage = 28559;

    clsBitmapObj();
    ~clsBitmapObj() override;

    // The drawing object record, then the transparent colour, the layout, the keep-
    // aspect-ratio flag, from version 400 the opacity, then the picture written with its
    // class record. Loading also takes an untagged picture record.
    void Serialize(platform::Archive& ar) override;
    void CopyFrom(const clsLumenObj& src) override;
    void SetDefaults() override;
    void Draw(QPainter& painter) override;
    // Shows what a double click does, by the double-click option, in place of the text.
    bool ShowStatusHint(const QString& text) override;
    void Update(bool full, int hint) override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    void GetProperties(clsPropList& list, bool full) override;
    // A GIF's picture given through the Edit Image value (the image dialog's Load) brings
    // its transparent colour, as the picture inserted from the file does.
    void OnPropertyChanged(unsigned id) override;
    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }
    // An image has no font, line colour, line width or pen style.
    bool GetLogFont(platform::LogFont*, bool) const override { return false; }
    bool GetLineColor(platform::COLORREF*) const override { return false; }
    bool GetLineWidth(int*) const override { return false; }
    bool GetPenStyle(int*) const override { return false; }
    QString GetTypeName() const override;
    // A picture of one pixel (a GIF's spacer, a frame of a tiny animation) is an image too.
    bool IsSizedByContent() const override { return true; }

    // Gives a new object its picture, in place, so that values bound to it stay valid, and
    // sizes the box to the picture: the pending file (bmp, ico, dib and rle through the
    // picture's own loading, other types through the picture import), else what the
    // view's image editing gives (a picture file or a new image). False, with nothing
    // changed, when the file cannot be loaded or the user gave no picture.
    bool AcquireContent() override;
    // The file that AcquireContent loads, pending or not.
    void SetImageFile(bool pending, const QString& name) override;
    // The picture that AcquireContent takes, as it would a file's; its decoded pixels give
    // the first rendering's size, so it is not decoded before it is first drawn.
    void SetImagePicture(const clsExtDib& picture, const QImage& decoded) override;
    // Opens the picture in the Image Editor (through the program environment) and, when the
    // user accepts, takes the edited picture over in place and updates; true then.
    bool EditImage();
    // Renders the picture for drawing (always with force, else only when there is no
    // rendering yet); in the Fixed Original Size layout the box then snaps to its size.
    void RefreshCache(bool force);
    // The pictures ready to draw of the images drawn last, within a budget of bytes; an
    // image whose picture was dropped decodes it again when next drawn.
    static PictureCache& DrawnPictures();

    clsExtDib& Picture() { return *m_picture; }
    const clsExtDib& Picture() const { return *m_picture; }

    bool m_filePending = false;
    int m_opacity = 100;
    platform::COLORREF m_transparent = platform::kColorNone;
    int m_keepAspectRatio = 1;
    float m_aspect = 0.0f;
    int m_layout = kLayoutZoomed;
    clsAnchorHolder m_anchors;
    QString m_fileName;

private:
    // Loads the pending file into the picture; false when it cannot be read.
    bool LoadPendingFile();
    // Whether pixels were given with the picture the object holds now.
    bool HasDecodedPixels() const;
    // The picture decoded, with key pixels cleared or at the opacity, from the cache of
    // drawn pictures or made now (its size then noted as the rendering's).
    QImage DrawnPicture();
    // The decoded picture prepared for drawing and kept in the cache of drawn pictures, its
    // size noted as the rendering's; prepared in the decoded pixels when it holds them alone.
    QImage PutDrawnPicture(QImage decoded);

    std::unique_ptr<clsExtDib> m_picture;
    // The picture given in place of a file until AcquireContent takes it, and its pixels
    // until the first rendering takes their size (while the picture's bytes are those);
    // the pixels of a file loaded are taken as the rendering itself.
    std::unique_ptr<clsExtDib> m_pendingPicture;
    QImage m_decoded;
    QByteArray m_decodedBytes;
    bool m_decodedIsRendering = false;
    // The rendering for drawing: whether there is one, whether it shows a picture, its
    // size, and a copy of the picture it was rendered from. Its pixels live in the cache of
    // drawn pictures, prepared with the transparent colour and opacity noted here.
    bool m_hasCache = false;
    bool m_cacheShows = false;
    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    clsExtDib m_cachedPicture;
    platform::COLORREF m_preparedTransparent = platform::kColorNone;
    int m_preparedOpacity = 100;
};
