#pragma once
// The menu-like popup of a drop-down button: a grid of picture cells in a fixed number of
// columns, optionally a tear-off strip at the top, a text button above the grid and extra
// buttons below it. It follows the highlighted item with the mouse and the arrow keys,
// shows tool tips and reports to its owner with Notified(id, code, value). Items bound to
// commands run them through the command router instead, show their tool tip and keys
// beside the picture and their prompt in the status bar. Dragged out of its strip it
// becomes a small floating window that stays open after each choice. It deletes itself
// when its window closes.

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class clsTrueColorImageList;
struct BarColors;

namespace platform {
class CommandRouter;
}

class clsCoolComboPopup : public QWidget {
    Q_OBJECT

public:
    // Notification codes.
    enum Code : int {
        kHotItem = 1975,
        kOpened = 1976,
        kClosed = 1977,
        kItemChosen = 1978,
        kCancelled = 1979,
        kTextButton = 1980,
        kExtraButton = 1981,
        kTornOff = 1982,
        kCustomColors = 1985,
    };
    // Item indexes besides the grid cells 0 to count - 1.
    enum Item : int {
        kNoItem = -1,
        kTextButtonItem = -2,
        kNothingChosen = -3,
        kFirstExtraButton = 1000,
    };
    // An entry of the command table: no command; 0 is a separator line.
    static constexpr unsigned kNoCommand = 0xFFFFFFFFu;

    struct Setup {
        QPoint at; // the top-left corner on the screen
        int notifyId = 1;
        int itemCount = 0;
        int selection = kNoItem;
        int columns = 13;
        bool tearOff = false;
        QString textButton; // empty: no text button
        QStringList extraButtons;
        std::shared_ptr<const clsTrueColorImageList> images; // sets the item count
        QStringList toolTips;
        QString title;
        // Commands of the first items (kNoCommand for the rest); empty: no command table.
        std::vector<unsigned> commands;
        bool placeAbove = true;
    };

    // The popup is a child window of the owner; call Create next.
    explicit clsCoolComboPopup(QWidget* owner, platform::CommandRouter* router = nullptr);
    ~clsCoolComboPopup() override;

    // Stores the set-up, makes and shows the window and tells the owner it opened.
    virtual bool Create(const Setup& setup);

    int GetSel() const { return m_selection; }
    void SetSel(int index);
    int GetHot() const { return m_hot; }
    int ItemCount() const { return m_itemCount; }
    int Columns() const { return m_columns; }
    bool IsFloating() const { return m_floating; }
    const std::vector<unsigned>& Commands() const { return m_commands; }
    // The label (tool tip and keys) and the status prompt of an item with a command.
    QString Label(int index) const;
    QString Prompt(int index) const;
    // Whether an item can be chosen: not a separator, and its command (if any) enabled.
    bool IsItemEnabled(int index) const;
    // The item under a client point; kNoItem for none.
    int ItemAt(const QPoint& point) const;
    // Layout results, client coordinates.
    QRect CellRect(int index) const;
    QRect TextButtonRect() const { return m_textRect; }
    QRect ExtraButtonRect(int n) const;
    QRect StripRect() const { return m_stripRect; }
    QSize CellSize() const { return m_cellSize; }

    // Ends with a choice (kItemChosen: what is hot) or a cancel (kCancelled).
    void EndPopup(int code);

signals:
    void Notified(int id, int code, int value);

protected:
    void Notify(int code, int value);
    virtual void NotifyOpened() { Notify(kOpened, 0); }
    virtual void NotifyClosed() { Notify(kClosed, 0); }
    virtual void ChooseTextButton() { Notify(kTextButton, 0); }
    virtual void ChooseExtraButton(int n) { Notify(kExtraButton, n); }
    virtual void ChooseItem(int index);
    virtual void NotifyCancelled() { Notify(kCancelled, 0); }
    virtual void NotifyHot(int index) { Notify(kHotItem, index); }
    virtual QSize GetCellSize() const;
    virtual void DrawCellContent(QPainter& painter, int index, const QRect& rect, bool selected,
                                 bool hot) const;
    // The selection as given, kept only when it names an item that exists.
    int ValidSelection(int selection) const;
    // Lays the window out and shows it.
    bool Show();
    void RepaintCell(int index);
    const BarColors& Colors() const;
    bool IsEnding() const { return m_ending; }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

    QPointer<QWidget> m_owner;
    int m_notifyId = 1;
    int m_itemCount = 0;
    int m_columns = 0;
    int m_selection = kNoItem;

private:
    void Layout();
    void SetHot(int index);
    void ShowPrompt(const QString& text);
    // The item the arrow key moves the highlight to from the hot item.
    int NextHot(int key) const;
    bool IsValidCell(int row, int column) const;
    void TearOff();
    void DrawCell(QPainter& painter, int index) const;
    void DrawButton(QPainter& painter, const QRect& rect, const QString& text, bool selected,
                    bool hot) const;
    QString ToolTipAt(const QPoint& point) const;

    platform::CommandRouter* m_router;
    std::unique_ptr<BarColors> m_colors;
    int m_rows = 0;
    QSize m_cellSize;
    int m_edgeWidth = 2;
    int m_edgeHeight = 2;
    int m_hot = kNoItem;
    bool m_tearOff = false;
    bool m_stripPressed = false;
    QString m_textButton;
    QStringList m_extraButtons;
    QStringList m_toolTips;
    QStringList m_labels;
    QStringList m_prompts;
    QRect m_stripRect, m_textRect, m_gridRect, m_separatorRect, m_extraRect;
    std::shared_ptr<const clsTrueColorImageList> m_images;
    bool m_recreating = false;
    bool m_ending = false;
    bool m_floating = false;
    // The release of the press that opened the popup has not come yet.
    bool m_openingPress = false;
    QString m_title;
    std::vector<unsigned> m_commands;
    QString m_tearOffTip;
    bool m_showLabels = true;
    bool m_statusPrompts = true;
    int m_labelGap = 4;
    bool m_placeAbove = true;
};
