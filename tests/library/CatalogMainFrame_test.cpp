// The main frame's library side: the library bar and View Library, commands that reach the
// library first, the page view's question to the active library, and page objects offered
// as a library item.

#include "LibraryFiles.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogMainFrame.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "library/LibraryData.h"
#include "objects/ObjArray.h"
#include "objects/RectObj.h"
#include "platform/ClipboardFormats.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace librarytest;
using platform::CommandUpdate;

namespace {

constexpr unsigned kViewLibrary = clsCatalogMainFrame::kViewLibrary;

// The program as the library sees it, with a preview that can be set playing.
class PreviewEnvironment : public ProgramEnvironment {
public:
    // Takes the place of the current environment and remembers it; the destructor puts it back, so
    // lifetimes of such objects must nest.
    PreviewEnvironment() { m_previous = Install(this); }
    ~PreviewEnvironment() override { Install(m_previous); }
    OrvexOptions& Options() override { return options; }
    bool IsPreviewPlaying() const override { return playing; }

    // Owned by this object, so what a test changes here doesn't reach the options of the
    // environment it replaces.
    OrvexOptions options;
    bool playing = false;

private:
    ProgramEnvironment* m_previous;
};

class CatalogMainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLibraryClasses();
        m_env.options.IsNotFirstTime400 = 1;
        m_path = m_folder.Write("lib.qlb", LibraryOfSeveralKinds());
        // The chain is a function and not a fixed list, because the bar doesn't exist yet: tests
        // create it later, and LibraryFirst then puts its handlers ahead of the frame.
        m_frame.Router().SetChain([this] { return m_frame.LibraryFirst({&m_frame}); });
        m_frame.resize(600, 400);
    }

    // Requires a bar, so CreateLibraryPane has to come first.
    clsCatalogManager& Pane() { return *m_frame.GetLibraryBar()->GetCatalogManager(); }
    CommandUpdate Query(unsigned id) { return m_frame.Router().Query(id); }

    // Members are built in this order and destroyed in reverse. The environment is thus in place
    // before the frame is built and stays until the frame is gone.
    PreviewEnvironment m_env;
    TempFolder m_folder;
    QString m_path;
    testsupport::ScriptedPrompts m_prompts;
    clsCatalogMainFrame m_frame;
};

TEST_F(CatalogMainFrameTest, WithoutABarTheLibraryCommandsFindNoHandler) {
    EXPECT_FALSE(Query(kViewLibrary).enabled);
    EXPECT_FALSE(Query(cmd::kNewLibrary).enabled);
    // With no handler the answer is -3, distinct from 0 for a library that refuses and 1 for one
    // that accepts.
    EXPECT_EQ(AskActiveLibrary(m_frame.Router(), nullptr), -3);
    m_frame.OnShowLibraryBar(); // nothing to show
    EXPECT_EQ(m_frame.GetLibraryBar(), nullptr);
}

TEST_F(CatalogMainFrameTest, ViewLibraryShowsAndHidesTheBarExceptWhileThePreviewPlays) {
    ASSERT_TRUE(m_frame.CreateLibraryPane());
    EXPECT_EQ(m_frame.GetLibraryBar()->windowTitle(), "Library");
    EXPECT_EQ(m_frame.GetLibraryBar()->BarId(), clsCatalogMainFrame::kLibraryBarId);
    m_frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));

    EXPECT_TRUE(Query(kViewLibrary).enabled);
    EXPECT_EQ(Query(kViewLibrary).check, CommandUpdate::kChecked);
    ASSERT_TRUE(m_frame.Router().Route(kViewLibrary));
    EXPECT_TRUE(m_frame.GetLibraryBar()->isHidden());
    EXPECT_EQ(Query(kViewLibrary).check, CommandUpdate::kUnchecked);
    // A playing preview both greys the command and stops it from being routed, so the bar stays
    // hidden for the next step.
    m_env.playing = true;
    EXPECT_FALSE(Query(kViewLibrary).enabled);
    EXPECT_FALSE(m_frame.Router().Route(kViewLibrary));
    m_env.playing = false;

    // Open Library reaches the pane first and shows the hidden bar with the library.
    m_prompts.ExpectPath(m_path);
    ASSERT_TRUE(m_frame.Router().Route(cmd::kOpenLibrary));
    EXPECT_FALSE(m_frame.GetLibraryBar()->isHidden());
    // Row 0 holds the opened file: the untitled library that the pane started with has given way
    // to it.
    EXPECT_EQ(Pane().GetTitle(0), "lib");
    EXPECT_EQ(m_env.options.OpenLibraries, QStringList({m_path}));
    // The item window's commands come through the same way.
    ASSERT_TRUE(m_frame.Router().Route(cmd::kViewNamesOnly));
    EXPECT_EQ(Pane().GetItemWindow()->GetViewMode(), 2);
}

