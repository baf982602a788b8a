// An edit of the page is one step: a command that fails half-way (an allocation refused while
// it changes the objects, a paste that cannot take all of its objects) leaves the page as it
// was, byte for byte, with its selection, and the undo history as it was; a step opened inside
// another joins it; one that succeeds is recorded under its label.

#include "LayoutDoubles.h"
#include "layout/EditStep.h"
#include "layout/ObjectPayload.h"
#include "objects/UndoSnapshot.h"
#include "platform/ClipboardFormats.h"
#include "platform/CommandRouter.h"
#include "platform/Serializable.h"
#include "support/Bytes.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>
#include <new>

using platform::Rect;
using platform::RGB;

namespace {

// A box whose update can be refused as a failed allocation: once armed, the next update of
// any such box throws std::bad_alloc, once.
class RefusingBox : public TestBox {
    QUILLARET_DECLARE_SERIAL(RefusingBox)

public:
    void Update(bool full, int hint) override {
        if (s_refuseNext) {
            s_refuseNext = false;
            throw std::bad_alloc();
        }
        TestBox::Update(full, hint);
    }
    static bool s_refuseNext;
};

bool RefusingBox::s_refuseNext = false;

} // namespace

QUILLARET_IMPLEMENT_SERIAL(RefusingBox, TestBox, 0);

namespace {

class EditStepTest : public ViewInFrameTest<> {
protected:
    EditStepTest() : ViewInFrameTest(QSize(480, 360)) {
        platform::ClassRegistry::Register(RefusingBox::classInfo);
        TurnGridOff();
        ShowZoomed(150, platform::Point(8, 6));
        a = f.AddBox(Rect(10, 10, 60, 50), RGB(200, 0, 0), QStringLiteral("a"));
        b = f.AddBox(Rect(80, 30, 120, 90), RGB(0, 200, 0), QStringLiteral("b"));
        refusing = new RefusingBox;
        const Rect r(140, 60, 190, 100);
        refusing->InitNew(&View(), &r, false);
        refusing->m_name = QStringLiteral("refusing");
        Objects().Add(std::unique_ptr<clsLumenObj>(refusing));
        c = f.AddBox(Rect(200, 20, 260, 70), RGB(0, 0, 200), QStringLiteral("c"));
        // An earlier edit the user made: the history is not empty.
        f.Select({b});
        Route(cmd::kBringToFront);
        f.Select({a, b, refusing, c});
    }
    ~EditStepTest() override { RefusingBox::s_refuseNext = false; }

    clsLumenObj* Find(const QString& name) {
        for (int i = 0; i < Objects().GetSize(); ++i) {
            if (Objects()[i]->GetName() == name) {
                return Objects()[i];
            }
        }
        return nullptr;
    }

    // The command as a menu or key gives it: a failure is told to the user.
    void Route(unsigned command) { platform::CommandRouter::RouteAlong({&View()}, command); }

    // What the history and the selection are: compared before and after a failed command.
    struct State {
        QByteArray page;
        std::vector<unsigned> recorded;
        const clsUndoSnapshot* nextUndo;
        int undoDepth;
        bool canRedo;
        int focus;
        std::vector<QString> selection;
    };
    State Now() {
        State state{f.PageBytes(),
                    f.view->undoCodes,
                    View().GetUndoRecord(),
                    View().GetUndoDepth(),
                    View().CanRedo(),
                    View().GetFocusIndex(),
                    {}};
        for (clsLumenObj* object : View().GetSelectionList()) {
            state.selection.push_back(object->GetName());
        }
        return state;
    }

    TestBox* a = nullptr;
    TestBox* b = nullptr;
    RefusingBox* refusing = nullptr;
    TestBox* c = nullptr;
};

TEST_F(EditStepTest, ACommandRefusedHalfWayLeavesPageSelectionAndHistoryAsTheyWere) {
    // Each command has changed the objects before the refusing one when its update fails.
    const auto payload = [](std::vector<clsLumenObj*> objects) {
        clsObjArray listed;
        for (clsLumenObj* object : objects) {
            listed.Add(object);
        }
        auto data = new QMimeData;
        data->setData(QLatin1String(platform::kLayoutObjectsMimeType), WriteObjectPayload(listed));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    const struct {
        const char* name;
        std::vector<QString> selected; // the first focused
        unsigned command;
    } cases[] = {
        {"align left", {"a", "b", "refusing", "c"}, cmd::kAlignLeft},
        {"make same size", {"c", "a", "b", "refusing"}, cmd::kSameSize},
        {"space across", {"a", "b", "refusing", "c"}, cmd::kSpaceAcross},
        {"rotate right", {"a", "b", "refusing", "c"}, cmd::kRotateRight},
        {"group", {"refusing", "a", "b"}, cmd::kGroup},
        // The second of three pasted objects cannot be added.
        {"paste", {"b", "c"}, cmd::kEditPaste},
    };
    payload({a, refusing, c});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Undo and the failed command put back copies of the objects: they are found by name.
        std::vector<clsLumenObj*> selected;
        for (const QString& name : test.selected) {
            selected.push_back(Find(name));
        }
        f.Select(selected);
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessageBox(platform::IDOK);
        const State before = Now();
        RefusingBox::s_refuseNext = true;
        Route(test.command);
        ASSERT_FALSE(RefusingBox::s_refuseNext) << "the refusing box was not reached";
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].text, QStringLiteral("Out of memory."));
        const State after = Now();
        EXPECT_TRUE(testsupport::SameBytes(before.page, after.page));
        EXPECT_EQ(after.recorded, before.recorded);
        EXPECT_EQ(after.nextUndo, before.nextUndo);
        EXPECT_EQ(after.undoDepth, before.undoDepth);
        EXPECT_EQ(after.canRedo, before.canRedo);
        EXPECT_EQ(after.focus, before.focus);
        EXPECT_EQ(after.selection, before.selection);
        // The page put back takes the command once memory is there, as one step.
        Route(test.command);
        EXPECT_EQ(f.view->undoCodes.size(), before.recorded.size() + 1);
        View().OnEditUndo();
        EXPECT_TRUE(testsupport::SameBytes(before.page, f.PageBytes()));
    }
}

TEST_F(EditStepTest, AStepInsideAnotherJoinsItAndTheOuterOneRecordsOrPutsBack) {
    const QByteArray start = f.PageBytes();
    const std::vector<unsigned> recorded = f.view->undoCodes;
    const auto edit = [this, &recorded] {
        clsEditStep outer(View(), clsUndoSnapshot::kAligning);
        Find(QStringLiteral("a"))->SetRect(Rect(0, 0, 30, 30));
        {
            clsEditStep inner(View(), clsUndoSnapshot::kProperty);
            static_cast<TestBox*>(Find(QStringLiteral("b")))->m_fillColor = RGB(1, 2, 3);
            inner.Commit();
        }
        EXPECT_EQ(f.view->undoCodes, recorded); // the inner step recorded nothing
        return outer;
    };
    {
        clsEditStep failed = edit(); // ends without Commit: the edit gave up
    }
    EXPECT_TRUE(testsupport::SameBytes(start, f.PageBytes()));
    EXPECT_EQ(f.view->undoCodes, recorded);

    edit().Commit();
    std::vector<unsigned> expected = recorded;
    expected.push_back(clsUndoSnapshot::kAligning);
    EXPECT_EQ(f.view->undoCodes, expected);
    EXPECT_FALSE(testsupport::SameBytes(start, f.PageBytes()));
    View().OnEditUndo(); // one step takes back both changes
    EXPECT_TRUE(testsupport::SameBytes(start, f.PageBytes()));
}

} // namespace
