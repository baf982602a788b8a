// The animation document's frames and the Frame menu commands on the model: where frames go
// and which one is current, their names, the 1000-frame limit, the navigator's selection
// (stale entries included), the background frame, the dialogs' answers and the modified flag
// of every change that a save would keep.

#include "AnimationFixture.h"

#include "app/DeletePageDlg.h"
#include "app/MovePageDlg.h"
#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "objects/LumenViewObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using Names = std::vector<QString>;

// Names count from 1 and indices from 0, so Name(3) belongs to index 2 in a newly made list.
QString Name(int n) {
    return QStringLiteral("Frame%1").arg(n);
}

} // namespace

TEST_F(AnimationTest, NewFramesGoAfterTheCurrentOneAndAreNamedInTurn) {
    MakeFrames(5, 2);
    EXPECT_EQ(FrameNames(), (Names{Name(1), Name(2), Name(3), Name(4), Name(5)}));
    Doc().SetModifiedFlag(false);
    Doc().OnCommand(cmd::kAddNewFrame);
    EXPECT_EQ(Doc().GetFrameCount(), 6);
    // The new frame goes in at index 3, behind the current one at 2, and becomes current.
    EXPECT_EQ(Doc().GetCurrentIndex(), 3);
    // The number in a name follows the order in which frames were made, not their place: the list
    // now reads 1, 2, 3, 6, 4, 5.
    EXPECT_EQ(Doc().GetFrame(3)->GetRootObject()->m_name, Name(6));
    EXPECT_TRUE(Doc().IsModified());

    // Appended at the end: the index moves on by one, so the new frame becomes current only
    // when the current frame was the last.
    Doc().SetCurrentFrame(1);
    Doc().AddFrame(false, true);
    EXPECT_EQ(Doc().GetFrame(6)->GetRootObject()->m_name, Name(7));
    EXPECT_EQ(Doc().GetCurrentIndex(), 2);
    // A transition step is shown for 10 hundredths; others take the option.
    EXPECT_EQ(Doc().GetFrame(6)->GetRootObject()->m_displayTime, 10);
    EXPECT_EQ(Doc().GetFrame(0)->GetRootObject()->m_displayTime, Options().DisplayTimes);
}

TEST_F(AnimationTest, AThousandFramesIsTheMost) {
    MakeFrames(clsOrvex::kMaxFrames, 0);
    Doc().SetModifiedFlag(false);
    for (unsigned command : {cmd::kAddNewFrame, cmd::kDuplicateFrame}) {
        // The answer is queued first, because the message box is raised and answered inside the
        // command.
        prompts.ExpectMessageBox(platform::IDOK);
        Doc().OnCommand(command);
        EXPECT_EQ(prompts.Prompts().back().text,
                  QStringLiteral("The maximum frame number is 1000."));
        EXPECT_EQ(Doc().GetFrameCount(), clsOrvex::kMaxFrames);
    }
    EXPECT_FALSE(Doc().IsModified());
    // 998 frames and 3 selected copies would make 1001.
    MakeFrames(998, 0);
    // The navigator has to be visible for the selection to count. Otherwise the current frame
    // alone would be copied, and 999 frames are within the limit.
    windows->navigatorVisible = true;
    windows->navigator.selected = {0, 1, 2};
    prompts.ExpectMessageBox(platform::IDOK);
    Doc().OnDuplicateFrame();
    EXPECT_EQ(Doc().GetFrameCount(), 998);
}

TEST_F(AnimationTest, TheCurrentFrameFollowsTheRules) {
    EXPECT_EQ(Doc().GetCurrentFrame(), nullptr); // no frames
    MakeFrames(3, 1);
    EXPECT_EQ(Doc().GetCurrentFrame(), Doc().GetFrame(1));
    // An index outside the list keeps the current frame.
    EXPECT_FALSE(Doc().SetCurrentFrame(7)); // no frame view to show it
    EXPECT_EQ(Doc().GetCurrentIndex(), 1);
    app->m_editingBackground = true;
    EXPECT_EQ(Doc().GetCurrentFrame(), &Doc().Background());
    // The background flag is still set here, so this shows that playing takes precedence over
    // editing the background.
    Doc().SetPlayState(AnimationDocument::kPlaying);
    EXPECT_EQ(Doc().GetCurrentFrame(), Doc().GetFrame(1));
    // The background frame is named and has no colour.
    EXPECT_EQ(Doc().Background().GetRootObject()->m_name, QStringLiteral("Background"));
    EXPECT_EQ(Doc().Background().GetRootObject()->m_fillColor, platform::kColorNone);
}

