#pragma once
// The customise dialog of a toolbar: the buttons the bar can have and those it has, with Add,
// Remove, Move Up, Move Down and Reset (Ctrl+Reset brings back the buttons the bar was first
// given). Every change goes to the bar at once.

#include <QDialog>

class QListWidget;
class QPushButton;
class clsCustToolBar;

class clsCustomizeToolBarDlg : public QDialog {
    Q_OBJECT

public:
    // Texts of the dialog in the string table.
    enum Text : unsigned {
        kTitle = 40100,
        kAvailable = 40101,
        kCurrent = 40102,
        kAdd = 40103,
        kRemove = 40104,
        kMoveUp = 40105,
        kMoveDown = 40106,
        kReset = 40107,
        kClose = 40108,
        kSeparator = 40109,
    };

    // Starts the bar's customisation; it ends when the dialog is destroyed.
    explicit clsCustomizeToolBarDlg(clsCustToolBar* bar, QWidget* parent = nullptr);
    ~clsCustomizeToolBarDlg() override;

    QListWidget* AvailableList() const { return m_available; }
    QListWidget* CurrentList() const { return m_current; }

    // The selected available entry goes before the selected button of the bar.
    void Add();
    void Remove();
    void Move(int step);
    void Reset(bool withCtrl);

private:
    void Refill(int currentRow);
    void UpdateButtons();

    clsCustToolBar* m_bar;
    QListWidget* m_available;
    QListWidget* m_current;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
};
