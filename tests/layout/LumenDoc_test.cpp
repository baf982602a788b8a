/*
 * Checks how a page is stored, loaded, titled, saved and closed. The archive tests run a callback
 * against an in-memory archive through Store and Load, and compare hand-built bytes with what the
 * page wrote. The file tests work in a temporary folder, point the shared work folder into it and
 * script each message box or path prompt before the call that raises it. The preview's play state
 * sits in the fixture's animation and governs saving even for pages created separately, so tests
 * set it back to 0 before they save.
 */
#include "LayoutDoubles.h"
#include "support/Bytes.h"
#include "support/ScriptedPrompts.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LayoutMessages.h"
#include "objects/LumenViewObj.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Archive;
using platform::ArchiveError;
using platform::Rect;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

QByteArray Store(const std::function<void(Archive&)>& store) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    store(ar);
    return bytes;
}

// The bytes are copied first because QBuffer takes a pointer to an array it could modify, while
// the callers pass constant or temporary ones. An ArchiveError thrown by the callback passes
// through to the caller.
void Load(const QByteArray& bytes, const std::function<void(Archive&)>& load) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    load(ar);
}

// An object's own record, as its class writes it after the class record.
QByteArray Body(platform::Serializable& object) {
    return Store([&](Archive& ar) { object.Serialize(ar); });
}

class LumenDocTest : public ::testing::Test {
protected:
    LayoutFixture f;
};

TEST_F(LumenDocTest, PageArchiveListsTheRootThenTheObjectsFrontMostFirst) {
    clsLumenDoc& page = f.animation.frame;
    TestBox* front = f.AddBox(Rect(1, 2, 30, 40), platform::RGB(255, 0, 0), "front");
    TestBox* middle = f.AddBox(Rect(5, 6, 50, 60), platform::RGB(0, 255, 0), "middle");
    TestBox* back = f.AddBox(Rect(-7, -8, 70, 80), platform::RGB(0, 0, 255), "back");

    // Classes and objects share one running index. The root's class and object take 1 and 2,
    // TestBox takes 3 and the front box 4. A later box names its class as 0x8000 plus the index,
    // so 0x8003 means the class with index 3. The 16-bit 3 after the root is the number of
    // objects, which does not include the root.
    const QByteArray expected = Bytes()
                                    // The root: a new class (index 1), then the object (index 2).
                                    .u16(0xFFFF)
                                    .u16(0)
                                    .u16(15)
                                    .ascii("clsLumenViewObj")
                                    .raw(Body(*page.GetRootObject()))
                                    .u16(3)
                                    // The first box: a new class (index 3), the object is index 4.
                                    .u16(0xFFFF)
                                    .u16(0)
                                    .u16(7)
                                    .ascii("TestBox")
                                    .raw(Body(*front))
                                    // The others refer to the class by its index.
                                    .u16(0x8003)
                                    .raw(Body(*middle))
                                    .u16(0x8003)
                                    .raw(Body(*back));
    const QByteArray stored = Store([&](Archive& ar) { page.Serialize(ar); });
    EXPECT_TRUE(SameBytes(expected, stored));

    FakePage copy;
    Load(stored, [&](Archive& ar) { copy.Serialize(ar); });
    ASSERT_EQ(copy.GetObjects().GetSize(), 3);
    EXPECT_EQ(copy.GetObjects()[0]->GetName(), "front");
    EXPECT_EQ(copy.GetObjects()[2]->GetBoundRect(false), Rect(-7, -8, 70, 80));
    // Storing the loaded copy again has to give the same bytes, which also covers fields that the
    // checks above do not look at.
    EXPECT_TRUE(SameBytes(stored, Store([&](Archive& ar) { copy.Serialize(ar); })));
}

TEST_F(LumenDocTest, NullRootRecordGivesADefaultRoot) {
    FakePage page;
    // The first zero is a null object in the root's place and the second is an object count of 0.
    // Loading still has to leave the page with a root.
    Load(Bytes().u16(0).u16(0), [&](Archive& ar) { page.Serialize(ar); });
    EXPECT_NE(page.GetRootObject(), nullptr);
    EXPECT_TRUE(page.GetObjects().IsEmpty());
}

