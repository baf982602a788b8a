// The Edit commands and the clipboard of the layout view, the payload of copied objects,
// where pasted and dropped objects land, and the view as drop target and drag source.

#include "LayoutDoubles.h"

#include "layout/ObjectPayload.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LineObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"
#include "platform/ClipboardFormats.h"
#include "support/Bytes.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

const QString kObjectsMime = QLatin1String(platform::kLayoutObjectsMimeType);

// An object's own record, written by a direct call (no tag).
QByteArray Body(clsLumenObj& object) {
    // Written through the object itself, not through WriteObject, so no class tag comes first. The
    // tests put tags and bodies together to build an expected payload; that checks the framing
    // around a body, not the layout of its own fields.
    return testsupport::Archived([&](platform::Archive& ar) { object.Serialize(ar); });
}

// The record of a class new to the archive: tag, schema 0, name length, name.
QByteArray ClassRecord(const char* name) {
    // The tag 0xFFFF announces a class the archive has not seen yet. Numbers are little-endian and
    // the name has no terminator: for clsRectObj the record is 2 + 2 + 2 + 10 = 16 bytes.
    return testsupport::Bytes().u16(0xFFFF).u16(0).u16(uint16_t(qstrlen(name))).ascii(name).data();
}

// The caller owns the data; a test that puts it on the clipboard gives it up with release(),
// because the clipboard takes ownership.
std::unique_ptr<QMimeData> DataWith(const QString& mime, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(mime, bytes);
    return data;
}

std::unique_ptr<QMimeData> TextData(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

QImage Picture(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage of this size has undefined pixels until they are filled.
    picture.fill(colour);
    return picture;
}

// The clipboard belongs to the whole application and outlives a test, so the constructor empties
// it; otherwise a test could paste what the one before had copied. The base supplies the view, its
// page and f, through which the tests reach the recorded undo codes, drags and scripted mouse
// loops.
class ClipboardTest : public ViewInFrameTest<> {
protected:
    ClipboardTest() : ViewInFrameTest(QSize(400, 300), QSize(400, 300)) {
        TurnGridOff();
        // The grid is off but has a known size, because the drop test turns it on and expects
        // corners on multiples of 10.
        f.env.options.GridWidth = 10;
        f.env.options.GridHeight = 10;
        f.RegisterTools();
        QGuiApplication::clipboard()->clear();
    }

    // An object of the tool behind the others.
    clsLumenObj* Add(unsigned tool, const Rect& rect) {
        std::unique_ptr<clsLumenObj> object = View().CreateObjectForTool(tool);
        object->InitNew(&View(), &rect, true);
        // The pointer is taken before the move, which leaves object empty. It is good only while
        // the page keeps this object: Undo rebuilds the page, after which a test has to fetch its
        // objects again.
        clsLumenObj* raw = object.get();
        Objects().Add(std::move(object));
        return raw;
    }
    // The first object focused, all of them listed when there are several.
    void Select(const std::vector<clsLumenObj*>& objects) {
        // The list must not be empty, since its front supplies the focus. A single object is left
        // out of the selection list, the state the view itself uses for one selected object.
        View().DeselectAll(false);
        View().SetFocusIndex(Objects().Find(objects.front()));
        if (objects.size() > 1) {
            for (clsLumenObj* object : objects) {
                View().GetSelectionList().Add(object);
            }
        }
    }
    bool Enabled(unsigned id) {
        platform::CommandUpdate update;
        update.id = id;
        EXPECT_TRUE(View().OnUpdateCommand(update));
        return update.enabled;
    }
    const QMimeData* Clipboard() { return QGuiApplication::clipboard()->mimeData(); }
    void Play() { f.animation.playState = AnimationDocument::kPlaying; }
};

} // namespace

// --- the payload ---------------------------------------------------------------------------

