#pragma once
// Docking bars whose size the user sets by dragging their edges. Each bar remembers three
// sizes, docked in a horizontal row (top or bottom), docked in a vertical row (left or right)
// and floating, takes the one that fits wherever it goes, and saves and loads them in the
// settings. A gripper strip with a small close button runs along the bar's top (or, in a
// horizontal row, its left side); clsSizingControlBar2 shows the bar's title there, in the
// active caption colours while the keyboard focus is inside the bar.

#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

class QMainWindow;
class QPainter;

// The close button of a bar's gripper: 11 by 11 pixels at its origin.
struct clsBarCloseButton {
    static constexpr int kSize = 11;
    bool pushed = false;
    bool hot = false;
    QPoint origin;

    QRect Rect() const { return QRect(origin, QSize(kSize, kSize)); }
};

class clsSizingControlBar : public QDockWidget {
    Q_OBJECT

public:
    // The side a bar is created on, as its style gives it.
    enum Align : uint32_t {
        kAlignLeft = 0x1000,
        kAlignTop = 0x2000,
        kAlignRight = 0x4000,
        kAlignBottom = 0x8000,
    };
    static constexpr int kGripperSize = 12;
    static constexpr QSize kDefaultSize{200, 200};
    static constexpr QSize kMinimumSize{33, 32};
    // The room the docked bars leave the frame's centre (the page) while the frame is
    // small: below it they give way, also below their own minimum size.
    static constexpr QSize kCentreRoom{240, 160};
    // Sizes read from the settings are kept below this.
    static constexpr int kMaxStoredSize = 16384;

    explicit clsSizingControlBar(QWidget* parent = nullptr);
    ~clsSizingControlBar() override;

    // Makes the bar a bar of the frame, docked on its style's side (the left by default),
    // with all three sizes set to the size; false without a frame.
    virtual bool Create(const QString& title, QMainWindow* parent, QSize size, bool hasGripper,
                        unsigned id, uint32_t style);
    // The six sizes under the section "SECTION-SCBar-ID"; values below the minimum size are
    // raised to it.
    virtual void LoadBarSizes(const QString& section);
    virtual void SaveBarSizes(const QString& section) const;
    // Every bar that exists, in the order they were made.
    static void GlobalLoadState(const QString& section);
    static void GlobalSaveState(const QString& section);
    static const std::vector<clsSizingControlBar*>& Registry();
    static int FindSizingBar(const clsSizingControlBar* bar);
    static QString SizeSection(const QString& section, unsigned id);

    unsigned BarId() const { return m_id; }
    bool HasGripper() const { return m_gripper; }
    QSize HorzSize() const { return m_horz; }
    QSize VertSize() const { return m_vert; }
    QSize FloatSize() const { return m_float; }
    QSize MinimumBarSize() const { return m_min; }
    void SetMinimumBarSize(QSize size);

    bool IsRowHorizontal() const;
    bool IsRowVertical() const;
    bool IsFloatingBar() const;
    // Takes the size kept for where the bar is now (at once while it is shown, else when it is
    // next shown).
    void ApplyKeptSize();

    const clsBarCloseButton& CloseButton() const { return m_close; }

protected:
    friend class BarCaption;

    // Paints the gripper strip along the caption rectangle; vertical when the bar stands in
    // a horizontal row.
    virtual void PaintCaptionStrip(QPainter& painter, const QRect& rect, bool vertical);
    void PaintCloseButton(QPainter& painter) const;
    QMainWindow* DockSite() const;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The frame's resizing: the bar takes back its kept size once the layout has settled.
    bool eventFilter(QObject* watched, QEvent* event) override;

    clsBarCloseButton m_close;

private:
    void OnPlaceChanged();
    // Takes the kept size once the dock layout has settled.
    void ApplyKeptSizeLater();
    // True when the frame's size changed since the bar last looked: the bar takes its
    // kept size again once the layout has settled.
    bool OnSiteResized();
    // The minimum size for where the bar is: its own floating, a small one docked.
    void ApplyMinimumSize();
    // The kept size across the frame (height in a horizontal row, width in a vertical one)
    // and the part of it the frame has room for.
    int KeptExtent(Qt::Orientation across) const;
    int FittedExtent(Qt::Orientation across) const;

    unsigned m_id = 0;
    bool m_gripper = false;
    QSize m_horz = kDefaultSize;
    QSize m_vert = kDefaultSize;
    QSize m_float = kDefaultSize;
    QSize m_min = kMinimumSize;
    // Bars taking their kept sizes at the moment.
    static int s_applying;
    QSize m_siteSize; // the frame's size the bar last saw
    // The kept size has been applied since the bar was last shown or moved; until then the
    // sizes the layout passes through are not the user's.
    bool m_keptSizeShown = false;
};

class clsSizingControlBar2 : public clsSizingControlBar {
    Q_OBJECT

public:
    explicit clsSizingControlBar2(QWidget* parent = nullptr);
    ~clsSizingControlBar2() override;

    // The keyboard focus is inside the bar.
    bool IsCaptionActive() const { return m_captionActive; }

protected:
    void PaintCaptionStrip(QPainter& painter, const QRect& rect, bool vertical) override;

private:
    void OnFocusChanged();

    bool m_captionActive = false;
    QMetaObject::Connection m_focusWatch;
};
