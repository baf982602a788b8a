#pragma once
// The library pane: the open libraries as a stack of rows, one per library, with the item
// window of the active library opened right under its row. A click on a row activates its
// library; a right click offers to activate, open, create and close libraries. Commands
// reach the item window first, then the pane.

#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"

#include <QFont>
#include <QWidget>
#include <memory>

class CatalogList;
class QFontMetrics;
class clsCatalogWnd;
struct clsCatalogPaintSettings;

class clsCatalogManager : public QWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    // One new untitled library, active, shown in the item window.
    explicit clsCatalogManager(QWidget* parent = nullptr);
    ~clsCatalogManager() override;

    CatalogList& Libraries() { return *m_libraries; }
    clsCatalogWnd* GetItemWindow() const { return m_pItemWnd; }
    clsCatalogPaintSettings& Settings() { return *m_settings; }

    // Shows the library at the index in the item window; false for an invalid index.
    bool ActivateLibrary(int index);
    // Drops the untitled libraries and starts a new one.
    bool NewLibrary();
    // Opens the library file, or one chosen in the open dialog for an empty path; the
    // library is then the active one. False, the list as it was, when nothing was opened.
    bool OpenLibrary(const QString& path = QString());
    // Closes the library at the index; false for an invalid index.
    bool CloseLibrary(int index);
    // Opens the libraries of the last run as the program starts: on the very first run the
    // sample library, else every path of the options' open-library list.
    void OpenStartLibraries();
    // The title of the library at the index; empty for an invalid index.
    QString GetTitle(int index) const;

    // Rows. The row under the pointer (or the last right click), -1 for none.
    int GetHotRow() const { return m_nHotRow; }
    bool IsPressed() const { return m_bPressed; }
    int GetRowHeight() const { return m_nRowHeight; }
    QRect GetRowRect(int index) const;
    // Where the item window was last placed.
    QRect GetItemWindowRect() const { return m_itemRect; }
    // The row at the point; -1 inside the item window and outside the pane.
    int HitTestRow(QPoint point) const;
    // Clears the hot row and the pressed look once the pointer has left the rows (and no
    // row menu is open). Runs with every update pass of the commands.
    void UpdateHover();
    // A row's title as it is shown in room pixels: whole when it fits, else its longest
    // prefix that fits followed by "...".
    static QString FitTitle(const QString& title, int room, const QFontMetrics& metrics);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

protected:
    virtual void DrawRow(QPainter& dc, const QRect& row, int index);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Places the item window under the active row.
    void RecalcLayout();
    void SetHotRow(int row);
    void PressRow(QPoint point);
    void ShowRowMenu(QPoint globalPos);
    // Asks the main window to show the library bar when it is hidden.
    void ShowLibraryBar();

    std::unique_ptr<clsCatalogPaintSettings> m_settings;
    std::unique_ptr<CatalogList> m_libraries;
    clsCatalogWnd* m_pItemWnd; // a child
    QFont m_font;
    int m_nRowHeight = 18;
    int m_nHotRow = -1;
    bool m_bPressed = false;
    bool m_bMenuShowing = false;
    QRect m_itemRect;
};