TEST_F(LumenDocTest, DamagedPageArchiveFailsAsAWholeAndLeavesThePageAsItWas) {
    clsLumenDoc& page = f.animation.frame;
    f.AddBox(Rect(1, 2, 30, 40), platform::RGB(255, 0, 0), "kept");
    const QByteArray good = Store([&](Archive& ar) { page.Serialize(ar); });
    // The root's record on its own, without the object count after it. The damaged archives below
    // start from it, so the root loads correctly and the failure comes later, when part of the new
    // page has already been read.
    const QByteArray root = Bytes()
                                .u16(0xFFFF)
                                .u16(0)
                                .u16(15)
                                .ascii("clsLumenViewObj")
                                .raw(Body(*page.GetRootObject()));

    // The tags rely on the running index: 2 is the root object and 4 is the first box. A count of
    // 0xFFFF announces a 32-bit count, here far more objects than there are bytes. The last case
    // skips the root and the two bytes of the count in the good archive, takes over the box's full
    // record, and then names that same box again through tag 4.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 3)},
        {"no count", root},
        {"count beyond the bytes", Bytes().raw(root).u16(0xFFFF).u32(0x40000000)},
        {"unknown root class", Bytes().u16(0xFFFF).u16(0).u16(5).ascii("clsXY").u16(0)},
        {"root of a drawing class", Bytes().u16(0xFFFF).u16(0).u16(7).ascii("TestBox")},
        {"root listed again as an object", Bytes().raw(root).u16(1).u16(2)},
        {"empty place", Bytes().raw(root).u16(1).u16(0)},
        {"root again, then damage", Bytes().raw(root).u16(2).u16(2).u16(0xFFFF)},
        {"object listed twice", Bytes().raw(root).u16(2).raw(good.mid(root.size() + 2)).u16(4)},
    };
    // Keeping the pointers lets the test check that the page still holds the very same objects,
    // and not equal ones rebuilt after the failure.
    clsLumenViewObj* rootBefore = page.GetRootObject();
    clsLumenObj* objectBefore = page.GetObjects()[0];
    for (const auto& c : cases) {
        EXPECT_THROW(Load(c.bytes, [&](Archive& ar) { page.Serialize(ar); }), ArchiveError)
            << c.what;
        EXPECT_EQ(page.GetRootObject(), rootBefore) << c.what;
        ASSERT_EQ(page.GetObjects().GetSize(), 1) << c.what;
        EXPECT_EQ(page.GetObjects()[0], objectBefore) << c.what;
    }
}

TEST(LumenDocTitle, TitleComesFromThePath) {
    TestEnvironment env;
    FakePage page;
    EXPECT_EQ(page.GetTitle(), "Unsaved Quillaret File");
    // The title is the file name followed by its folder in brackets, with the closing separator
    // kept. Both kinds of slash split the path, and a bare name leaves the brackets empty.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\a\\b.qlr", "b.qlr (C:\\a\\)"},
        {"/home/u/anim.qlr", "anim.qlr (/home/u/)"},
        {"bare.qlr", "bare.qlr ()"},
    };
    for (const auto& c : cases) {
        page.SetPathName(c.path, false);
        EXPECT_EQ(page.GetTitle(), c.title);
    }
}

TEST(LumenDocTitle, ScratchFilesAndTildePathsStayOutOfTheRecentList) {
    TestEnvironment env;
    QTemporaryDir dir;
    QStringList recent;
    // The sink writes into the local list by reference, so it has to be taken out again before the
    // list goes out of scope.
    platform::Document::SetRecentFileSink([&](const QString& path) { recent << path; });
    const QString scratch = dir.filePath("~DsL0001.qlr");
    // Opening the file for writing creates it, and the temporary QFile closes it again at the end
    // of the statement.
    QFile(scratch).open(QIODevice::WriteOnly);
    {
        FakePage page;
        // A tilde anywhere in the name is enough to keep a path out of the list, as "a~b.qlr"
        // shows. The scratch path is set again last, so it is the document's path when the block
        // ends and the document is destroyed.
        page.SetPathName(scratch);
        page.SetPathName(dir.filePath("a~b.qlr"));
        page.SetPathName(dir.filePath("plain.qlr"));
        page.SetPathName(scratch);
    }
    platform::Document::SetRecentFileSink(nullptr);
    EXPECT_EQ(recent, QStringList{dir.filePath("plain.qlr")});
    // The scratch file went with its document.
    EXPECT_FALSE(QFile::exists(scratch));
}

