#pragma once
// The strip of tabs across the top of the Property Sheet's list.

#include <QStringList>
#include <QWidget>

class clsTabStrip : public QWidget {
public:
    explicit clsTabStrip(QWidget* parent = nullptr);

    // Shows the number of tabs to show after a reset, with tab 0 selected.
    void Reset(bool redraw);
    // Selects the tab under x: n * x / width, kept within the tabs; -1 without tabs. A
    // strip without width keeps its selection. Returns the selected tab.
    int SelectAt(int x);

    int GetSelected() const { return m_selected; }
    int GetTabCount() const { return m_tabCount; }

    QStringList m_labels;
    int m_tabsAfterReset = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tabCount = 0;
    int m_selected = 0;
};