TEST_F(AnimationTest, MakingAFrameCurrentStartsAfreshInTheView) {
    ShowInView();
    MakeFrames(2, 0);
    auto box = std::make_unique<clsRectObj>();
    const platform::Rect rect(10, 10, 50, 50);
    box->InitNew(view.get(), &rect, false);
    // Taken before the move, since the frame owns the box afterwards and the local pointer is
    // empty.
    clsLumenObj* boxPointer = box.get();
    Doc().GetFrame(0)->GetObjects().Add(std::move(box));
    view->GetSelectionList().Add(boxPointer);
    // Commits one step so that there is something to undo. The selection and the undo list must
    // both hold something before the change of frame, or finding them empty later would show
    // nothing.
    clsEditStep(*view, clsUndoSnapshot::kProperty).Commit();
    EXPECT_TRUE(view->CanUndo());
    // Set before the frame becomes current, because it is that change which marks the transition
    // as pending.
    Doc().GetFrame(1)->SetTransitionEffect(4);
    // True here because a frame view exists to show the frame.
    EXPECT_TRUE(Doc().SetCurrentFrame(1));
    EXPECT_TRUE(Doc().GetFrame(1)->IsTransitionPending());
    EXPECT_FALSE(view->CanUndo());
    EXPECT_TRUE(view->GetSelectionList().IsEmpty());
    EXPECT_EQ(GetCurrentPage(), Doc().GetFrame(1));
}

TEST_F(AnimationTest, DuplicateCopiesTheCurrentFrameOrTheSelectedOnes) {
    MakeFrames(3, 1);
    Doc().SetModifiedFlag(false);
    Doc().OnDuplicateFrame();
    EXPECT_EQ(FrameNames(), (Names{Name(1), Name(2), Name(2), Name(3)}));
    // The copy sits directly behind its original and becomes current, so the index goes from 1 to
    // 2.
    EXPECT_EQ(Doc().GetCurrentIndex(), 2);
    EXPECT_TRUE(Doc().IsModified());

    // Two selected (and one stale cell past the end): their copies go to the end.
    windows->navigatorVisible = true;
    // The list has four frames at this point, so 9 names none. Indices 0 and 3 are Frame1 and
    // Frame3, which arrive at 4 and 5.
    windows->navigator.selected = {0, 3, 9};
    Doc().OnDuplicateFrame();
    EXPECT_EQ(FrameNames(), (Names{Name(1), Name(2), Name(2), Name(3), Name(1), Name(3)}));

    // While the background is edited, the background frame is copied into the list.
    windows->navigator.selected = {0};
    // The navigator still has frame 0 selected, and the background is copied all the same: editing
    // it takes precedence over the selection.
    app->m_editingBackground = true;
    Doc().OnDuplicateFrame();
    EXPECT_EQ(Doc().GetFrame(Doc().GetCurrentIndex())->GetRootObject()->m_name,
              QStringLiteral("Background"));
}