TEST_F(ClipboardTest, CopyWritesTheCountThenTheObjectsBackToFrontWithClassTags) {
    clsLumenObj* front = Add(kToolRectangle, Rect(10, 10, 50, 40));
    clsLumenObj* middle = Add(kToolEllipse, Rect(60, 10, 120, 50));
    clsLumenObj* back = Add(kToolRectangle, Rect(20, 60, 70, 90));
    // The selection starts with middle, so a payload in the order of selection would differ from
    // the expected page order.
    Select({middle, front, back});
    View().OnCommand(cmd::kEditCopy);

    ASSERT_NE(Clipboard(), nullptr);
    // Classes and objects share one numbering: clsRectObj is 1, its object 2, clsCircleObj 3 and
    // its object 4. A class that comes again is written as 0x8000 plus its number, so the third
    // object starts with 0x8001.
    const QByteArray expected = testsupport::Bytes()
                                    .u16(3)
                                    .raw(ClassRecord("clsRectObj")) // class 1
                                    .raw(Body(*back))               // object 2
                                    .raw(ClassRecord("clsCircleObj"))
                                    .raw(Body(*middle))
                                    .u16(0x8001) // clsRectObj again
                                    .raw(Body(*front));
    EXPECT_TRUE(testsupport::SameBytes(expected, Clipboard()->data(kObjectsMime)));
    // The picture is in the same data: the three objects' union.
    ASSERT_TRUE(Clipboard()->hasImage());
    // The union runs from (10, 10) to (120, 90), which makes 110 by 80.
    EXPECT_EQ(qvariant_cast<QImage>(Clipboard()->imageData()).size(), QSize(110, 80));
    EXPECT_TRUE(
        Clipboard()->data(QStringLiteral("image/svg+xml")).contains("viewBox=\"0 0 110 80\""));
}

TEST_F(ClipboardTest, ACopiedLineIsNotAttachedAndAFocusedObjectAloneIsCopied) {
    auto* box = f.AddBox(Rect(100, 100, 200, 150), platform::RGB(255, 0, 0), "Box");
    box->m_anchors.SetDefaultAnchors(0xF0);
    clsLumenObj* line = Add(kToolLine, Rect(20, 60, 100, 125));
    // The start of the line is tied to the box by its name and an anchor index. The copy has to
    // lose that tie, while the line on the page keeps it.
    line->GetLineEndLink()->m_ends[0] = {QStringLiteral("Box"), 3};
    Select({line});
    View().OnCommand(cmd::kEditCopy);

    const auto copied = ReadObjectPayload(Clipboard()->data(kObjectsMime));
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_NE(copied[0]->GetLineEndLink(), nullptr);
    EXPECT_FALSE(copied[0]->GetLineEndLink()->IsStartAttached());
    EXPECT_TRUE(line->GetLineEndLink()->IsStartAttached()) << "the page's line stays attached";
}

