#pragma once
// The window that shows the items of the active library as a grid of cells with an icon
// and a name, or as a list of names. The user selects an item, renames it in place,
// drags it to a page or to another place in the library, copies and pastes items,
// removes them and switches between four views. Every change goes through the library
// list's change transaction, so it is in the file at once or undone.

#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"

#include <QAbstractScrollArea>
#include <QFont>

class CatalogList;
class QDrag;
class QFontMetrics;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class clsCatalog;
class clsCatalogObj;
struct clsCatalogPaintSettings;

class clsCatalogWnd : public QAbstractScrollArea, public platform::CommandTarget {
    Q_OBJECT

public:
    enum ItemPart { kCell = 0, kIconBox = 1, kNameBox = 2 };
    // The index of a Paste update request by which a page asks the active library whether
    // it takes items (the answer: 1 yes, 0 read-only) or hands it data to keep as an item.
    static constexpr int kLibraryQuery = -3;

    clsCatalogWnd(CatalogList& libraries, clsCatalogPaintSettings& settings,
                  QWidget* parent = nullptr);
    ~clsCatalogWnd() override;

    // Shows the list's active library: ends a rename, lays out, selects nothing.
    void ShowActiveLibrary();
    clsCatalog* GetLibrary() const;
    int GetViewMode() const { return m_nViewMode; }
    void SetViewMode(int mode);
    int GetSelectedIndex() const { return m_nSelected; }
    // An index past the last item selects nothing; a selected item is scrolled into view.
    virtual void SelectItem(int index);

    // Layout, in viewport coordinates.
    int GetColumns() const { return m_nColumns; }
    int GetLineHeight() const { return m_nLineHeight; }
    QRect GetItemRect(int index, ItemPart part) const;
    // The item whose icon box or name box holds the point, or -1.
    int HitTest(QPoint point) const;
    // Where an item dropped at the point goes.
    int HitTestInsert(QPoint point) const;

    bool IsRenaming() const;
    void StartRename();

    // The next line of a name from pos, at most width pixels wide; pos moves past it.
    // The last line ends in "..." when the name goes on.
    static QString FitNameLine(const QString& name, qsizetype& pos, int width, bool lastLine,
                               const QFontMetrics& metrics);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

protected:
    virtual Qt::DropAction OnDragOver(const QMimeData& data) const;
    virtual bool OnDrop(const QMimeData& data, QPoint point);
    virtual void DrawItem(QPainter& dc, int index);
    virtual void DrawItemFrame(QPainter& dc, int index);
    virtual void DrawItemIcon(QPainter& dc, int index);
    virtual void DrawItemName(QPainter& dc, int index);
    virtual bool FillDataSource(QMimeData& source, const clsCatalogObj& item);
    // Makes an item from the data at the index; true when one was made.
    virtual bool DropDataObject(const QMimeData& data, int index);
    // Runs the drag; the windows it passes get their drag and drop events meanwhile.
    virtual Qt::DropAction ExecDrag(QDrag& drag);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize CellSize() const;
    int TextHeight() const;
    void RecalcLayout();
    bool IsReadOnly() const;
    void PressItem(QPoint point);
    void StartDrag(int index);
    void EndRename();
    void FinishRenameFirst();
    void ShowContextMenu(QPoint globalPos);
    void AnswerLibraryQuery(platform::CommandUpdate& update);
    // Runs a change of the active library; afterwards lays out and repaints.
    bool Change(const std::function<bool(clsCatalog&)>& change);

    CatalogList& m_libraries;
    clsCatalogPaintSettings& m_settings;
    QFont m_itemFont;
    int m_nViewMode;
    int m_nLineHeight = 0;
    int m_nColumns = 1;
    int m_nLeftMargin = 0;
    int m_nSelected = -1;
    int m_nDragSource = -1;
    QPlainTextEdit* m_pGridEditor;
    QLineEdit* m_pListEditor;
    bool m_bRenameCancelled = false;
    // The left button's press on an item, until it is released or a drag starts.
    struct Press {
        int item = -1;
        QPoint point;
        bool wasSelected = false;
        bool onName = false;
    } m_press;
};
