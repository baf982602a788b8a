// The Frame List used as a user uses it: clicks with Ctrl and Shift on its thumbnails, and
// Duplicate Frame, Delete Frames, Add New Frame, Previous Frame, Next Frame, Move Frame,
// Insert Frame Transition or Frame Properties chosen from the menu its right button opens,
// and a double-click on the current frame.

#include "FrameListRules.h"
#include "UserSession.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

QPoint UserSession::FrameListCell(int frame) {
    // The user scrolls the list until the thumbnail shows, and points at its middle.
    clsBirdsEye* list = Navigator();
    const platform::Rect& cell = list->Cells().at(size_t(frame));
    QScrollBar* scroll = list->verticalScrollBar();
    if (cell.top - 10 < scroll->value() ||
        cell.bottom + 30 > scroll->value() + list->viewport()->height()) {
        scroll->setValue(cell.top - 10);
        QApplication::processEvents();
    }
    return QPoint(cell.left, cell.top - scroll->value()) + QPoint(cell.Width(), cell.Height()) / 2;
}

void UserSession::ClickFrameList(rules::FrameListSelection& list, int frame,
                                 Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    Log(std::string("  ") +
        (ctrl    ? "Ctrl-"
         : shift ? "Shift-"
                 : "") +
        "click on frame " + std::to_string(frame + 1));
    QTest::mouseClick(Navigator()->viewport(), Qt::LeftButton, modifiers, FrameListCell(frame));
    QApplication::processEvents();
    const int before = list.current;
    rules::FrameListClick(list, frame, ctrl, shift);
    if (list.current != before) {
        m_model.Go(list.current);
        ResetBaseline();
    }
    EXPECT_EQ(Navigator()->Selection(), list.selected)
        << "the frames the Frame List selects after the click on frame " << frame + 1;
}

void UserSession::FrameList() {
    BarNeeded(rules::Bar::FrameList);
    if (!Main()->IsBirdsEyeBarVisible() || Navigator()->Cells().size() != m_model.frames.size()) {
        ADD_FAILURE() << "the Frame List shows a thumbnail for each of the "
                      << m_model.frames.size() << " frames";
        return;
    }
    rules::FrameListSelection list{{m_model.current}, m_model.current};
    const Qt::KeyboardModifiers kinds[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier};
    for (int clicks = Random(1, 3); clicks > 0; --clicks) {
        const int frame = Random(0, int(m_model.frames.size()) - 1);
        ClickFrameList(list, frame, kinds[Random(0, 2)]);
    }

    // Duplicate Frame or Delete Frames from the list's menu on the frames it selects, or,
    // with the current frame alone selected, Add New Frame, Previous Frame, Next Frame, Move
    // Frame, Insert Frame Transition or Frame Properties, or a double-click; or nothing.
    static const QString kItems[] = {
        QStringLiteral("D&uplicate Frame"),
        QStringLiteral("&Delete Frames..."),
        QStringLiteral("Add &New Frame"),
        QStringLiteral("&Previous Frame"),
        QStringLiteral("&Next Frame"),
        QStringLiteral("&Move Frame..."),
        QStringLiteral("&Insert Frame Transition..."),
        QStringLiteral("&Frame Properties"),
    };
    const int choice = Random(0, rules::CurrentAlone(list) ? 9 : 2);
    if (choice == 9) {
        // A double-click on the current frame shows its properties too.
        Log("  double-click on frame " + std::to_string(list.current + 1));
        FramePropertiesChosen([this, &list] {
            QTest::mouseDClick(Navigator()->viewport(), Qt::LeftButton, {},
                               FrameListCell(list.current));
            QApplication::processEvents();
        });
    } else if (choice > 0) {
        FrameListMenuItem(list, kItems[choice - 1]);
    }

    // The user leaves the current frame selected alone again, as every other step expects.
    if (!rules::CurrentAlone(list)) {
        const int count = int(m_model.frames.size());
        if (count >= 2) {
            ClickFrameList(list, (list.current + Random(1, count - 1)) % count, Qt::NoModifier);
        } else {
            ClickFrameList(list, 0, Qt::ControlModifier);
        }
    }
    EXPECT_TRUE(rules::CurrentAlone(list));
    BackToView();
}