// The copy is the frame the user made: its display time, colour, name and transition, not
// those a new frame takes.
TEST_F(AnimationTest, DuplicateFrameKeepsTheFramesOwnProperties) {
    MakeFrames(3, 1);
    clsPage* frame = Doc().GetFrame(1);
    // An offset from the option rather than a fixed number, so that the value differs from what a
    // new frame gets whatever the option is.
    frame->GetRootObject()->m_displayTime = Options().DisplayTimes + 37;
    frame->GetRootObject()->m_fillColor = platform::RGB(12, 34, 56);
    frame->GetRootObject()->m_name = QStringLiteral("title card");
    frame->SetTransitionEffect(3);
    frame->SetTransitionSpeed(2);
    Doc().OnDuplicateFrame();
    ASSERT_EQ(Doc().GetFrameCount(), 4);
    clsPage* copy = Doc().GetFrame(2);
    // Two separate frames are needed, since the checks below would also pass on the same frame
    // listed twice.
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->GetRootObject()->m_displayTime, Options().DisplayTimes + 37);
    EXPECT_EQ(copy->GetRootObject()->m_fillColor, platform::RGB(12, 34, 56));
    EXPECT_EQ(copy->GetRootObject()->m_name, QStringLiteral("title card"));
    EXPECT_EQ(copy->GetTransitionEffect(), 3);
    EXPECT_EQ(copy->GetTransitionSpeed(), 2);
    // The frame copied keeps its own.
    EXPECT_EQ(Doc().GetFrame(1)->GetRootObject()->m_displayTime, Options().DisplayTimes + 37);
}

TEST_F(AnimationTest, DeletingSelectedFramesKeepsOrMovesTheCurrentOne) {
    // With the warning on, each deletion would open a modal dialog that nothing here answers.
    Options().ShowDeleteWarning = 0;
    windows->navigatorVisible = true;
    struct Case {
        const char* what;
        std::set<int> selected;
        int current;
        Names remaining;
        int newCurrent;
    };
    // It is the index that stays, not the frame. In the second case index 2 named Frame3 before
    // Frame1 was deleted and names Frame4 afterwards.
    const Case cases[] = {
        // The current index 4 names no frame afterwards: the frame before the first one
        // deleted becomes current.
        {"1 and 3 with 4 current", {1, 3}, 4, {Name(1), Name(3), Name(5)}, 0},
        {"an index that still names a frame stays",
         {0},
         2,
         {Name(2), Name(3), Name(4), Name(5)},
         2},
        // Cells past the last frame are ignored.
        {"stale cells", {3, 7, 12}, 1, {Name(1), Name(2), Name(3), Name(5)}, 1},
    };
    for (const Case& c : cases) {
        animation = std::make_unique<clsOrvex>(); // names count from 1 again
        MakeFrames(5, c.current);
        windows->navigator.selected = c.selected;
        Doc().SetModifiedFlag(false);
        Doc().OnCommand(cmd::kDeleteFrames);
        EXPECT_EQ(FrameNames(), c.remaining) << c.what;
        EXPECT_EQ(Doc().GetCurrentIndex(), c.newCurrent) << c.what;
        // The deleted cells must leave the navigator's selection too, which ends as the current
        // frame alone.
        EXPECT_EQ(windows->navigator.selected, std::set<int>{c.newCurrent}) << c.what;
        EXPECT_TRUE(Doc().IsModified()) << c.what;
    }
    // Every frame selected: the message, nothing deleted.
    MakeFrames(3, 0);
    // Covers the whole list, which would leave an animation without frames; the message comes even
    // with the warning turned off.
    windows->navigator.selected = {0, 1, 2};
    prompts.ExpectMessageBox(platform::IDOK);
    Doc().OnDeleteFrames();
    EXPECT_EQ(Doc().GetFrameCount(), 3);
    EXPECT_TRUE(prompts.Prompts().back().text.startsWith(QStringLiteral("Cannot delete all")));
}

TEST_F(AnimationTest, DeletingWithoutTheNavigatorTakesTheCurrentFrame) {
    Options().ShowDeleteWarning = 0;
    MakeFrames(3, 2);
    Doc().OnDeleteFrames();
    EXPECT_EQ(FrameNames(), (Names{Name(1), Name(2)}));
    // Index 2 names no frame after the deletion. Without the navigator the first frame is then
    // expected, not the one before the deleted frame.
    EXPECT_EQ(Doc().GetCurrentIndex(), 0);
    // One frame is never deleted.
    MakeFrames(1, 0);
    Doc().OnDeleteFrames();
    EXPECT_EQ(Doc().GetFrameCount(), 1);
}

