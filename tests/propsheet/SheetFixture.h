#pragma once
// A frame of an animation shown in a frame view, with the real Property Sheet: docked in the
// "Property Sheet" bar of a main window whose Properties command (Alt+Enter) reaches the view,
// or, without the bar, floating. Clicks on the page select without dragging.

#include "support/FrameDoubles.h"

#include "objects/properties/PropListModel.h"
#include "platform/CommandRouter.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class clsPropSheetBar;
class clsPropSheetWnd;
class clsPropListBox;

struct SheetFixture {
    enum Arrangement { kDocked, kFloating };

    explicit SheetFixture(Arrangement arrangement = kDocked);
    ~SheetFixture();

    // An object of the class on the frame at the rectangle, behind the others, filled grey
    // (a click inside hits it); the frame owns it.
    template <typename T> T* Add(const platform::Rect& rect, const QString& name) {
        auto object = std::make_unique<T>();
        object->InitNew(view, &rect, false);
        object->m_name = name;
        object->m_fillColor = platform::RGB(200, 200, 200);
        T* added = object.get();
        Objects().Add(std::move(object));
        return added;
    }
    clsOwnedObjArray& Objects() { return animation.frame.GetObjects(); }

    // A click on the page point, with the keys held.
    void ClickPage(platform::Point page, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void ClickObject(const clsLumenObj& object, Qt::KeyboardModifiers keys = Qt::NoModifier);
    // The Properties command through its shortcut, Alt+Enter.
    void PressAltEnter();
    platform::CommandUpdate PropertiesState() const;

    clsPropSheetWnd* Sheet() const;
    clsPropListBox* List() const;
    const clsPropListModel& Model() const;
    // The names of the rows, in order.
    QStringList RowNames() const;
    // The row of the property name; -1 when it is not shown.
    int RowOf(const QString& name) const;
    // The value column's text of the named row.
    QString ValueOf(const QString& name) const;
    // A click on the value cell of the named row.
    void ClickValue(const QString& name);
    // Clicks the row's value, types the text over it and presses the key.
    void TypeValue(const QString& name, const QString& text, Qt::Key key = Qt::Key_Return);
    // The in-place control of the row being edited; null when none is.
    QWidget* Editor() const;
    // The entries of the object list.
    QStringList ComboEntries() const;

    TestEnvironment env;
    FakeAnimation animation;
    QMainWindow window;
    platform::CommandRouter router;
    clsPropSheetBar* bar = nullptr;
    TestFrameView* view = nullptr; // the window's central widget; its mouse loops are clicks
};
