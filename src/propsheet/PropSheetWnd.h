#pragma once
// The Property Sheet window: the object list at the top (the page's objects and the frame;
// choosing one selects it on the page), the tab strip, and the list of the shown object's
// properties whose values are edited in place. Docked in the main frame's bar it is shared by
// every layout view and a request to hide only empties it; floating, it belongs to one view
// and its pin keeps it open while that view's selection changes.

#include "layout/PropertySheetWindow.h"
#include "propsheet/PropHostDlg.h"

class QComboBox;
class QPushButton;
class clsPropItemDelegate;
class clsPropListBox;
class clsTabStrip;
class clsToggleButton;

class clsPropSheetWnd : public clsPropHostDlg, public PropertySheetWindow {
    Q_OBJECT

public:
    // The tabs of the program's sheets: two, labelled "Normal" and "Events".
    static constexpr int kStandardTabCount = 2;
    static constexpr unsigned kStandardFirstTabId = 27027;
    enum : unsigned { kRotatedImageMessage = 364 };
    static constexpr int kTemplateId = 27934;
    // Control ids of the window's controls.
    enum Control : int {
        kObjectCombo = 27648,
        kBrowseButton = 27652,
        kListBox = 27654,
        kTabStrip = 27656,
        kPinButton = 27682,
    };

    // Tabs labelled by the strings from the first tab id on.
    clsPropSheetWnd(int tabCount, unsigned firstTabId, QWidget* parent);
    ~clsPropSheetWnd() override;

    // PropertySheetWindow.
    QWidget* Window() override { return this; }
    clsLumenView* GetOwnerView() const override { return Owner(); }
    void SetOwnerView(clsLumenView* view) override;
    void SetObjectProperties(std::unique_ptr<clsPropList> list, clsLumenObj* object,
                             const QString& caption) override;
    void SetFrameProperties(std::unique_ptr<clsPropList> list, clsLumenViewObj* root,
                            const QString& caption) override;
    void SetMultiSelectionProperties(clsPropListArray lists, std::vector<int> flags,
                                     const clsObjArray& selection, const QString& caption) override;
    void ReleaseValues() override;
    void RefillList() override { FillList(); }
    void FillObjectCombo(const clsOwnedObjArray& objects, clsLumenViewObj* root,
                         int index) override;
    void RefreshValues() override;
    bool IsEmpty() const override;
    bool IsUpdateSuspended() const override;
    void SuspendUpdates(bool suspend) override;
    void ShowSheet() override;
    void HideSheet() override;
    bool IsHiddenInBar() const override { return m_hidden; }
    // Runs the Image Dialog on the image; true on OK.
    bool EditBitmapValue(std::unique_ptr<clsExtDib>& image, bool* changed, clsLumenView* view,
                         bool editAtOnce) override;

    // The browse action of the row: the colour, font or image dialog, whose choice is
    // stored and applied. A rotated image object's image is not edited.
    void OnBrowseValue(int row);

    clsPropListBox* ListBox() const { return m_list; }
    QComboBox* ObjectCombo() const { return m_objectCombo; }
    clsTabStrip* TabStrip() const { return m_tabStrip; }
    // The tab whose rows every sheet shows.
    static int CurrentTab();

protected:
    bool OnInitDialog() override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Escape does not close the sheet.
    void reject() override {}

private:
    // Rebuilds the rows of the current tab (tab 0 when the current one has none) and
    // selects the first.
    void FillList();
    bool IsDocked() const { return !isWindow(); }
    // Adds an entry to the object list at its place by name; returns its position.
    int AddObjectEntry(const QString& name, int data);
    void OnObjectChosen(int entry);
    void OnNameChanged(const QString& name);

    QComboBox* m_objectCombo;
    QPushButton* m_browseButton;
    clsTabStrip* m_tabStrip;
    clsPropListBox* m_list;
    clsPropItemDelegate* m_delegate;
    clsToggleButton* m_pin;
    QString m_caption;
    // The root's entry in the object list when the frame has no name.
    QString m_defaultCaption;
    bool m_unowned = true;
    bool m_hidden = false;
    bool m_updatingCombo = false;
};

// Installs the factory through which layout views make their Property Sheet windows: two
// tabs labelled "Normal" and "Events".
void InstallPropertySheetFactory();