// The work folder is a setting shared by the whole program, so it is remembered here and put back
// after each test. The folder itself is not created in advance, as saving has to do that.
class FileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousWork = clsFrameworkGlobals::Get().m_strWorkFolder;
        clsFrameworkGlobals::Get().m_strWorkFolder = dir.filePath("work");
    }
    void TearDown() override { clsFrameworkGlobals::Get().m_strWorkFolder = previousWork; }

    QTemporaryDir dir;
    QString previousWork;
    LayoutFixture f;
    testsupport::ScriptedPrompts prompts;
};

TEST_F(FileSaveTest, ExtensionIsAddedUnlessPresentInAnyCase) {
    FakePage& page = f.animation.frame;
    // An extension other than the document's own is kept and the right one is added after it, so
    // "a.txt" becomes "a.txt.qlr". In "B.QLR" the extension already counts as present, and the
    // name keeps its capitals.
    page.SetPathName(dir.filePath("a.txt"), false);
    ASSERT_TRUE(page.OnFileSave());
    EXPECT_EQ(page.GetPathName(), dir.filePath("a.txt.qlr"));
    EXPECT_TRUE(QFile::exists(dir.filePath("a.txt.qlr")));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.txt")));

    page.SetPathName(dir.filePath("B.QLR"), false);
    ASSERT_TRUE(page.OnFileSave());
    EXPECT_EQ(page.GetPathName(), dir.filePath("B.QLR"));
    EXPECT_TRUE(QFile::exists(dir.filePath("B.QLR")));
    EXPECT_EQ(page.GetTitle(), QStringLiteral("B.QLR (%1/)").arg(dir.path()));
    // The working folder was made and the current folder is back.
    EXPECT_TRUE(QDir(dir.filePath("work")).exists());
    // Saving must not leave the process in the work folder, since relative paths used afterwards
    // would then point there.
    EXPECT_NE(QDir::currentPath(), QDir(dir.filePath("work")).canonicalPath());
}

