#pragma once
// The font size box of the Formatting bar: sizes in whole points, kept as twips (1/20
// point): the sizes a bitmap font has, or the standard sizes of a scalable one.

#include "controls/LocalCombo.h"

class clsFontSizeCombo : public clsLocalCombo {
    Q_OBJECT

public:
    static constexpr int kTextLimit = 4;
    // What GetTwipSize answers for an empty text and for one that is not a number.
    static constexpr int kEmpty = -1;
    static constexpr int kNotANumber = -2;

    explicit clsFontSizeCombo(QWidget* parent = nullptr);

    // The typed size in twips: kEmpty, kNotANumber, 0 for a negative number.
    int GetTwipSize() const;
    // Shows the size (in whole points) unless it shows that size already; remembers it.
    void SetTwipSize(int twips);
    int LastTwipSize() const { return m_lastTwips; }
    // The size as whole points; empty for a negative size.
    static QString PointText(int twips);
    // Adds the size unless listed, before the first larger one.
    void InsertSize(int twips);
    // Lists the face's sizes; empty without a face.
    void EnumFontSizes(const QString& face);

signals:
    void DroppingDown();

public:
    void showPopup() override;

private:
    int m_lastTwips = 0;
};
