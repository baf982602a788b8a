#pragma once
// The toolbox of a layout frame: a palette bar with one button per object tool, an optional
// "Object Combo" on its first separator, its dock side and column count remembered in the
// settings section "Bar", and a quick path for the Image tool: releasing the mouse on the
// Image button inserts an image at once.

#include "controls/PaletteBar.h"
#include "platform/CommandIds.h"

#include <QFont>
#include <QPoint>
#include <optional>

class QComboBox;

class clsObjectBar : public clsPaletteBar {
    Q_OBJECT

public:
    enum : unsigned {
        kObjectComboId = 28544,
        kImageTool = cmd::kToolImage,
        kComboWidth = 54,
        kDragPrompt = 27714, // "Drag the mouse in the main window to add an object."
        kComboFont = 26644,
        kTitle = 27379, // "Toolbox"
    };
    // The dock side as the settings store it.
    enum DockSide : int {
        kFloating = 0,
        kLeft = 0x1000,
        kTop = 0x2000,
        kRight = 0x4000,
        kBottom = 0x8000
    };

    // Reads the dock side into the framework's globals and the columns, which are written
    // back at once.
    explicit clsObjectBar(unsigned toggleCommandId, QWidget* parent = nullptr);
    // Writes the dock side and the columns, and the floating place into the globals.
    ~clsObjectBar() override;

    QComboBox* GetObjectCombo() const { return m_combo; }
    // The first button is a separator.
    bool HasComboPlace() const;
    // Without a combo place, true and nothing else; otherwise the combo, hidden, with its font.
    bool CreateObjectCombo();
    // The first separator becomes the combo's place, wide enough for the names listed.
    void PlaceObjectCombo();
    // Empties the combo and lists the tools by name, sorted, each with its id; its place
    // widens to show the longest name whole.
    void FillObjectCombo(const std::vector<unsigned>& tools);

    unsigned ToggleCommandId() const { return m_toggleId; }
    int PressedTool() const { return m_pressedTool; }
    // Where the bar is: the dock side, or floating (also while it is in no main window).
    DockSide CurrentDockSide() const;

protected:
    void OnStripMousePress(QMouseEvent* event) override;
    void OnStripMouseRelease(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The dock side or floating; nothing while the bar stands in no main window.
    std::optional<DockSide> PlaceNow() const;
    void NotePlace();

    unsigned m_toggleId;
    int m_pressedTool = -1;
    QComboBox* m_combo = nullptr;
    DockSide m_dockSide = kFloating;
    QPoint m_floatingAt;
};
