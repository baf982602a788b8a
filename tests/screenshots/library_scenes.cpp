// Scenes of the object library: the library bar with three libraries open, the second
// active with its items under its row (the second item selected, the window focused), the
// third read-only, the pointer over the first row; and the same pane with the items as a
// list of names.

#include "Scene.h"
#include "library/Catalog.h"
#include "library/CatalogMainFrame.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "platform/Serializable.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// A 32 x 32 picture of a shape in a colour.
QImage ShapeIcon(int kind, const QColor& colour) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter dc(&icon);
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setPen(QPen(colour.darker(160), 2));
    dc.setBrush(colour);
    switch (kind % 4) {
    case 0:
        dc.drawRect(4, 8, 24, 16);
        break;
    case 1:
        dc.drawEllipse(4, 4, 24, 24);
        break;
    case 2:
        dc.drawPolygon(QPolygon({QPoint(16, 3), QPoint(29, 28), QPoint(3, 28)}));
        break;
    default:
        dc.drawLine(4, 28, 28, 4);
        dc.drawLine(28, 4, 20, 6);
        dc.drawLine(28, 4, 26, 12);
        break;
    }
    return icon;
}

// A library file of items with those names and shape icons.
QString WriteLibrary(const QTemporaryDir& dir, const QString& title, const QStringList& names) {
    clsCatalog library;
    const QColor colours[] = {QColor(63, 124, 196), QColor(79, 154, 65), QColor(229, 130, 58),
                              QColor(209, 64, 58)};
    for (int i = 0; i < names.size(); ++i) {
        auto item = std::make_unique<clsCatalogObj>();
        item->SetName(names[i]);
        item->SetIconFromHandle(ShapeIcon(i, colours[i % 4]));
        item->SetBlock(QStringLiteral("Shape"), QByteArray(1, char(i)));
        library.InsertItem(i, std::move(item));
    }
    const QString path = dir.filePath(title + QStringLiteral(".qlb"));
    library.SaveAs(path);
    return path;
}

class LibraryScene : public clsCatalogMainFrame {
public:
    explicit LibraryScene(int viewMode) {
        platform::RegisterArchivedClasses();
        setCentralWidget(new QTextEdit);
        CreateLibraryPane();
        addDockWidget(Qt::LeftDockWidgetArea, GetLibraryBar());
        clsCatalogManager* pane = GetLibraryBar()->GetCatalogManager();
        pane->OpenLibrary(
            WriteLibrary(m_dir, QStringLiteral("General Library"), {QStringLiteral("Box")}));
        pane->OpenLibrary(
            WriteLibrary(m_dir, QStringLiteral("Shapes"),
                         {QStringLiteral("Blue box"), QStringLiteral("Green circle"),
                          QStringLiteral("Orange triangle"), QStringLiteral("Red arrow"),
                          QStringLiteral("A shape with a long name"), QStringLiteral("Circle")}));
        const QString archive =
            WriteLibrary(m_dir, QStringLiteral("Archive of old things"), {QStringLiteral("Old")});
        QFile::setPermissions(archive, QFile::ReadOwner | QFile::ReadGroup);
        pane->OpenLibrary(archive);
        pane->ActivateLibrary(1);
        pane->GetItemWindow()->SetViewMode(viewMode);
        pane->GetItemWindow()->SelectItem(1);
        resizeDocks({GetLibraryBar()}, {210}, Qt::Horizontal);
        resize(640, 420);
        QTimer::singleShot(50, pane, [pane] {
            pane->window()->activateWindow();
            pane->GetItemWindow()->setFocus();
            QTest::mouseMove(pane, pane->GetRowRect(0).center());
        });
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

QUILLARET_SCENE("library-pane") {
    return std::make_unique<LibraryScene>(0);
}

QUILLARET_SCENE("library-pane-names") {
    return std::make_unique<LibraryScene>(2);
}
