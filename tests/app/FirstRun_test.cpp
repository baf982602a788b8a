// The program's very first start as it is shipped: the sample animation opens in place of any
// file the command line names, and the library pane lists the General Library. Both files are
// what the sample maker writes with the program's own classes. Damaged samples are reported
// and leave the program running.

#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/LibraryBar.h"
#include "objects/BitmapObj.h"
#include "objects/LumenViewObj.h"
#include "objects/OwnedObjArray.h"
#include "platform/AppPaths.h"
#include "platform/ClipboardFormats.h"
#include "platform/Serializable.h"
#include "support/Bytes.h"
#include "support/ScriptedPrompts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <string>

using testsupport::ReadFile;
using testsupport::ScriptedPrompts;

namespace {

const CatalogList& PaneLibraries() {
    return GetMainFrame()->GetLibraryBar()->GetCatalogManager()->Libraries();
}

// The class names of the objects on the page.
void CollectKinds(clsPage& page, std::set<std::string>& kinds) {
    clsOwnedObjArray& objects = page.GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        kinds.insert(objects[i]->GetRuntimeClass().name);
    }
}

TEST_F(AppFixture, TheFirstRunOpensTheSampleAndListsTheGeneralLibrary) {
    platform::RegisterArchivedClasses();
    ScriptedPrompts prompts; // any message fails the test
    clsOrvexApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/elsewhere/Mine.qlr")}));
    const QString sample = app.ProgramFolder() + QLatin1String(platform::kSampleAnimation);
    const QString general = app.ProgramFolder() + QLatin1String(platform::kSampleLibrary);

    clsOrvex* animation = GetMainFrame()->ActiveDocument();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetPathName(), sample);
    // A few frames shown for different times, with objects of several kinds on them and on
    // the background.
    ASSERT_GE(animation->GetFrameCount(), 3);
    std::set<int> displayTimes;
    std::set<std::string> kinds;
    CollectKinds(animation->Background(), kinds);
    for (int i = 0; i < animation->GetFrameCount(); ++i) {
        displayTimes.insert(animation->GetFrame(i)->GetRootObject()->m_displayTime);
        CollectKinds(*animation->GetFrame(i), kinds);
    }
    EXPECT_GE(displayTimes.size(), 2u);
    EXPECT_EQ(kinds,
              (std::set<std::string>{"clsBitmapObj", "clsBrushObj", "clsCircleObj", "clsLineObj",
                                     "clsPenObj", "clsPolyLineObj", "clsRectObj", "clsTextObj"}));
    // Its pictures were made in the program, and a copy of one (as Copy and Paste, a drag
    // or an undo step makes it) holds the same pixels.
    int pictures = 0;
    std::vector<clsPage*> pages{&animation->Background()};
    for (int i = 0; i < animation->GetFrameCount(); ++i) {
        pages.push_back(animation->GetFrame(i));
    }
    for (clsPage* page : pages) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int j = 0; j < objects.GetSize(); ++j) {
            const auto* image = dynamic_cast<const clsBitmapObj*>(objects[j]);
            if (!image) {
                continue;
            }
            ++pictures;
            EXPECT_EQ(image->Picture().GetSourceKind(), clsExtDib::kindMade);
            EXPECT_GT(image->Picture().GetDataSize(), 0u);
            const std::unique_ptr<clsLumenObj> copy = image->Clone();
            const auto* copied = dynamic_cast<const clsBitmapObj*>(copy.get());
            ASSERT_NE(copied, nullptr);
            EXPECT_EQ(copied->Picture().GetData(), image->Picture().GetData());
        }
    }
    EXPECT_GE(pictures, 1);

    // One row, the General Library, active, its items in the item window: page objects, a
    // picture and a text.
    const CatalogList& libraries = PaneLibraries();
    ASSERT_EQ(libraries.GetCount(), 1);
    EXPECT_EQ(libraries.GetActiveIndex(), 0);
    const clsCatalog* library = libraries.GetLibrary(0);
    EXPECT_EQ(library->GetPath(), general);
    EXPECT_EQ(GetMainFrame()->GetLibraryBar()->GetCatalogManager()->GetTitle(0),
              QStringLiteral("General Library"));
    ASSERT_GE(library->GetItemCount(), 3);
    std::set<QString> formats;
    for (int i = 0; i < library->GetItemCount(); ++i) {
        const clsCatalogObj* item = library->GetItem(i);
        EXPECT_FALSE(item->GetName().isEmpty()) << i;
        EXPECT_FALSE(item->CreateIcon().isNull()) << item->GetName().toStdString();
        ASSERT_GE(item->GetBlockCount(), 1) << item->GetName().toStdString();
        const clsCatalogObj::Block& block = item->GetBlock(0);
        formats.insert(block.formatName.isEmpty() ? QString::number(block.formatId)
                                                  : block.formatName);
    }
    EXPECT_EQ(formats, (std::set<QString>{QLatin1String(platform::kLayoutObjectsFormatName),
                                          QString::number(platform::CF_TEXT),
                                          QString::number(platform::CF_DIB)}));
    EXPECT_TRUE(app.Options().OpenLibraries.contains(general));

    // Both are the sample maker's output, byte for byte.
    QTemporaryDir made;
    ASSERT_EQ(QProcess::execute(QStringLiteral(QUILLARET_SAMPLE_MAKER), {made.path()}), 0);
    const QDir madeFolder(made.path());
    const QByteArray madeSample = ReadFile(madeFolder.filePath(platform::kSampleAnimation));
    const QByteArray madeLibrary = ReadFile(madeFolder.filePath(platform::kSampleLibrary));
    ASSERT_FALSE(madeSample.isEmpty());
    ASSERT_FALSE(madeLibrary.isEmpty());
    EXPECT_TRUE(testsupport::SameBytes(ReadFile(sample), madeSample));
    EXPECT_TRUE(testsupport::SameBytes(ReadFile(general), madeLibrary));
}

// Sample files that exist but cannot be read: each is reported (the animation as any file
// that cannot be opened, the library with its path), the program runs on without an
// animation, and the pane keeps its untitled library.
TEST_F(AppFixture, DamagedSamplesAreReportedAndTheProgramRunsOn) {
    platform::RegisterArchivedClasses();
    QTemporaryDir programFolder;
    const QDir folder(programFolder.path());
    ASSERT_TRUE(folder.mkpath(QLatin1String(platform::kSamplesFolder)));
    const QString library = folder.filePath(QLatin1String(platform::kSampleLibrary));
    for (const QString& path :
         {folder.filePath(QLatin1String(platform::kSampleAnimation)), library}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QLR400 LCAT and then nothing that makes sense");
    }
    ScriptedPrompts prompts;
    prompts.ExpectMessageBox(1);
    prompts.ExpectMessageBox(1);
    clsOrvexApp app(programFolder.path() + u'/');
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(GetMainFrame()->isVisible());
    EXPECT_EQ(GetMainFrame()->ActiveDocument(), nullptr);
    ASSERT_EQ(PaneLibraries().GetCount(), 1);
    EXPECT_TRUE(PaneLibraries().GetLibrary(0)->GetPath().isEmpty());
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(
        QStringLiteral("The library cannot be opened.\n%1").arg(library)));
    EXPECT_TRUE(prompts.Prompts()[1].text.startsWith(QStringLiteral("The file cannot be opened.")));
}

} // namespace