TEST_F(ClipboardTest, DamagedOrHostilePayloadsAreRefused) {
    clsLumenObj* box = Add(kToolRectangle, Rect(10, 10, 50, 40));
    clsObjArray one;
    one.Add(box);
    // A sound payload is the base of the damaged ones. Its first two bytes are the count, so
    // sound.mid(2) is the bare record, to which a case can give another count.
    const QByteArray sound = WriteObjectPayload(one);
    ASSERT_EQ(ReadObjectPayload(sound + QByteArray(50, 'x')).size(), 1u)
        << "the block may run on past the objects";

    clsGroupInfo group;
    // Lengths are given with the literals because some hold zero bytes, at which a C string would
    // end. The empty record is a count of 1 and the tag 0, the null object. The object stored
    // twice is a count of 2, one record and then the tag 2, which refers back to the object just
    // read, as the class took number 1.
    const struct {
        const char* what;
        QByteArray payload;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", sound.left(sound.size() - 3)},
        {"two objects announced, one stored", QByteArray("\x02\x00", 2) + sound.mid(2)},
        {"a count beyond the bytes", QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"an unknown class", QByteArray("\x01\x00", 2) + ClassRecord("clsNoSuchObj")},
        {"a class that is no layout object", testsupport::Archived([&](platform::Archive& ar) {
             ar.WriteU16(1);
             ar.WriteObject(&group);
         })},
        {"an empty record", QByteArray("\x01\x00\x00\x00", 4)},
        {"an object stored twice", QByteArray("\x02\x00", 2) + sound.mid(2) + "\x02\x00"},
        {"a class name of 64 characters",
         QByteArray("\x01\x00\xFF\xFF\x00\x00\x40\x00", 8) + QByteArray(64, 'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadObjectPayload(c.payload), platform::ArchiveError);
    }
}

// --- Paste and its placement -----------------------------------------------------------------

TEST_F(ClipboardTest, PasteKeepsVisibleObjectsInPlaceSelectsThemAndUndoesInOneStep) {
    clsLumenObj* a = Add(kToolRectangle, Rect(10, 10, 50, 40));
    clsLumenObj* b = Add(kToolEllipse, Rect(60, 20, 90, 60));
    Select({a, b});
    View().OnCommand(cmd::kEditCopy);
    ASSERT_TRUE(Enabled(cmd::kEditPaste));
    View().OnCommand(cmd::kEditPaste);

    ASSERT_EQ(Objects().GetSize(), 4);
    // The back-most copy went on the page first; the front-most copy is in front.
    EXPECT_EQ(Objects()[0]->GetBoundRect(false), Rect(10, 10, 50, 40));
    // The originals moved to index 2 and 3, because each pasted object goes in front of what is
    // already there.
    EXPECT_EQ(Objects()[1]->GetBoundRect(false), Rect(60, 20, 90, 60));
    EXPECT_EQ(View().GetSelectionList().GetSize(), 2);
    EXPECT_EQ(View().GetFocusedObject(), Objects()[1]) << "the first pasted object";
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kInsert});
    View().OnCommand(cmd::kEditUndo);
    EXPECT_EQ(Objects().GetSize(), 2);
}

TEST_F(ClipboardTest, PastedObjectsOutOfViewAndDroppedObjectsAreCentredOnThePoint) {
    clsLumenObj* box = Add(kToolRectangle, Rect(380, 10, 440, 50)); // partly beyond 400
    Select({box});
    View().OnCommand(cmd::kEditCopy);
    View().OnCommand(cmd::kEditPaste);
    // The right edge at 440 lies outside the view, so the copy does not keep its place. The centre
    // is taken from the viewport's actual size and not from the 400 by 300 asked for.
    const QSize client = View().viewport()->size();
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).CenterPoint(),
              Point(client.width() / 2, client.height() / 2))
        << "centred in the view";

    // A drop with the grid on: centred on the point, the corner on the grid.
    View().SetGridOn(true);
    const auto data = DataWith(kObjectsMime, Clipboard()->data(kObjectsMime));
    ASSERT_TRUE(View().OnDrop(*data, Point(103, 77)));
    // The box is 60 by 40, so centring on (103, 77) puts its corner at (73, 57), and the nearest
    // grid point is (70, 60).
    EXPECT_EQ(Objects()[0]->GetBoundRect(false), Rect(70, 60, 130, 100));
    EXPECT_EQ(View().GetFocusedObject(), Objects()[0]);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty()) << "one object: the focus alone";
}

TEST_F(ClipboardTest, EachPasteOfAGroupMakesAGroupOfItsOwn) {
    clsLumenObj* a = Add(kToolRectangle, Rect(10, 10, 50, 40));
    clsLumenObj* b = Add(kToolRectangle, Rect(60, 10, 90, 40));
    // The id is set by hand; a group is formed here by the shared number alone, with no record.
    a->m_groupId = b->m_groupId = 3;
    Select({a, b});
    View().OnCommand(cmd::kEditCopy);
    View().OnCommand(cmd::kEditPaste);
    View().OnCommand(cmd::kEditPaste);

    ASSERT_EQ(Objects().GetSize(), 6);
    // Each paste goes in front of what is there: index 0 and 1 are the second paste, 2 and 3 the
    // first, 4 and 5 the originals.
    const int first = Objects()[2]->m_groupId;
    const int second = Objects()[0]->m_groupId;
    EXPECT_EQ(Objects()[3]->m_groupId, first);
    EXPECT_EQ(Objects()[1]->m_groupId, second);
    EXPECT_GE(first, 0);
    EXPECT_LE(second, clsLumenView::kMaxGroupId);
    // A copy with the id 3 would join the original group, and two pastes with the same id would
    // form one group of four.
    EXPECT_NE(first, 3);
    EXPECT_NE(second, 3);
    EXPECT_NE(first, second);
}