TEST_F(CatalogMainFrameTest, TheBarClearsAHoverTheRouterReportsLeft) {
    ASSERT_TRUE(m_frame.CreateLibraryPane());
    m_frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
    clsCatalogManager& pane = Pane();
    const QPoint row = pane.GetRowRect(0).center();
    // Sent straight to the pane, which makes row 0 hot wherever the real pointer is.
    QMouseEvent move(QEvent::MouseMove, row, pane.mapToGlobal(row), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&pane, &move);
    ASSERT_EQ(pane.GetHotRow(), 0);
    // Now the real pointer moves, to 10 pixels from the frame's lower right corner and off the
    // row. The update pass compares its position with the rows, so the hover ends without a leave
    // event.
    QCursor::setPos(m_frame.mapToGlobal(QPoint(590, 390)));
    m_frame.Router().UpdateAll();
    EXPECT_EQ(pane.GetHotRow(), -1);
}

TEST_F(CatalogMainFrameTest, ThePageViewsQuestionAddsToTheActiveLibraryUnlessItIsReadOnly) {
    ASSERT_TRUE(m_frame.CreateLibraryPane());
    ASSERT_TRUE(Pane().OpenLibrary(m_path));
    // Without data this is just a question and adds nothing: the file ends up with 4 items, its 3
    // and the one text.
    EXPECT_EQ(AskActiveLibrary(m_frame.Router(), nullptr), 1);
    QMimeData text;
    text.setText(QStringLiteral("Hello"));
    EXPECT_EQ(AskActiveLibrary(m_frame.Router(), &text), 1);
    // Read from disk, which shows that the accepted item was saved at once and not just kept in
    // memory.
    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(m_path), 0);
    ASSERT_EQ(reread.GetItemCount(), 4);
    EXPECT_EQ(reread.GetItem(3)->GetName(), "Hello");

    const QString locked = m_folder.Write("locked.qlb", EmptyLibrary());
    // Write permission goes before the library is opened, so that it opens as read-only. It then
    // becomes the active one and answers in place of the first.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    ASSERT_TRUE(Pane().OpenLibrary(locked));
    EXPECT_EQ(AskActiveLibrary(m_frame.Router(), nullptr), 0);
    EXPECT_EQ(AskActiveLibrary(m_frame.Router(), &text), 0);
    EXPECT_EQ(Pane().Libraries().GetActiveLibrary()->GetItemCount(), 0);
}

TEST(LibraryDataTest, CopiedObjectsAlsoTravelAsOneLibraryItemWithTheirIcon) {
    RegisterLibraryClasses();
    const platform::Rect bounds(10, 20, 110, 70);
    clsRectObj rect;
    rect.InitNew(nullptr, &bounds, true);
    rect.m_name = QStringLiteral("Box");
    // Declared after the rectangle, so the array is gone before the object it points to.
    clsObjArray objects;
    QMimeData source;
    const uint32_t format = platform::RegisterClipboardFormat(platform::kLayoutObjectsFormatName);
    // An empty selection makes no library item.
    EXPECT_FALSE(MakeLibraryData(source, objects, format, "page"));
    objects.Add(&rect);
    ASSERT_TRUE(MakeLibraryData(source, objects, format, "page"));

    const auto item = ReadLibraryObject(source.data(platform::kLibraryObjectMimeType));
    EXPECT_EQ(item->GetName(), "Box");
    ASSERT_EQ(item->GetBlockCount(), 1);
    EXPECT_EQ(item->GetBlock(0).formatName, platform::kLayoutObjectsFormatName);
    EXPECT_EQ(item->GetBlock(0).data, "page");
    // 100 x 50 in a square of 130: the rectangle fills the middle, above and below it the
    // ground is transparent.
    const QImage icon = item->CreateIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // The scale is 32 / 130, so the rectangle measures about 24.6 x 12.3 pixels and covers roughly
    // x 3.7 to 28.3 and y 9.8 to 22.2. The first two probes lie inside; the others lie above,
    // below and to the left.
    const struct {
        int x, y;
        bool opaque;
    } probes[] = {{16, 16, true}, {6, 12, true}, {16, 4, false}, {16, 27, false}, {1, 16, false}};
    for (const auto& p : probes) {
        // Compared with half opacity, so the check doesn't depend on exact alpha values.
        EXPECT_EQ(qAlpha(icon.pixel(p.x, p.y)) > 127, p.opaque) << p.x << "," << p.y;
    }
    EXPECT_EQ(QColor(icon.pixel(16, 16)), QColor(Qt::blue));
}

} // namespace
