#pragma once
// A box of word-wrapped text: a rectangle object that draws its text inside the border.
// The box grows to fit its text; rotated (TrueType fonts only) it shows its first line.

#include "objects/RectObj.h"

class clsTextObj : public clsRectObj {
    QUILLARET_DECLARE_SERIAL(clsTextObj)

public:
    // Alignment values, as stored in the text record: left 0, right 2, centred 6.
    enum Alignment { kAlignLeft = 0, kAlignRight = 2, kAlignCentre = 6 };
    // The stored text separates lines with carriage return and line feed; shown, each line
    // ends with a line feed.
    static QString DisplayText(const QString& text);

    enum PropertyId : unsigned {
        kPropTextColor = 27153,
        kPropText = 27157,
        kPropAlignment = 27160,
    };

    clsTextObj();

    // The rectangle record, then the text, the alignment, the font's orientation, from
    // version 400 the text colour, and the font record.
    void Serialize(platform::Archive& ar) override;
    void CopyFrom(const clsLumenObj& src) override;
    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    void GetProperties(clsPropList& list, bool full) override;
    QString GetTypeName() const override;
    bool ShowStatusHint(const QString& text) override;

    // The whole box hits, filled or not.
    int HitTest(platform::Point pt) override;
    void Draw(QPainter& painter) override;
    // Grows the box to fit the text (never shrinks it) while unrotated and ungrouped.
    void Update(bool full, int hint) override;
    bool IsRotatable() const override { return m_trueType; }

    // 0 left, 1 centre, 2 right.
    int GetAlignmentCode() const;
    void SetTextContent(const QString& text) override { m_text = text; }
    bool GetTextContent(QString* out) const override;
    int GetEditStyle() const override { return GetAlignmentCode(); }
    bool AllowsLineBreaks() const override { return true; }

    // The text before its first carriage return.
    static QString GetFirstLine(const QString& text);

    QString m_text = QStringLiteral("?");
    platform::COLORREF m_textColor = platform::RGB(0, 0, 0);
    QString m_firstLine = QStringLiteral("?");
    int m_alignment = kAlignCentre;
    // The font of the last drawing was a TrueType (scalable) font.
    bool m_trueType = true;
};