TEST_F(ClipboardTest, ARefusedFirstObjectStillTakesTheStepAndClearsTheOldSelectionOnce) {
    clsLumenObj* old = Add(kToolRectangle, Rect(200, 200, 240, 240));
    Select({old});
    auto dot = View().CreateObjectForTool(kToolRectangle);
    const Rect point(30, 30, 31, 31);
    dot->InitNew(&View(), &point, true);
    auto box = View().CreateObjectForTool(kToolRectangle);
    const Rect rect(40, 40, 80, 70);
    box->InitNew(&View(), &rect, true);
    clsObjArray listed;
    listed.Add(dot.get());
    listed.Add(box.get());
    const auto data = DataWith(kObjectsMime, WriteObjectPayload(listed));

    // Without a point the objects are placed as by Paste, so the visible box keeps its rectangle.
    ASSERT_TRUE(View().PasteObjectsFromData(*data, nullptr));
    ASSERT_EQ(Objects().GetSize(), 2) << "the 1 x 1 object is refused";
    EXPECT_EQ(Objects()[0]->GetBoundRect(false), rect);
    EXPECT_EQ(View().GetFocusedObject(), Objects()[0]);
    // The step is taken once and survives the refusal of one object; undoing it leaves the old
    // object alone on the page.
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kInsert});
    View().OnCommand(cmd::kEditUndo);
    EXPECT_EQ(Objects().GetSize(), 1);
}

TEST_F(ClipboardTest, PastingOrDroppingOnlyObjectsTooSmallForAPageChangesNothing) {
    clsLumenObj* box = Add(kToolRectangle, Rect(200, 200, 240, 240));
    Select({box});
    View().OnCommand(cmd::kEditCopy);
    View().OnCommand(cmd::kEditPaste);
    View().OnCommand(cmd::kEditPaste);
    // Two pastes make three objects, and one Undo brings the page to two with a step left on
    // either side.
    View().OnCommand(cmd::kEditUndo); // a step to undo and one to redo
    ASSERT_EQ(Objects().GetSize(), 2);
    clsLumenObj* kept = Objects()[1]; // Undo rebuilt the page
    Select({kept});
    ASSERT_TRUE(View().CanUndo());
    const std::vector<unsigned> codes = f.view->undoCodes;
    // The depths are noted as well as the codes, because a step that was begun and withdrawn could
    // leave the number of undo steps alone and still lose the redo step.
    const int undoDepth = View().GetUndoDepth();
    const int redoDepth = View().GetRedoDepth();
    ASSERT_TRUE(View().CanRedo());

    clsObjArray listed;
    std::vector<std::unique_ptr<clsLumenObj>> dots;
    for (const Rect& r : {Rect(30, 30, 31, 31), Rect(50, 50, 50, 50)}) {
        dots.push_back(View().CreateObjectForTool(kToolEllipse));
        dots.back()->InitNew(&View(), &r, true);
        listed.Add(dots.back().get());
    }
    const auto data = DataWith(kObjectsMime, WriteObjectPayload(listed));
    // The clipboard gets a copy of its own, since it takes ownership and data is still needed for
    // the two direct calls.
    QGuiApplication::clipboard()->setMimeData(
        DataWith(kObjectsMime, data->data(kObjectsMime)).release());
    // The command, the direct paste and the drop must all leave the page, the focus and both step
    // depths as they were.
    View().OnCommand(cmd::kEditPaste);
    EXPECT_FALSE(View().PasteObjectsFromData(*data, nullptr));
    EXPECT_FALSE(View().OnDrop(*data, Point(100, 100)));

    ASSERT_EQ(Objects().GetSize(), 2);
    EXPECT_EQ(View().GetFocusedObject(), kept);
    EXPECT_EQ(f.view->undoCodes, codes);
    EXPECT_EQ(View().GetUndoDepth(), undoDepth);
    EXPECT_EQ(View().GetRedoDepth(), redoDepth) << "the redo step is kept";
}