TEST_F(FileSaveTest, NeverSavedDocumentGoesToSaveAsNotToDotQlr) {
    FakePage& page = f.animation.frame;
    page.SetModifiedFlag(true);
    // An empty path stands for a cancelled dialog. The save then reports failure, and the document
    // stays unnamed and modified.
    prompts.ExpectPath(QString()); // cancelled
    EXPECT_FALSE(page.OnFileSave());
    EXPECT_TRUE(page.GetPathName().isEmpty());
    EXPECT_TRUE(page.IsModified());

    prompts.ExpectPath(dir.filePath("chosen.qlr"));
    EXPECT_TRUE(page.OnFileSave());
    EXPECT_EQ(page.GetPathName(), dir.filePath("chosen.qlr"));
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(QFile::exists(dir.filePath("chosen.qlr")));
    // Hidden files are included, so a temporary file left behind by the save would be found as
    // well.
    EXPECT_TRUE(QDir(dir.filePath("work")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Adding the extension to an empty path would give a file called ".qlr" in the current folder.
    EXPECT_FALSE(QFile::exists(".qlr"));
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(FileSaveTest, NothingIsSavedOrAskedWhileThePreviewPlays) {
    FakePage& page = f.animation.frame;
    page.SetPathName(dir.filePath("p.qlr"), false);
    page.SetModifiedFlag(true);
    f.animation.playState = AnimationDocument::kPlaying;
    EXPECT_FALSE(page.CanFileSave());
    EXPECT_FALSE(page.OnFileSave());
    EXPECT_FALSE(QFile::exists(dir.filePath("p.qlr")));
    // SaveModified answers true although the document is modified, so whoever asked can go on,
    // while the changes stay unsaved.
    EXPECT_TRUE(page.SaveModified()); // no prompt scripted: none may come
    f.animation.playState = 0;
    EXPECT_TRUE(page.CanFileSave());
    // Of the three answers only Cancel makes SaveModified return false. No returns true but leaves
    // the document modified, which is why the next call asks again. Yes saves, after which there
    // is nothing left to ask.
    prompts.ExpectMessageBox(platform::IDNO);
    EXPECT_TRUE(page.SaveModified());
    prompts.ExpectMessageBox(platform::IDCANCEL);
    EXPECT_FALSE(page.SaveModified());
    prompts.ExpectMessageBox(platform::IDYES);
    EXPECT_TRUE(page.SaveModified());
    EXPECT_TRUE(QFile::exists(dir.filePath("p.qlr")));
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(page.SaveModified()); // nothing to ask about now
}

// Being both a widget and a sink lets a document reach it through its view: the view gets this
// widget as its parent, and the document reports a finished save to it.
class FakeFrame : public QWidget, public LayoutFrameSink {
public:
    void OnDocumentSaved(const QString& path) override { saved << path; }
    QStringList saved;
};

TEST_F(FileSaveTest, SuccessfulSaveTellsTheFrame) {
    FakeFrame frame;
    // The view is declared after its parent frame and is therefore destroyed first. The other way
    // round, the frame would delete a child that lives on the stack.
    TestPageView view(&frame);
    FakePage page;
    page.AddView(&view);
    EXPECT_EQ(page.GetLumenView(), &view);
    EXPECT_EQ(page.GetLayoutFrame(), &frame);

    // The folder "missing/folder" does not exist, so the write fails. The user sees one message,
    // and the frame must not hear of a save that did not happen.
    prompts.ExpectMessageBox(platform::IDOK); // the failure is reported
    EXPECT_FALSE(page.DoSave(dir.filePath("missing/folder/x.qlr")));
    EXPECT_TRUE(frame.saved.isEmpty());
    EXPECT_TRUE(page.DoSave(dir.filePath("x.qlr")));
    EXPECT_EQ(frame.saved, QStringList{dir.filePath("x.qlr")});
}

TEST_F(FileSaveTest, AViewThatLeavesIsNoLongerTheDocumentsView) {
    FakeFrame frame;
    FakePage page;
    // The first view is on the heap so that it can be destroyed in the middle of the test, while
    // the document is still in use.
    auto first = std::make_unique<TestPageView>(&frame);
    TestPageView second(&frame);
    page.AddView(first.get());
    page.AddView(&second);
    ASSERT_EQ(page.GetLumenView(), first.get());
    EXPECT_EQ(page.GetMoreViews(), std::vector<clsLumenView*>{&second});

    // Destroying the view is enough to take it off the document, without a call to RemoveView. The
    // next view moves up from the list of further views to the main place.
    first.reset(); // the view window closes while the document stays
    EXPECT_EQ(page.GetLumenView(), &second);
    EXPECT_TRUE(page.GetMoreViews().empty());
    EXPECT_EQ(page.GetLayoutFrame(), &frame);
    page.RemoveView(&second);
    // With the last view gone there is no way to the frame any more, so both lookups give null.
    EXPECT_EQ(page.GetLumenView(), nullptr);
    EXPECT_EQ(page.GetLayoutFrame(), nullptr);
}

TEST_F(FileSaveTest, FileCommandsOfTheDocument) {
    FakeFrame frame;
    TestPageView view(&frame);
    FakePage page;
    page.AddView(&view);
    // The frame has to be visible first, or the check that closing hides it would prove nothing.
    frame.show();

    platform::CommandUpdate update;
    update.id = clsLumenDoc::kFileSave;
    ASSERT_TRUE(page.OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    // The page is not the one in the fixture's animation, yet its Save command is switched off
    // while that animation plays.
    f.animation.playState = AnimationDocument::kPlaying;
    page.OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
    f.animation.playState = 0;

    page.SetPathName(dir.filePath("cmd.qlr"), false);
    ASSERT_TRUE(page.OnCommand(clsLumenDoc::kFileSave));
    EXPECT_TRUE(QFile::exists(dir.filePath("cmd.qlr")));

    // Close is posted: the frame closes once the command is done.
    ASSERT_TRUE(page.OnCommand(clsLumenDoc::kFileClose));
    EXPECT_TRUE(frame.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.isVisible());
    // Zooming is not the document's command, so the document returns false and leaves it
    // unhandled.
    EXPECT_FALSE(page.OnCommand(cmd::kZoomIn));
}

TEST(LumenDocContents, DeleteContentsDropsTheRootAndTheDocumentCanMakeANewOne) {
    TestEnvironment env;
    FakePage page;
    // The root goes with the contents and is not replaced by itself. Until CreateRootObject is
    // called, GetRootObject returns null.
    page.DeleteContents();
    EXPECT_EQ(page.GetRootObject(), nullptr);
    page.CreateRootObject();
    EXPECT_NE(page.GetRootObject(), nullptr);
}

} // namespace
