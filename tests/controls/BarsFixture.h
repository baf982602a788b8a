#pragma once
// Shared helpers of the bar tests: a command target that answers fixed states and records
// what ran, a router on it, and helpers that drive a bar's button strip with the mouse.

#include "controls/ToolBar.h"
#include "platform/CommandRouter.h"

#include <QMouseEvent>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

namespace barstest {

class FakeTarget : public platform::CommandTarget {
public:
    void Answer(unsigned id, bool enabled, int check = platform::CommandUpdate::kUnchecked) {
        m_states[id] = {enabled, check};
    }
    bool OnCommand(unsigned id) override {
        if (!m_states.contains(id)) {
            return false;
        }
        ran.push_back(id);
        return true;
    }
    bool OnUpdateCommand(platform::CommandUpdate& update) override {
        const auto it = m_states.find(update.id);
        if (it == m_states.end()) {
            return false;
        }
        update.enabled = it->second.first;
        update.check = it->second.second;
        return true;
    }

    std::vector<unsigned> ran;

private:
    std::map<unsigned, std::pair<bool, int>> m_states;
};

// A router whose chain is the one fake target.
struct RoutedTarget {
    RoutedTarget() {
        router.SetChain([this] { return std::vector<platform::CommandTarget*>{&target}; });
    }
    FakeTarget target;
    platform::CommandRouter router;
};

inline QPoint CentreOf(const clsToolBar& bar, int index) {
    return bar.GetItemRect(index).center();
}

inline void MoveTo(clsToolBar& bar, QPoint point) {
    QTest::mouseMove(bar.Strip(), point);
}

inline void Click(clsToolBar& bar, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(bar.Strip(), Qt::LeftButton, modifiers, CentreOf(bar, index));
}

// The button strip as painted now.
inline QImage Painted(const clsToolBar& bar) {
    return bar.Strip()->grab().toImage();
}

} // namespace barstest