void UserSession::FrameListMenuItem(rules::FrameListSelection& list, const QString& text) {
    const int count = int(m_model.frames.size());
    const bool duplicate = text == u"D&uplicate Frame";
    const bool remove = text == u"&Delete Frames...";
    const bool add = text == u"Add &New Frame";
    const bool move = text == u"&Move Frame...";
    const bool transition = text == u"&Insert Frame Transition...";
    const bool properties = text == u"&Frame Properties";
    // Frames are deleted, moved and given transitions only while a frame, not the
    // background, is edited; Previous and Next need another frame to go to.
    const bool enabled = duplicate            ? count < 1000
                         : remove             ? count >= 2 && !m_model.editingBackground
                         : move || transition ? !m_model.editingBackground
                                              : add || properties || count >= 2;
    Log("  Frame List menu > " + text.toStdString() + (enabled ? "" : " (disabled)"));
    // The right button on any thumbnail opens the menu and leaves the selection as it is.
    QMenu* menu = RightButtonMenu(Navigator()->viewport(), FrameListCell(Random(0, count - 1)));
    if (menu == nullptr) {
        ADD_FAILURE() << "the right button on the Frame List opens no menu";
        return;
    }
    QAction* action = MenuItem(menu, text);
    if (action == nullptr || action->isEnabled() != enabled) {
        ADD_FAILURE() << "the Frame List's menu has " << text.toStdString()
                      << (enabled ? " enabled" : " disabled");
        menu->close();
        return;
    }
    if (!enabled) {
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        return;
    }
    const std::vector<int> selected = rules::SelectedFrames(list, count);
    const auto choose = [&] { ChooseWithMouse(menu, action); };
    if (duplicate) {
        choose();
        FramesDuplicated(list, selected);
        return;
    }
    if (!remove) {
        // A new frame after the current one, or the frame before or after it, going round
        // from one end to the other, is shown and selected alone; so is the frame standing
        // where a moved one stood, and the last step of a transition.
        if (move) {
            MoveCurrentFrame(choose);
        } else if (transition) {
            InsertTransition(choose);
        } else if (properties) {
            FramePropertiesChosen(choose);
        } else if (add) {
            choose();
            FrameAdded();
        } else {
            choose();
            const int step = text == u"&Next Frame" ? 1 : count - 1;
            m_model.Go((m_model.current + step) % count);
            ResetBaseline();
        }
        list.current = m_model.current;
        list.selected.assign(1, list.current);
        return;
    }
    // The program warns before it deletes while the options say so, and the user goes on;
    // deleting every frame is refused before that, as a file keeps one.
    const bool all = int(selected.size()) >= count;
    const size_t promptsBefore = m_prompts->Prompts().size();
    if (all) {
        m_prompts->ExpectMessageBox(platform::IDOK);
    }
    const bool warned = WithDialog(
        [all](QDialog* dialog) {
            ClickButton(dialog, all ? QStringLiteral("&No") : QStringLiteral("&Yes"));
        },
        choose);
    if (!all) {
        EXPECT_EQ(warned, m_options.ShowDeleteWarning != 0)
            << "the delete warning is shown as the options say";
        FramesDeleted(list, selected);
        return;
    }
    EXPECT_FALSE(warned) << "no delete warning before deleting every frame is refused";
    EXPECT_TRUE(m_prompts->AllAnswered() && m_prompts->Prompts().size() == promptsBefore + 1 &&
                m_prompts->Prompts().back().text.startsWith(
                    QStringLiteral("Cannot delete all the frames.")))
        << "deleting every frame is refused";
}

void UserSession::FramesDuplicated(rules::FrameListSelection& list,
                                   const std::vector<int>& selected) {
    if (selected.size() <= 1) {
        // The current frame alone is copied, after it, and the copy shown.
        FrameDuplicated();
        list.current = m_model.current;
        list.selected.assign(1, list.current);
        return;
    }
    // Copies of the selected frames go to the end, in their order; the frame shown stays,
    // with its history, and so does the selection.
    for (int frame : selected) {
        m_model.frames.push_back(m_model.frames[size_t(frame)]);
    }
    m_model.ChangeOutsideHistory();
}

void UserSession::FramesDeleted(rules::FrameListSelection& list, const std::vector<int>& selected) {
    const int count = int(m_model.frames.size());
    // The frame shown is shown afresh, its history forgotten, unless it is still the frame
    // at the current place.
    const bool sameFrameShown = selected.empty() || selected.front() > m_model.current;
    const int current = rules::CurrentAfterDeleting(selected, m_model.current, count);
    for (auto frame = selected.rbegin(); frame != selected.rend(); ++frame) {
        m_model.frames.erase(m_model.frames.begin() + *frame);
    }
    m_model.current = current;
    list.current = current;
    list.selected.assign(1, current);
    // Even with nothing selected to delete, the animation counts as changed.
    m_model.ChangeOutsideHistory();
    if (!sameFrameShown) {
        ResetBaseline();
    }
}
