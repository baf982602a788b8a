/*
 * Shows each pane's text in a permanent label, or, for the separator pane, as the status bar's own
 * message. SetIndicators builds an id list and a label list of equal length, which the other
 * methods address by the same index. A connected router's Updated signal runs OnUpdateCmdUI, which
 * asks the router for the state of each labelled pane. Object reports enter through OnObjectInfo
 * and end in the stored rectangle or the last pane.
 */
#include "controls/FrameStatusBar.h"

#include "platform/CommandRouter.h"

#include <QLabel>
#include <QMainWindow>

clsFrameStatusBar::clsFrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    SetIndicators({kSeparatorIndicator});
}

bool clsFrameStatusBar::Create(QMainWindow* frame, unsigned id) {
    if (frame == nullptr) {
        return false;
    }
    m_id = id;
    frame->setStatusBar(this);
    return true;
}

// May be called again: deleting the old labels also takes them out of the bar.
void clsFrameStatusBar::SetIndicators(const std::vector<unsigned>& ids) {
    for (QLabel* label : m_labels) {
        delete label;
    }
    m_labels.clear();
    m_ids = ids;
    for (unsigned id : ids) {
        QLabel* label = nullptr;
        if (id != kSeparatorIndicator) {
            label = new QLabel(this);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            addPermanentWidget(label);
        }
        // The null of a separator is stored too, to keep the indexes in step: ids {0, 7} give
        // {null, label}, so pane 1 finds its label at 1.
        m_labels.push_back(label);
    }
}

QLabel* clsFrameStatusBar::PaneLabel(int index) const {
    return index >= 0 && index < GetPaneCount() ? m_labels[static_cast<size_t>(index)] : nullptr;
}

QString clsFrameStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetPaneCount()) {
        return {};
    }
    const QLabel* label = PaneLabel(index);
    return label != nullptr ? label->text() : currentMessage();
}

void clsFrameStatusBar::SetPaneText(int index, const QString& text) {
    if (index < 0 || index >= GetPaneCount()) {
        return;
    }
    if (QLabel* label = PaneLabel(index)) {
        label->setText(text);
    } else if (text.isEmpty()) {
        clearMessage();
    } else {
        // Without a timeout the message stays until it is cleared or replaced.
        showMessage(text);
    }
}

void clsFrameStatusBar::ShowObjectInfo(int) {}

void clsFrameStatusBar::SetObjectRect(int left, int top, int right, int bottom) {
    m_objectRect = platform::Rect(left, top, right, bottom);
}

int clsFrameStatusBar::OnObjectInfo(int mode, const platform::Rect* rect, int value) {
    switch (mode) {
    case kObjectInfo:
        ShowObjectInfo(value);
        break;
    case kObjectRect:
        if (rect != nullptr) {
            SetObjectRect(rect->left, rect->top, rect->right, rect->bottom);
        }
        break;
    case kClearLastPane:
        if (rect == nullptr) {
            // With only the default indicator this is pane 0, the prompt; with no panes the index
            // is -1 and SetPaneText ignores it.
            SetPaneText(GetPaneCount() - 1, QString());
            repaint();
        } else {
            // Passes the stored values through the virtual method again, so an override gets the
            // call while the rectangle stays the same.
            SetObjectRect(m_objectRect.left, m_objectRect.top, m_objectRect.right,
                          m_objectRect.bottom);
        }
        break;
    default:
        break;
    }
    return 0;
}

void clsFrameStatusBar::SetCommandRouter(platform::CommandRouter* router) {
    if (m_router != nullptr) {
        // Drops the former router's signal; setting the same router twice therefore doesn't run
        // the update twice.
        disconnect(m_router, nullptr, this, nullptr);
    }
    m_router = router;
    if (router != nullptr) {
        connect(router, &platform::CommandRouter::Updated, this, &clsFrameStatusBar::OnUpdateCmdUI);
    }
}

void clsFrameStatusBar::OnUpdateCmdUI() {
    if (m_router == nullptr) {
        return;
    }
    for (int i = 0; i < GetPaneCount(); ++i) {
        QLabel* label = PaneLabel(i);
        if (label == nullptr) {
            continue;
        }
        // A disabled pane shows no text; an enabled one the text its update gives.
        const platform::CommandUpdate update = m_router->Query(GetPaneId(i));
        label->setEnabled(update.enabled);
        if (update.text) {
            label->setText(*update.text);
        }
        // Comes after the text step so that a disabled pane ends up empty even if its update
        // carries a text. An enabled pane whose update has no text keeps the one it shows.
        if (!update.enabled) {
            label->setText(QString());
        }
    }
}