TEST_F(ClipboardTest, ADamagedPayloadOnTheClipboardChangesNothing) {
    clsLumenObj* box = Add(kToolRectangle, Rect(10, 10, 50, 40));
    Select({box});
    View().OnCommand(cmd::kEditCopy);
    const QByteArray sound = Clipboard()->data(kObjectsMime);
    for (const QByteArray& damaged : {sound.left(sound.size() / 2), QByteArray("\x05\x00", 2)}) {
        QGuiApplication::clipboard()->setMimeData(DataWith(kObjectsMime, damaged).release());
        View().OnCommand(cmd::kEditPaste);
        EXPECT_EQ(Objects().GetSize(), 1);
        EXPECT_EQ(View().GetFocusedObject(), box);
        EXPECT_TRUE(f.view->undoCodes.empty());
    }
}

// --- Delete, Cut, Select All --------------------------------------------------------------

TEST_F(ClipboardTest, DeleteRemovesWhatMayGoAsOneStepAndKeepsNoStepWhenNothingWent) {
    clsLumenObj* free = Add(kToolRectangle, Rect(10, 10, 50, 40));
    clsLumenObj* leader = Add(kToolRectangle, Rect(60, 10, 90, 40));
    clsLumenObj* member = Add(kToolRectangle, Rect(100, 10, 130, 40));
    leader->m_groupId = member->m_groupId = 7;
    auto record = std::make_unique<clsGroupInfo>();
    record->m_flags[0] = false; // members may not be removed
    leader->SetGroupInfo(std::move(record));

    // Only members of the locked group are selected: nothing may go, so no undo step is kept
    // either.
    Select({leader, member});
    View().OnCommand(cmd::kEditDelete);
    EXPECT_EQ(Objects().GetSize(), 3);
    EXPECT_TRUE(f.view->undoCodes.empty());

    // With one free object in the selection the command does run. It removes that object and
    // passes over the other two, and the selection is cleared although they are still on the page.
    Select({leader, free, member});
    View().OnCommand(cmd::kEditDelete);
    EXPECT_EQ(Objects().GetSize(), 2);
    EXPECT_EQ(Objects().Find(free), -1);
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kDelete});
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
}

TEST_F(ClipboardTest, CutCopiesThenDeletesAndNothingRunsWhileThePreviewPlays) {
    clsLumenObj* box = Add(kToolRectangle, Rect(10, 10, 50, 40));
    Select({box});
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Play();
    EXPECT_FALSE(Enabled(cmd::kEditCut));
    EXPECT_FALSE(Enabled(cmd::kEditCopy));
    // The command is run although it is disabled, so it has to check the preview itself.
    View().OnCommand(cmd::kEditCut);
    EXPECT_EQ(Objects().GetSize(), 1);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("kept"));

    f.animation.playState = 0;
    ASSERT_TRUE(Enabled(cmd::kEditCut));
    View().OnCommand(cmd::kEditCut);
    EXPECT_EQ(Objects().GetSize(), 0);
    EXPECT_TRUE(Clipboard()->hasFormat(kObjectsMime));
    View().OnCommand(cmd::kEditUndo);
    EXPECT_EQ(Objects().GetSize(), 1);
}

