#pragma once
// A toolbar for dialogs painted in the classic flat style: a raised frame under the cursor,
// a sunken frame for checked or pressed buttons, embossed pictures for disabled ones and
// optional button texts. It tells the nearest window above it that takes custom drawing
// about each painting stage, and that window may draw buttons itself.

#include "controls/ToolBar.h"

#include <QMap>

class clsDialogToolBar;
class clsHotTracker;

// What a dialog toolbar tells at each painting stage.
struct clsToolBarCustomDraw {
    enum Stage : uint32_t {
        kPrePaint = 1,
        kPostPaint = 2,
        kItemPrePaint = 0x10001,
        kItemPostPaint = 0x10002,
    };
    enum ItemState : uint32_t { kDisabled = 4, kChecked = 8 };
    enum Answer : uint32_t {
        kDoDefault = 0,
        kSkipDefault = 4,
        kNotifyPostPaint = 0x10,
        kNotifyItemDraw = 0x20
    };

    unsigned idFrom = 0;
    uint32_t drawStage = 0;
    QPainter* painter = nullptr;
    QRect rc;
    int itemSpec = 0; // the button's command
    uint32_t itemState = 0;
    uint32_t prePaintAnswer = 0;
    uint32_t itemAnswer = 0;
    clsDialogToolBar* bar = nullptr;
};

// A window that draws with its dialog toolbars.
class clsToolBarCustomDrawTarget {
public:
    virtual ~clsToolBarCustomDrawTarget() = default;
    virtual uint32_t OnToolBarCustomDraw(clsToolBarCustomDraw& record) = 0;
};

// The look of a button: on what background, in what frame, with what picture.
struct DialogButtonLook {
    enum FrameKind { None, FaceFrame, Raised, Sunken, SunkenWithInnerFace };
    QColor background;
    FrameKind frame = None;
    bool embossed = false; // the disabled picture
    int shift = 0;         // pressed pictures move one pixel right and down
};
DialogButtonLook DialogButtonLookOf(bool down, bool over, bool enabled, const BarColors& colors);

class clsDialogToolBar : public clsToolBar {
    Q_OBJECT

public:
    // Wider separators hold controls and are not drawn.
    static constexpr int kMaxDrawnSeparator = 8;

    explicit clsDialogToolBar(QWidget* parent = nullptr);

    // Off, the toolbar's plain painting applies.
    void SetSelfPaint(bool on);
    void SetButtonText(int index, const QString& text);
    QString GetButtonText(int index) const { return m_texts.value(index); }
    int HotButton() const;
    // The window kept as the bar's parent when it was made.
    QWidget* ParentWindow() const { return m_parentWindow; }

protected:
    void PaintButtons(QPainter& painter, const QRect& clip) override;
    void OnStripMouseMove(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    clsToolBarCustomDrawTarget* Receiver() const;
    void PaintSeparator(QPainter& painter, int index);

    bool m_selfPaint = true;
    clsHotTracker* m_hot;
    QWidget* m_parentWindow;
    QMap<int, QString> m_texts;
};
