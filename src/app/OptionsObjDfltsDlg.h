#pragma once
// The Options dialog's "Default New Object Values" page: the size, border, fill, image and
// text defaults that new objects take, and the default object font.

#include "platform/LogFont.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class clsClampingSpin;
class clsColorPicker;
struct OrvexOptions;

class clsOptionsObjDfltsDlg : public QWidget {
    Q_OBJECT

public:
    enum ControlId : int {
        kWidth = 4118,
        kHeight = 4119,
        kLineColor = 4114,
        kLineStyle = 199,
        kLineWidth = 1581,
        kFillColor = 192,
        kDrawingStyle = 204,
        kBrushWidth = 1582,
        kOpacity = 1583,
        kKeepAspectRatio = 4191,
        kTextColor = 4117,
        kFontSample = 206,
        kFontButton = 1504,
    };
    enum Text : unsigned {
        kStrSolid = 27206,
        kStrDot = 27207,
        kStrDash = 27489,
        kStrOpaque = 27204,
        kStrTranslucent = 27202,
    };
    static constexpr int kMinSize = 10;
    static constexpr int kMaxSize = 1600;
    static constexpr int kMaxLineWidth = 100;
    static constexpr int kMaxOpacity = 100;

    // The controls show the options' values; the page's font is a copy of the default
    // object font, drawn anti-aliased.
    explicit clsOptionsObjDfltsDlg(const OrvexOptions& options, QWidget* parent = nullptr);
    ~clsOptionsObjDfltsDlg() override;

    // The values shown go to the options, the page's font becoming the default object font.
    void Store(OrvexOptions& options) const;
    const platform::LogFont& PageFont() const { return m_font; }

    // Leaving a size or width edit: each of the four values out of its range goes to the
    // bound it crossed; the focus goes to the last one corrected in the order brush width,
    // line width, width, height.
    void CorrectValues();
    // The font button: the font dialog on the page's font; a chosen font replaces it.
    void ChooseFont();

private:
    platform::LogFont m_font;
    clsClampingSpin* m_width;
    clsClampingSpin* m_height;
    clsColorPicker* m_lineColor;
    QComboBox* m_lineStyle;
    clsClampingSpin* m_lineWidth;
    clsColorPicker* m_fillColor;
    QComboBox* m_drawingStyle;
    clsClampingSpin* m_brushWidth;
    clsClampingSpin* m_opacity;
    QCheckBox* m_keepAspectRatio;
    clsColorPicker* m_textColor;
    QLabel* m_fontSample;
};