TEST_F(ClipboardTest, SelectAllListsEveryObjectWithTheFocusFirst) {
    // The only object of the page is selected on its own, as a click selects it: the
    // commands for one object (Edit Points here) work on it.
    clsLumenObj* only = Add(kToolBrush, Rect(10, 10, 50, 40));
    ASSERT_TRUE(Enabled(cmd::kEditSelectAll));
    ASSERT_FALSE(Enabled(cmd::kEditPoints));
    View().OnCommand(cmd::kEditSelectAll);
    EXPECT_EQ(View().GetFocusedObject(), only);
    EXPECT_EQ(View().GetSelectionList().GetSize(), 0);
    EXPECT_TRUE(Enabled(cmd::kEditPoints));
    EXPECT_TRUE(only->IsSelected());
    View().OnCommand(cmd::kEditSelectAll);
    EXPECT_EQ(View().GetSelectionList().GetSize(), 0);

    clsLumenObj* second = Add(kToolRectangle, Rect(60, 10, 90, 40));
    View().DeselectAll(false);
    Select({second});
    View().OnCommand(cmd::kEditSelectAll);
    EXPECT_EQ(View().GetFocusedObject(), second);
    ASSERT_EQ(View().GetSelectionList().GetSize(), 2);
    // On the page second lies behind only; it heads the list because it had the focus.
    EXPECT_EQ(View().GetSelectionList()[0], second);
    EXPECT_EQ(View().GetSelectionList()[1], only);
}

// --- text and pictures from other programs ------------------------------------------------

TEST_F(ClipboardTest, DroppedTextLandsOnThePointAndPastedTextKeepsItsPlace) {
    const auto text = TextData(QStringLiteral("Hello"));
    ASSERT_TRUE(View().OnDrop(*text, Point(150, 100)));
    ASSERT_EQ(Objects().GetSize(), 1);
    auto* dropped = dynamic_cast<clsTextObj*>(Objects()[0]);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->m_text, QStringLiteral("Hello"));
    EXPECT_EQ(dropped->GetBoundRect(false).CenterPoint(), Point(150, 100));

    // A text object made without a rectangle gets the tool's default place, which serves as the
    // measure for the pasted one.
    auto defaults = View().CreateObjectForTool(kToolText);
    defaults->InitNew(&View(), nullptr, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("Again"));
    View().OnCommand(cmd::kEditPaste);
    ASSERT_EQ(Objects().GetSize(), 2);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false), defaults->GetBoundRect(false));
}

TEST_F(ClipboardTest, AToolIdTextInsertsThatToolsObjectOnlyForAToolOfTheView) {
    const auto tool = TextData(QStringLiteral("!%1").arg(kToolEllipse));
    EXPECT_EQ(View().GetDragItemId(*tool), int32_t(kToolEllipse));
    ASSERT_TRUE(View().OnDrop(*tool, Point(100, 100)));
    ASSERT_EQ(Objects().GetSize(), 1);
    EXPECT_EQ(QByteArray(Objects()[0]->GetRuntimeClass().name), QByteArray("clsCircleObj"));
    EXPECT_TRUE(Objects()[0]->GetBoundRect(false).PtInRect(Point(100, 100)));

    // Each of these must give 0, which means no tool. The last is 2^32 + 1, which would shrink to
    // 1 if it were cut to 32 bits.
    for (const char* text : {"!99999", "!-60471", "!60447", "!4294967297"}) {
        SCOPED_TRACE(text);
        const auto other = TextData(QLatin1String(text));
        EXPECT_EQ(View().GetDragItemId(*other), 0);
    }
    const auto unknown = TextData(QStringLiteral("!99999"));
    ASSERT_TRUE(View().OnDrop(*unknown, Point(200, 200)));
    auto* text = dynamic_cast<clsTextObj*>(Objects()[0]);
    ASSERT_NE(text, nullptr) << "an unknown id is plain text";
    EXPECT_EQ(text->m_text, QStringLiteral("!99999"));
}