TEST_F(AnimationTest, TheDeleteWarningAsksAndMayBeTurnedOff) {
    MakeFrames(3, 0);
    // No: nothing goes, and the warning stays on whatever the box says.
    WithDialog(
        [](QDialog& dialog) {
            // The box is cleared before the button is clicked, because the click closes the
            // dialog.
            dialog.findChild<QCheckBox*>()->setChecked(false);
            dialog.findChild<QPushButton*>(QStringLiteral("no"))->click();
        },
        [&] { Doc().OnDeleteFrames(); });
    EXPECT_EQ(Doc().GetFrameCount(), 3);
    // The option is still 1, as shipped: clearing the box takes effect only together with Yes.
    EXPECT_EQ(Options().ShowDeleteWarning, 1);
    // Yes with the box cleared: deleted, and no warning next time.
    WithDialog(
        [](QDialog& dialog) {
            dialog.findChild<QCheckBox*>()->setChecked(false);
            dialog.findChild<QPushButton*>(QStringLiteral("yes"))->click();
        },
        [&] { Doc().OnDeleteFrames(); });
    EXPECT_EQ(Doc().GetFrameCount(), 2);
    EXPECT_EQ(Options().ShowDeleteWarning, 0);
    // Called without WithDialog, which would report a failure if no dialog came up.
    Doc().OnDeleteFrames(); // asks nothing now
    EXPECT_EQ(Doc().GetFrameCount(), 1);
}

// The view's selection holds objects of the frame shown: they must not outlive it.
TEST_F(AnimationTest, DeletingOrMovingTheCurrentFrameDropsItsSelectionInTheView) {
    Options().ShowDeleteWarning = 0;
    ShowInView();
    windows->navigatorVisible = true;
    MakeFrames(3, 1);
    auto box = std::make_unique<clsRectObj>();
    const platform::Rect rect(0, 0, 20, 20);
    box->InitNew(view.get(), &rect, false);
    // Selected while the local pointer still holds the box; the next line hands it to the frame.
    view->GetSelectionList().Add(box.get());
    Doc().GetFrame(1)->GetObjects().Add(std::move(box));
    windows->navigator.selected = {1};
    Doc().OnDeleteFrames();
    // Index 1 still names a frame, the former third, so the number alone does not show that
    // another frame is now current. The selection has to be dropped even so.
    EXPECT_EQ(Doc().GetCurrentIndex(), 1);
    EXPECT_TRUE(view->GetSelectionList().IsEmpty());

    // Puts a new selected box on whichever frame is current, as the selection has to be filled
    // again before the next command is tried.
    const auto selectBoxOnCurrent = [&] {
        auto moved = std::make_unique<clsRectObj>();
        moved->InitNew(view.get(), &rect, false);
        view->GetSelectionList().Add(moved.get());
        Doc().GetFrame(Doc().GetCurrentIndex())->GetObjects().Add(std::move(moved));
    };
    selectBoxOnCurrent();
    WithDialog(
        [](QDialog& dialog) {
            // The number in the dialog counts from 1, so the second frame goes to the front. The
            // cast relies on the action opening the move dialog and no other.
            static_cast<clsMovePageDlg&>(dialog).NumberEdit()->setValue(1);
            dialog.accept();
        },
        [&] { Doc().OnMoveFrame(); });
    EXPECT_TRUE(view->GetSelectionList().IsEmpty());
    // With the navigator hidden the deletion takes the current frame instead of the selected ones,
    // and it must drop the selection in the view as well.
    windows->navigatorVisible = false;
    selectBoxOnCurrent();
    Doc().OnDeleteFrames();
    EXPECT_TRUE(view->GetSelectionList().IsEmpty());
}

