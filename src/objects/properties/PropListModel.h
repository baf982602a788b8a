#pragma once
// The rows of the Property Sheet as a table model: one row per property value of the
// current tab, sorted by name without regard to case, the name in column 0 and the value
// text in column 1. The model holds what the sheet shows (one object, a frame's root object,
// or several objects with one property list each, row i of every list being the same
// property) and is the one way an edited value reaches the objects: setData stores the value
// into the row's property, copies it into the same row of the other selected objects, then
// writes the values into the objects and tells them.

#include "objects/properties/PropList.h"
#include "platform/LogFont.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class clsLumenObj;
class clsLumenViewObj;

class clsPropListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kNameColumn = 0, kValueColumn = 1 };
    enum Role {
        // The row's property value (of the first object's list), a clsPropObj*.
        kPropertyRole = Qt::UserRole + 1,
        // The row's values differ among the selected objects and it is not being written
        // into all of them: its value is not shown.
        kDiffersRole,
    };

    explicit clsPropListModel(QObject* parent = nullptr);
    ~clsPropListModel() override;

    // What is shown; each replaces (and deletes) what was shown before and empties the
    // rows until FillList.
    void SetObjectProperties(std::unique_ptr<clsPropList> list, clsLumenObj* object);
    void SetFrameProperties(std::unique_ptr<clsPropList> list, clsLumenViewObj* root);
    void SetMultiSelectionProperties(clsPropListArray lists, std::vector<int> flags,
                                     std::vector<clsLumenObj*> selection);
    // Deletes the values shown and empties the rows.
    void ClearProperties();
    bool HasList() const { return m_shown != nullptr; }
    bool IsMultiSelection() const;
    // The object, else the frame root, else the first selected object (for 1 to 9999).
    clsLumenObj* GetTarget() const;

    // One row per property of the tab; returns the number of tabs the properties use (the
    // highest tab + 1; 0 without properties).
    int FillList(int tab);
    clsPropObj* PropertyAt(int row) const;
    // The row's values differ among the selected objects and are not written into all.
    bool Differs(int row) const;
    // The row's value is written into every selected object when changes are applied.
    void WriteToAll(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores the value into the row's property and applies the changes. The value is a
    // text for kinds 0 to 3 (it must parse and pass the range check), the chosen item's
    // value for a choice, a COLORREF for a colour, a platform::LogFont for a font and a
    // const clsExtDib* for an image (the value takes a copy). A
    // refused value changes nothing (no undo step either): false, with LastError(). A write
    // that runs out of memory half-way leaves the objects as the edit scope puts them back,
    // says so, and gives false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QString LastError() const { return m_error; }

    // Re-reads every shown value from its field; rows whose value changed are repainted.
    void RefreshAll();

    // What every write of values into the objects runs inside: the owner makes it one undo
    // step, which puts the objects back when the write throws. Without one the write runs
    // bare.
    using EditScope = std::function<void(const std::function<void()>& write)>;
    void SetEditScope(EditScope scope) { m_editScope = std::move(scope); }

signals:
    // "(Name)" or "(Frame Name)" now holds another text.
    void NameChanged(const QString& name);

private:
    // Everything shown at once: one list per object (one list for a single object or the
    // frame), the row flags of a multiple selection and the targets.
    struct Shown {
        clsPropListArray lists;
        std::vector<int> flags;
        clsLumenObj* object = nullptr;
        clsLumenViewObj* root = nullptr;
        std::vector<clsLumenObj*> selection;
    };

    void Install(std::unique_ptr<Shown> shown);
    // Puts the value into the current value of the property at the list index (and its
    // copies in the other lists); false when it is refused.
    bool Store(int index, const QVariant& value);
    // Writes the values into the objects and tells them, inside the edit scope; index is the
    // edited property. False when memory ran out.
    bool ApplyChanges(int index);
    // Writes the shown values into the objects and tells them that the property id changed.
    void WriteValues(const Shown& shown, unsigned id);
    // The table row showing the list index; -1 when it is not shown.
    int RowOf(int index) const;

    std::unique_ptr<Shown> m_shown;
    // Lists replaced while changes are being applied live until the applying ends.
    std::vector<std::unique_ptr<Shown>> m_retired;
    bool m_applying = false;
    // Per row, the index in the first list.
    std::vector<int> m_rows;
    QString m_error;
    EditScope m_editScope;
};

Q_DECLARE_METATYPE(platform::LogFont)
Q_DECLARE_METATYPE(clsPropObj*)