TEST_F(ClipboardTest, APictureBecomesAnImageObjectAndTextBesideItATextObject) {
    // The directory is listed before and after, so a picture file left in it by the drop would
    // show as a difference.
    const QStringList before = QDir::temp().entryList({QStringLiteral("*.bmp")});
    auto data = std::make_unique<QMimeData>();
    data->setImageData(Picture(30, 20, qRgb(0, 200, 0)));
    data->setText(QStringLiteral("Caption"));
    ASSERT_TRUE(View().CanDropData(*data));
    ASSERT_TRUE(View().OnDrop(*data, Point(300, 200)));

    ASSERT_EQ(Objects().GetSize(), 2);
    // The image goes on the page first and the text second, which puts the text in front at index
    // 0.
    EXPECT_EQ(QByteArray(Objects()[1]->GetRuntimeClass().name), QByteArray("clsBitmapObj"));
    // The image keeps the rectangle its picture gives it, wherever the drop was.
    EXPECT_EQ(Objects()[1]->GetBoundRect(false).GetSize(), platform::Size(30, 20));
    EXPECT_FALSE(Objects()[1]->GetBoundRect(false).PtInRect(Point(300, 200)));
    EXPECT_EQ(QByteArray(Objects()[0]->GetRuntimeClass().name), QByteArray("clsTextObj"));
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("*.bmp")}), before)
        << "no temporary picture is left behind";
}

// Another program offers its picture as a BMP image and as a picture: a BMP that cannot be
// read gives way to the picture; a readable one, whatever its header, is taken.
TEST_F(ClipboardTest, AnUnreadableBmpGivesWayToThePictureBesideIt) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/bmp"), testsupport::HugeClaimBmp());
    data->setImageData(Picture(30, 20, qRgb(0, 200, 0)));
    ASSERT_TRUE(View().OnDrop(*data, Point(300, 200)));
    ASSERT_EQ(Objects().GetSize(), 1);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).GetSize(), platform::Size(30, 20));

    // A 108-byte header with bit fields (5-6-5) of 3 x 2 pixels.
    testsupport::Bytes v4;
    // The 16 bytes are the pixels: 3 pixels of 2 bytes make 6, padded to 8 for each of the 2 rows.
    // The pixel data starts at 14 + 108 = 122, after the file header and the info header.
    v4.ascii("BM").u32(14 + 108 + 16).u32(0).u32(14 + 108);
    v4.u32(108).i32(3).i32(2).u16(1).u16(16).u32(3).u32(16).u32(0).u32(0).u32(0).u32(0);
    // The basic fields take 40 bytes and the three colour masks 12, so 108 - 52 = 56 zero bytes
    // fill the header to its stated length.
    v4.u32(0xF800).u32(0x07E0).u32(0x001F).raw(QByteArray(108 - 52, '\0'));
    v4.raw(QByteArray(16, '\x1F'));
    data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/bmp"), v4.data());
    // The picture beside it is 30 by 20, so an object of 3 by 2 can only come from the BMP.
    data->setImageData(Picture(30, 20, qRgb(0, 200, 0)));
    ASSERT_TRUE(View().OnDrop(*data, Point(300, 200)));
    ASSERT_EQ(Objects().GetSize(), 2);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).GetSize(), platform::Size(3, 2));

    // Bytes that are no BMP at all, with nothing beside them: one message, nothing added.
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/bmp"), QByteArray("BM not a bitmap"));
    View().OnDrop(*data, Point(300, 200));
    EXPECT_EQ(Objects().GetSize(), 2);
    ASSERT_EQ(prompts.Prompts().size(), 1U);
    EXPECT_TRUE(prompts.Prompts()[0].text.contains(QStringLiteral("Unable to load file")))
        << prompts.Prompts()[0].text.toStdString();
}

// --- the view as drop target and drag source ------------------------------------------------

TEST_F(ClipboardTest, DropEffectsFollowCtrlTheDataAndThePreview) {
    // A count of zero is enough, because a drag over the view is judged by the format offered and
    // not by the objects in it.
    const auto objects = DataWith(kObjectsMime, QByteArray("\x00\x00", 2));
    const auto foreign = DataWith(QStringLiteral("application/x-other"), "data");
    const auto tool = TextData(QStringLiteral("!%1").arg(kToolRectangle));
    EXPECT_EQ(View().OnDragOver(*objects, Qt::NoModifier, Point(10, 10)), Qt::MoveAction);
    EXPECT_EQ(View().OnDragOver(*objects, Qt::ControlModifier, Point(10, 10)), Qt::CopyAction);
    EXPECT_EQ(View().OnDragOver(*foreign, Qt::NoModifier, Point(10, 10)), Qt::IgnoreAction);
    EXPECT_FALSE(View().OnDrop(*foreign, Point(10, 10)));

    Play();
    EXPECT_EQ(View().OnDragOver(*objects, Qt::NoModifier, Point(10, 10)), Qt::IgnoreAction);
    EXPECT_EQ(View().OnDragOver(*tool, Qt::ControlModifier, Point(10, 10)), Qt::CopyAction)
        << "a tool id still shows its effect";
    // The effect is only a display; the drop itself is refused while the preview plays.
    EXPECT_FALSE(View().OnDrop(*tool, Point(10, 10)));
    EXPECT_EQ(Objects().GetSize(), 0);
}