TEST_F(AnimationTest, MoveFramePutsTheCurrentFrameAtTheNumberAndMarksTheChange) {
    MakeFrames(6, 2);
    // Each frame shown for as many tenths of a second as its number: the time travels with
    // the frame.
    for (int i = 0; i < 6; ++i) {
        // The names show that frames changed places; the times show that their contents went with
        // them.
        Doc().GetFrame(i)->GetRootObject()->m_displayTime = 10 * (i + 1);
    }
    const auto times = [this] {
        std::vector<int> shown;
        for (int i = 0; i < Doc().GetFrameCount(); ++i) {
            shown.push_back(Doc().GetFrame(i)->GetRootObject()->m_displayTime);
        }
        return shown;
    };
    Doc().SetModifiedFlag(false);
    WithDialog(
        [](QDialog& dialog) {
            auto& move = static_cast<clsMovePageDlg&>(dialog);
            EXPECT_EQ(move.Highest(), 6);
            // Place 5 is index 4: Frame3 leaves index 2, and Frame4 and Frame5 each move one place
            // forward.
            move.NumberEdit()->setValue(5);
            dialog.accept();
        },
        [&] { Doc().OnCommand(cmd::kMoveFrame); });
    EXPECT_EQ(FrameNames(), (Names{Name(1), Name(2), Name(4), Name(5), Name(3), Name(6)}));
    EXPECT_EQ(times(), (std::vector<int>{10, 20, 40, 50, 30, 60}));
    // The index stays at 2, which now names Frame4. That is why the next move brings Frame4 to the
    // front and not Frame3.
    EXPECT_EQ(Doc().GetCurrentIndex(), 2);
    EXPECT_TRUE(Doc().IsModified());
    // Forward to the front.
    WithDialog(
        [](QDialog& dialog) {
            static_cast<clsMovePageDlg&>(dialog).NumberEdit()->setValue(1);
            dialog.accept();
        },
        [&] { Doc().OnMoveFrame(); });
    EXPECT_EQ(FrameNames(), (Names{Name(4), Name(1), Name(2), Name(5), Name(3), Name(6)}));
    EXPECT_EQ(times(), (std::vector<int>{40, 10, 20, 50, 30, 60}));
    // Its own place, or Cancel: nothing changes.
    Doc().SetModifiedFlag(false);
    WithDialog([](QDialog& dialog) { dialog.reject(); }, [&] { Doc().OnMoveFrame(); });
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AnimationTest, WhileTheBackgroundIsEditedTheFrameCommandsLeaveItAlone) {
    // Without the warning a deletion would go straight through, so the unchanged count at the end
    // shows that the command was held back.
    Options().ShowDeleteWarning = 0;
    MakeFrames(3, 1);
    app->m_editingBackground = true;
    for (unsigned command : {cmd::kMoveFrame, cmd::kDeleteFrames, cmd::kInsertFrameTransition}) {
        platform::CommandUpdate update;
        update.id = command;
        // The command must be answered by the document; otherwise the enabled state read next
        // would just be the one the update was made with.
        ASSERT_TRUE(Doc().OnUpdateCommand(update));
        EXPECT_FALSE(update.enabled) << command;
        Doc().OnCommand(command); // does nothing, asks nothing
    }
    EXPECT_EQ(Doc().GetFrameCount(), 3);
}

