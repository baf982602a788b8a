#pragma once
// The image value of the layout framework: a clsDib that also remembers where its
// pixels came from (nothing, a bitmap made in the program, or a file with its name)
// and which colour is transparent. It loads itself from picture files, compares and
// copies itself, and draws a picture onto a page with a transparent colour or an
// opacity.

#include "image/Dib.h"

#include <QPoint>
#include <QString>

class clsExtDib : public clsDib {
    QUILLARET_DECLARE_SERIAL(clsExtDib)

public:
    enum SourceKind { kindNone = 0, kindMade = 1, kindFile = 2, kindFileOther = 3 };
    // The resource id of the placeholder drawn for an image that cannot be shown.
    static constexpr int kPlaceholderBitmap = 27915;
    // The share of a picture file's reading that its decoding takes, as its progress shows.
    static constexpr double kDecodingShare = 0.8;

    clsExtDib() = default;
    clsExtDib(QPainter& dc, int bitCount, bool rle) : clsDib(dc, bitCount, rle) {}

    // As clsDib's, but an image that cannot be shown gives the placeholder bitmap.
    QImage SelectIntoDC(QSize* size) const override;
    // True when there is no transparent colour or it is the animation's one.
    bool UsesDefaultKeyColor() const override;

    // Loads a picture file: "*" followed by a resource id or name, else the path in the
    // image folder (when one is given), else the path itself. With report, a file that
    // opens but cannot be read is reported (once: a file the picture readers' loader
    // refused has been reported by them). On success the transparent colour becomes
    // the file's key colour, else the animation's transparent colour when it has one.
    virtual bool LoadFromFile(const QString& path, int kind, bool report,
                              const QString& imageFolder = QString());
    // As LoadFromFile (kind kindFile) on a BMP file of these bytes in the temporary folder,
    // named as a new temporary ".bmp" file is, without writing the file: the same picture,
    // name and transparent colour, and with report the same message for bytes that are no
    // BMP file. A picture made in the program (pasted, captured) is named so.
    bool LoadFromTempBmpFileImage(QByteArray data, bool report = false);
    using clsDib::CopyFrom;
    virtual clsExtDib* CopyFrom(const clsExtDib* other);
    virtual bool IsEqual(const clsExtDib* other) const;
    virtual bool IsDifferent(const clsExtDib* other) const { return !IsEqual(other); }

    void Serialize(platform::Archive& ar) override;

    int GetSourceKind() const { return m_nSourceKind; }
    void SetSourceKind(int kind) { m_nSourceKind = kind; }
    const QString& GetFileName() const { return m_strFileName; }
    void SetFileName(const QString& name) { m_strFileName = name; }
    platform::COLORREF GetTransparentColor() const { return m_crTransparent; }
    void SetTransparentColor(platform::COLORREF c) { m_crTransparent = c; }

    // Draws the part (0, 0, sourceSize) of source at `at` in destSize (stretched when the
    // sizes differ, smoothly). Without a transparent colour the picture is blended at the
    // opacity (per cent; 100 is fully opaque); with one, pixels of exactly that colour
    // leave the destination as it was and every other pixel is drawn opaque. The
    // destination must be a 32-bit image.
    static void DrawTransparent(const QImage& source, QPoint at, QSize sourceSize, QSize destSize,
                                platform::COLORREF transparent, QImage& destination, int opacity);
    // The constant alpha of an opacity in per cent.
    static int OpacityToAlpha(int opacity);

    // The picture types an image reads with its own loading (BMP, ICO, DIB and RLE), told
    // by the path's extension without regard to case; every other type is read through
    // the picture readers.
    static bool IsOwnPictureType(const QString& path);

    // The loader the image dialog installs for picture types other than BMP, DIB, RLE
    // and ICO: renders the file through DrawImageFileByExtension, its progress the first
    // four fifths of the reading's (the picture made of it is the rest).
    static void LoadPictureCallback(QFile& file, platform::COLORREF* keyColour, int flag,
                                    QImage& bitmap);

    // The text of the progress of reading a picture file, when it lasts.
    static QString ReadingProgressText();

    // The program's bitmap resources by id or name; null when there is none.
    static QImage LoadBitmapResource(const QString& name);

    // Where the animation's transparent colour option is read from; the options record
    // installs it. Without one the option counts as none.
    using TransColorSource = platform::COLORREF (*)();
    static void SetTransColorSource(TransColorSource source);

    // What a load that succeeded records: the key colour read (else the animation's), the
    // kind and the name.
    void TakeSource(platform::COLORREF key, int kind, const QString& path);

private:
    int m_nSourceKind = kindNone;
    QString m_strFileName;
    platform::COLORREF m_crTransparent = platform::kColorNone;
};