TEST_F(ClipboardTest, ALineDraggedOverAnAnchorShowsTheMarkAndDropsItsEndThere) {
    auto* box = f.AddBox(Rect(100, 100, 200, 150), platform::RGB(255, 0, 0), "Box");
    box->m_anchors.SetDefaultAnchors(0xF0); // the left side's middle is (100, 125)
    View().OnCommand(clsLumenView::kSnapPoints);
    auto line = View().CreateObjectForTool(kToolLine);
    const Rect rect(0, 0, 40, 30);
    line->InitNew(&View(), &rect, true);
    clsObjArray listed;
    listed.Add(line.get());
    const auto data = DataWith(kObjectsMime, WriteObjectPayload(listed));

    // The pointer is near the anchor, 2 to the right and 1 above, yet the mark has to appear on
    // the anchor itself.
    View().OnDragEnter(*data, Qt::NoModifier, Point(102, 124));
    EXPECT_EQ(View().OnDragOver(*data, Qt::NoModifier, Point(102, 124)), Qt::MoveAction);
    ASSERT_TRUE(View().IsAnchorMarkShown());
    EXPECT_EQ(View().GetAnchorMarkPoint(), Point(100, 125));
    ASSERT_TRUE(View().OnDrop(*data, Point(102, 124)));
    EXPECT_FALSE(View().IsAnchorMarkShown());

    auto* dropped = dynamic_cast<clsLineObj*>(Objects()[0]);
    ASSERT_NE(dropped, nullptr);
    const clsLineEndLink& link = *dropped->GetLineEndLink();
    // Either end may be the one that lands on the anchor, so both are accepted, and the attachment
    // is checked in the same way.
    EXPECT_TRUE(link.GetFirstEndPoint() == Point(100, 125) ||
                link.GetSecondEndPoint() == Point(100, 125));
    EXPECT_TRUE(link.IsStartAttached() || link.IsEndAttached());
}

TEST_F(ClipboardTest, AltDragsTheFocusedObjectsOutWithoutTouchingTheClipboard) {
    clsLumenObj* box = Add(kToolRectangle, Rect(10, 10, 50, 40));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    // Nothing focused: Alt runs the zoom band instead (cancelled here).
    f.view->scripts.push_back({{LoopStep::kCancel, Point()}});
    // The script queued above ends the band's mouse loop with a cancel, so the call returns
    // without real mouse input.
    View().HandleLButtonDown(Qt::AltModifier, Point(30, 20));
    EXPECT_TRUE(f.view->drags.empty());

    Select({box});
    View().HandleLButtonDown(Qt::AltModifier, Point(30, 20));
    ASSERT_EQ(f.view->drags.size(), 1u);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("kept"));
    const QMimeData& dragged = *f.view->drags.front();
    EXPECT_TRUE(dragged.hasImage());
    // Dropped back with Ctrl or without, the view gets a copy.
    ASSERT_TRUE(View().OnDrop(dragged, Point(200, 150)));
    ASSERT_EQ(Objects().GetSize(), 2);
    // The box is 40 by 30, so its copy centred on (200, 150) starts at (180, 135). The original
    // object stays on the page, now behind the copy at index 1.
    EXPECT_EQ(Objects()[0]->GetBoundRect(false), Rect(180, 135, 220, 165));
    EXPECT_EQ(Objects()[1], box);
}