TEST_F(AnimationTest, UpdateHandlersFollowThePlayStateAndTheFrameCount) {
    MakeFrames(1, 0);
    // Asks the document about one command as a menu would, and fails when the document does not
    // handle the id.
    const auto enabled = [&](unsigned id) {
        platform::CommandUpdate update;
        update.id = id;
        EXPECT_TRUE(Doc().OnUpdateCommand(update)) << id;
        return update.enabled;
    };
    EXPECT_TRUE(enabled(cmd::kAddNewFrame));
    EXPECT_FALSE(enabled(cmd::kDeleteFrames)); // one frame
    // A second frame is what makes deleting and moving possible.
    Doc().AddFrame(true, false);
    EXPECT_TRUE(enabled(cmd::kDeleteFrames));
    EXPECT_TRUE(enabled(cmd::kMoveFrame));
    EXPECT_FALSE(enabled(cmd::kFileSaveAs)); // no layout view
    Doc().SetPlayState(AnimationDocument::kPlaying);
    for (unsigned id : {cmd::kAddNewFrame, cmd::kDuplicateFrame, cmd::kDeleteFrames,
                        cmd::kMoveFrame, cmd::kInsertFrameTransition, cmd::kAnimationProperties,
                        cmd::kPreviewInBrowser, cmd::kFrameProperties}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    Doc().SetPlayState(clsOrvex::kStopped);
    EXPECT_TRUE(enabled(cmd::kAddNewFrame));
    EXPECT_TRUE(enabled(cmd::kDuplicateFrame));
}

TEST_F(AnimationTest, InsertTransitionStoresTheChoiceAndInsertsTheSteps) {
    ShowInView();
    MakeFrames(3, 0);
    // The first frame is current, so the command ends with this message before the host is asked
    // for a transition.
    prompts.ExpectMessageBox(platform::IDOK);
    Doc().OnInsertFrameTransition();
    EXPECT_TRUE(prompts.Prompts().back().text.startsWith(
        QStringLiteral("Effects cannot be inserted before the first frame.")));
    Doc().SetCurrentFrame(2);
    Doc().SetModifiedFlag(false);
    // The host has no transition set, so it returns false as a cancelled dialog does, and the
    // frame must stay unmarked.
    Doc().OnInsertFrameTransition(); // cancelled
    EXPECT_FALSE(Doc().IsModified());
    windows->transition = std::make_pair(7, 3);
    Doc().OnInsertFrameTransition();
    EXPECT_EQ(Doc().GetFrame(2)->GetTransitionEffect(), 7);
    EXPECT_EQ(Doc().GetFrame(2)->GetTransitionSpeed(), 3);
    // The host merely records the index it is given and adds no frames, so frame 2 is still the
    // one that was edited.
    EXPECT_EQ(windows->transitionsInserted, std::vector<int>{2});
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AnimationTest, AnimationPropertiesMarkEveryStoredChange) {
    windows->navigatorVisible = true;
    MakeFrames(2, 0);
    struct Case {
        const char* what;
        std::function<void(AnimationSettings&)> edit;
        bool modified;
        bool thumbnails;
    };
    const Case cases[] = {
        {"nothing changed", [](AnimationSettings&) {}, false, false},
        {"looping", [](AnimationSettings& s) { s.repeatType = 1; }, true, false},
        {"repeat count", [](AnimationSettings& s) { s.repeatTimes = 7; }, true, false},
        {"default display time", [](AnimationSettings& s) { s.displayTimes = 40; }, true, false},
        {"size", [](AnimationSettings& s) { s.width = 400; }, true, true},
        {"transparent colour", [](AnimationSettings& s) { s.transColor = 0xFF; }, true, true},
    };
    // The cases share one set of options and their changes add up. A case marks the document
    // because its value differs from the one then stored, so a new case must not repeat a value
    // set by an earlier one.
    for (const Case& c : cases) {
        Doc().SetModifiedFlag(false);
        windows->navigator.allRefreshes = 0;
        windows->animationProperties = c.edit;
        Doc().OnCommand(cmd::kAnimationProperties);
        EXPECT_EQ(Doc().IsModified(), c.modified) << c.what;
        // Per the table, a new size or transparent colour redraws all the thumbnails, while the
        // looping, the repeat count and the default display time leave them as they are.
        EXPECT_EQ(windows->navigator.allRefreshes > 0, c.thumbnails) << c.what;
    }
    // Read after the loop, so these also show that no later case put back what an earlier one had
    // stored.
    EXPECT_EQ(Options().RepeatType, 1);
    EXPECT_EQ(Options().RepeatTimes, 7);
    EXPECT_EQ(Options().DisplayTimes, 40);
    EXPECT_EQ(Options().PageSizeX, 400);
    EXPECT_EQ(Options().TransColor, 0xFFu);
}

TEST_F(AnimationTest, AnImportedFramesImageGoesIntoTheFrameJustAdded) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("dot.bmp"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(platform::PackedDib::FromImage(dot, 24).SaveDibAsBmpFile(picture));
    ShowInView();
    struct Case {
        const char* what;
        bool afterCurrent;
        bool background;
    };
    for (const Case& c : {Case{"after the current frame", true, false},
                          Case{"appended while an earlier frame is current", false, false},
                          Case{"while the background is edited", true, true}}) {
        MakeFrames(3, 0);
        app->m_editingBackground = c.background;
        ASSERT_TRUE(Doc().AddImportedFrame(picture, c.afterCurrent, false)) << c.what;
        // With frame 0 of three current, the new frame is at index 1 when it goes behind the
        // current one and at 3 when it is appended.
        const int added = c.afterCurrent ? 1 : 3;
        EXPECT_EQ(Doc().GetFrame(added)->GetObjects().GetSize(), 1) << c.what;
        for (int i = 0; i < Doc().GetFrameCount(); ++i) {
            // Looks at all the frames, because the image could have landed in the current frame
            // instead of the new one.
            EXPECT_EQ(Doc().GetFrame(i)->GetObjects().GetSize(), i == added ? 1 : 0) << c.what;
        }
        EXPECT_TRUE(Doc().Background().GetObjects().IsEmpty()) << c.what;
        // The import has to put its image into the new frame and still leave the user in the mode
        // they were in.
        EXPECT_EQ(app->m_editingBackground, c.background) << c.what;
        // Put back before the next round, whose frames are made by the ordinary commands, and
        // before the document is taken down.
        app->m_editingBackground = false;
    }
}

TEST_F(AnimationTest, SetUpBindsTheFramesAndMakesTheFirstCurrent) {
    ShowInView();
    // The last frame is made current, so that the return to index 0 can be seen.
    MakeFrames(3, 2);
    for (int i = 0; i < 3; ++i) {
        // The owners are taken away first; otherwise the check below would pass on those set when
        // the frames were added.
        Doc().GetFrame(i)->SetOwner(nullptr);
    }
    Doc().InitFrames();
    EXPECT_EQ(Doc().GetCurrentIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Doc().GetFrame(i)->GetOwner(), &Doc());
    }
    EXPECT_EQ(Doc().Background().GetOwner(), &Doc());
    EXPECT_EQ(windows->progress.front(), QStringLiteral("Started processing ..."));
    EXPECT_EQ(windows->progress.back(), QStringLiteral("Initialize frame 3 of 3 ..."));
}

TEST_F(AnimationTest, SetUpKeepsTheBackgroundsPolylinesAsStored) {
    // A background polyline narrowed from 200 to 58 pixels: its vertices, scaled and
    // truncated, fall short of the box (56 wide). Set up again, as an opened animation is,
    // it keeps them, so that it shows and saves as it was.
    ShowInView();
    MakeFrames(1, 0);
    auto polyline = std::make_unique<clsPolyLineObj>();
    const platform::Rect box(0, 0, 200, 100);
    polyline->InitNew(view.get(), &box, false);
    polyline->SetVertices({{0, 0}, {100, 100}, {200, 0}});
    polyline->SetRect(platform::Rect(0, 0, 58, 100));
    polyline->Update(true, 0);
    // Stays valid after the move as long as the background keeps this same object, so set-up must
    // not replace it with another.
    clsPolyLineObj* stored = polyline.get();
    Doc().Background().GetObjects().Add(std::move(polyline));
    // The numbers fit vertices scaled about the middle of the box: 100 times 58/200 comes to just
    // under 29 in floating point and is cut to 28, which gives 29 - 28 = 1 and 29 + 28 = 57.
    const std::vector<platform::Point> narrowed = {{1, 0}, {29, 100}, {57, 0}};
    const auto vertices = [stored] {
        std::vector<platform::Point> points;
        for (int i = 0; i < stored->GetVertexCount(); ++i) {
            points.push_back(stored->GetVertex(i));
        }
        return points;
    };
    // Asserted before set-up runs, because the comparison after it has meaning only if the
    // vertices already fall short of the box.
    ASSERT_EQ(vertices(), narrowed);
    Doc().InitFrames();
    EXPECT_EQ(vertices(), narrowed);
    // The box stays 58 wide around vertices 56 wide. Fitting the vertices to it again would
    // stretch them and change what is saved.
    EXPECT_EQ(stored->GetBoundRect(false), platform::Rect(0, 0, 58, 100));
}
