/*
 * Shows the properties of the selected objects or the frame and lets the user edit them. A view
 * hands property lists to the setters, which pass them to the model; FillList then turns them into
 * the rows of the current tab, and the browse dialogs write back through that same model. The
 * object list works the other way: a choice is posted to the owner view, which selects and
 * refills. Whether the window is docked or floating has to be settled before OnInitDialog, since
 * that picks the layout there and later decides what hiding does.
 */
#include "propsheet/PropSheetWnd.h"

#include "controls/ControlId.h"
#include "controls/DialogLayout.h"
#include "controls/ImageDlg.h"
#include "controls/ToggleButton.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/BitmapObj.h"
#include "objects/LumenColorDlg.h"
#include "objects/LumenFontDlg.h"
#include "objects/LumenViewObj.h"
#include "objects/OwnedObjArray.h"
#include "objects/properties/PropBitmap.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropFont.h"
#include "objects/properties/TabStrip.h"
#include "objects/properties/WindowHelpers.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"
#include "propsheet/PropItemDelegate.h"
#include "propsheet/PropListBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr unsigned kCaptionText = 40300; // "Property Sheet"

// The size the controls are first laid out in; they follow the window's growth from here.
constexpr int kBaseWidth = 150;
constexpr int kBaseHeight = 120;
// The size a floating window opens with.
constexpr QSize kFloatingSize{260, 300};
constexpr int kPinSize = 20;
constexpr int kRowHeight = 22;

// One value for the whole program, not one per window: a tab chosen in one sheet is used by
// another sheet at its next FillList.
int g_currentTab = 0;

QPixmap PinPicture(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))).pixmap(18, 18);
}

} // namespace

clsPropSheetWnd::clsPropSheetWnd(int tabCount, unsigned firstTabId, QWidget* parent)
    : clsPropHostDlg(kTemplateId, parent) {
    setWindowTitle(platform::StringTable::Text(kCaptionText));
    // The tool flag makes each sheet start as a window of its own. It counts as docked only once
    // its host has made it a child widget, because IsDocked asks isWindow each time.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(kBaseWidth, kBaseHeight);

    const int right = kBaseWidth - 2;
    m_pin = new clsToggleButton(this);
    SetControlId(m_pin, kPinButton);
    m_pin->SetPictures(PinPicture("pin"), PinPicture("pinned"));
    m_pin->setGeometry(2, 3, kPinSize, kPinSize);

    m_browseButton = new QPushButton(QStringLiteral("&..."), this);
    SetControlId(m_browseButton, kBrowseButton);
    m_browseButton->setEnabled(false);
    // With the base width of 150, right is 148: the button covers x 126 to 147, and the object
    // list, 100 wide from x 24, ends at 123, which leaves a gap of 2 pixels.
    m_browseButton->setGeometry(right - kRowHeight, 2, kRowHeight, kRowHeight);

    m_objectCombo = new QComboBox(this);
    SetControlId(m_objectCombo, kObjectCombo);
    // Stays disabled until FillObjectCombo has real entries to offer. OnNameChanged reads the
    // disabled state as "no entry here stands for a single object".
    m_objectCombo->setEnabled(false);
    const int comboLeft = 4 + kPinSize;
    m_objectCombo->setGeometry(comboLeft, 2, right - kRowHeight - 2 - comboLeft, kRowHeight);
    connect(m_objectCombo, &QComboBox::activated, this, &clsPropSheetWnd::OnObjectChosen);

    m_tabStrip = new clsTabStrip(this);
    SetControlId(m_tabStrip, kTabStrip);
    for (int i = 0; i < tabCount; ++i) {
        // The labels are consecutive strings: the standard sheet with first id 27027 and two tabs
        // reads 27027 and 27028. Their number also caps the tabs FillList can show.
        m_tabStrip->m_labels << platform::StringTable::Text(firstTabId + static_cast<unsigned>(i));
    }
    m_tabStrip->setGeometry(2, 4 + kRowHeight, kBaseWidth - 4, kRowHeight - 2);
    m_tabStrip->setVisible(tabCount >= 1);

    m_list = new clsPropListBox(this, this);
    SetControlId(m_list, kListBox);
    m_delegate = new clsPropItemDelegate(m_list);
    // Qt views do not take ownership of the delegate set here.
    m_list->setItemDelegate(m_delegate);
    m_list->SetPropertyModel(&Model());
    const int listTop = 4 + 2 * kRowHeight;
    // The list starts at 4 + 2 * 22 = 48, just below the tab strip that ends at 46, and is 70
    // high, which leaves 2 pixels at the bottom.
    m_list->setGeometry(2, listTop, kBaseWidth - 4, kBaseHeight - listTop - 2);

    connect(&Model(), &clsPropListModel::NameChanged, this, &clsPropSheetWnd::OnNameChanged);
}

clsPropSheetWnd::~clsPropSheetWnd() {
    // A floating window keeps its place for the next one.
    if (isWindow() && isVisible()) {
        clsFrameworkGlobals::Get().m_ptPropSheet = platform::Point(x(), y());
    }
    clsLumenView::ForgetPropertySheet(this);
}

int clsPropSheetWnd::CurrentTab() {
    return g_currentTab;
}

bool clsPropSheetWnd::OnInitDialog() {
    if (IsDocked()) {
        // The pin belongs to a floating window; the object list takes its place.
        m_pin->hide();
        const QRect combo = m_objectCombo->geometry();
        // Moves the left edge to 2 and keeps the right one: from x 24 and width 100, right() is
        // 123, so the new width of 122 again ends at 123. The browse button needs no move.
        m_objectCombo->setGeometry(2, combo.top(), combo.right() - 1, combo.height());
    }
    clsPropHostDlg::OnInitDialog();
    AddAnchor(kPinButton, HorzFixed, VertFixed);
    AddAnchor(kObjectCombo, HorzStretch, VertFixed);
    AddAnchor(kBrowseButton, HorzMove, VertFixed);
    AddAnchor(kTabStrip, HorzStretch, VertFixed);
    AddAnchor(kListBox, HorzStretch, VertStretch);
    QFont bold = m_objectCombo->font();
    bold.setBold(true);
    m_objectCombo->setFont(bold);
    if (!IsDocked()) {
        resize(kFloatingSize);
        // A floating window opens where the last one was closed, else over its view.
        const QWidget* owner = parentWidget();
        // A negative x stands for "no place recorded yet".
        if (owner && clsFrameworkGlobals::Get().m_ptPropSheet.x < 0) {
            const QPoint centre = owner->mapToGlobal(owner->rect().center());
            move(centre - QPoint(width() / 2, height() / 2));
        }
    }
    FillList();
    m_list->setFocus();
    return true;
}

void clsPropSheetWnd::SetOwnerView(clsLumenView* view) {
    SetOwner(view);
    // The first real view ends the unowned state for good; passing null later does not bring it
    // back. From then on FillList leaves the object list to FillObjectCombo.
    if (view) {
        m_unowned = false;
    }
}

// The caption is kept only for FillList, which shows it as the sole entry of the object list while
// no view owns the sheet. Callers follow the setters with RefillList to have this window rebuild
// its rows and tabs.
void clsPropSheetWnd::SetObjectProperties(std::unique_ptr<clsPropList> list, clsLumenObj* object,
                                          const QString& caption) {
    m_caption = caption;
    Model().SetObjectProperties(std::move(list), object);
}

void clsPropSheetWnd::SetFrameProperties(std::unique_ptr<clsPropList> list, clsLumenViewObj* root,
                                         const QString& caption) {
    m_caption = caption;
    Model().SetFrameProperties(std::move(list), root);
}

void clsPropSheetWnd::SetMultiSelectionProperties(clsPropListArray lists, std::vector<int> flags,
                                                  const clsObjArray& selection,
                                                  const QString& caption) {
    m_caption = caption;
    Model().SetMultiSelectionProperties(
        std::move(lists), std::move(flags),
        std::vector<clsLumenObj*>(selection.begin(), selection.end()));
}

void clsPropSheetWnd::ReleaseValues() {
    Model().ClearProperties();
}

void clsPropSheetWnd::RefreshValues() {
    Model().RefreshAll();
}

bool clsPropSheetWnd::IsEmpty() const {
    return !Model().GetTarget() && !Model().HasList();
}

bool clsPropSheetWnd::IsUpdateSuspended() const {
    // The pin's checked state is the only record of the suspension, so a click on the pin and
    // SuspendUpdates cannot disagree.
    return m_pin->IsChecked();
}

void clsPropSheetWnd::SuspendUpdates(bool suspend) {
    m_pin->setChecked(suspend);
    m_list->viewport()->update();
}

// Without a list the model is still asked to fill, but the object list, the tabs and the selected
// row are left as they are. Otherwise painting of the list is held back until rows, tabs and
// selection agree.
void clsPropSheetWnd::FillList() {
    if (!Model().HasList()) {
        Model().FillList(g_currentTab);
        return;
    }
    m_list->setUpdatesEnabled(false);
    if (m_unowned) {
        const QScopedValueRollback guard(m_updatingCombo, true);
        m_objectCombo->clear();
        m_objectCombo->addItem(m_caption, -1);
        m_objectCombo->setCurrentIndex(0);
    }
    // Runs twice at most. If tab 1 is current and the new object has no rows there, the first pass
    // sets tab 0 and the second fills it; tab 0 ends the loop even when it is empty too.
    for (;;) {
        const int tabs =
            std::min(Model().FillList(g_currentTab), static_cast<int>(m_tabStrip->m_labels.size()));
        if (tabs != m_tabStrip->GetTabCount()) {
            // The new count has to be in place before the strip is reset, and the reset is skipped
            // when the count stays the same.
            m_tabStrip->m_tabsAfterReset = tabs;
            m_tabStrip->Reset(true);
        }
        if (Model().rowCount() > 0 || g_currentTab == 0) {
            break;
        }
        g_currentTab = 0;
    }
    if (Model().rowCount() > 0) {
        m_list->setCurrentIndex(Model().index(0, clsPropListModel::kNameColumn));
    }
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
}

// Equal names go after those already there, as the comparison ignores case and passes over ties:
// adding "box" to "Box", "circle" gives position 1. Positions therefore say nothing about an
// object's index, which travels as the entry's data, with -1 for the frame.
int clsPropSheetWnd::AddObjectEntry(const QString& name, int data) {
    int at = 0;
    while (at < m_objectCombo->count() &&
           QString::compare(m_objectCombo->itemText(at), name, Qt::CaseInsensitive) <= 0) {
        ++at;
    }
    m_objectCombo->insertItem(at, name, data);
    return at;
}

// The index is an object's place in the array, a negative number for the frame, or
// kMultiSelection, which is also the id of the text shown and must be tested first. A multiple
// selection gets one disabled entry, so nothing can be chosen from it.
void clsPropSheetWnd::FillObjectCombo(const clsOwnedObjArray& objects, clsLumenViewObj* root,
                                      int index) {
    const QScopedValueRollback guard(m_updatingCombo, true);
    m_objectCombo->clear();
    if (index == kMultiSelection) {
        m_objectCombo->addItem(platform::StringTable::Text(kMultiSelection), -1);
        m_objectCombo->setCurrentIndex(0);
        m_objectCombo->setEnabled(false);
        return;
    }
    for (int i = 0; i < objects.GetSize(); ++i) {
        AddObjectEntry(objects[i]->GetName(), i);
    }
    m_defaultCaption = root ? root->GetTypeName() : QString();
    if (root) {
        AddObjectEntry(root->GetName().isEmpty() ? m_defaultCaption : root->GetName(), -1);
    }
    // Looked up by data because the entries are sorted: with objects "Line", "box" and a frame
    // "Page", index 0 is found at position 1. If no entry matches, findData gives -1 and the list
    // shows no choice.
    m_objectCombo->setCurrentIndex(m_objectCombo->findData(index < 0 ? -1 : index));
    m_objectCombo->setEnabled(true);
}

void clsPropSheetWnd::OnObjectChosen(int entry) {
    if (m_updatingCombo || entry < 0) {
        return;
    }
    // Read now, since the entries may have been replaced by the time the posted call runs. The
    // view is held weakly for the same reason: it may be gone by then.
    const int index = m_objectCombo->itemData(entry).toInt();
    // Posted: the view changes the selection (and refills this sheet) once the combo is done.
    QMetaObject::invokeMethod(
        this,
        [owner = QPointer<clsLumenView>(Owner()), index] {
            if (owner) {
                owner->OnSelectFromPropertySheet(index);
            }
        },
        Qt::QueuedConnection);
}

// Takes the renamed entry out and inserts it again so that the list stays sorted: "Box" renamed
// "Text" among "Line" and "Star" moves from position 0 to 2. Its data is read before the removal
// and goes with it. A frame whose name is cleared falls back to its type name.
void clsPropSheetWnd::OnNameChanged(const QString& name) {
    const int entry = m_objectCombo->currentIndex();
    if (entry < 0 || !m_objectCombo->isEnabled()) {
        return;
    }
    const int data = m_objectCombo->itemData(entry).toInt();
    const QScopedValueRollback guard(m_updatingCombo, true);
    m_objectCombo->removeItem(entry);
    const QString text = name.isEmpty() && data < 0 ? m_defaultCaption : name;
    m_objectCombo->setCurrentIndex(AddObjectEntry(text, data));
}

void clsPropSheetWnd::OnBrowseValue(int row) {
    clsPropObj* property = Model().PropertyAt(row);
    if (!property) {
        return;
    }
    // The dialogs run their own event loop, in which the rows can change. A persistent index
    // follows its row or turns invalid, while the property pointer must not be used after a dialog
    // returns.
    const QPersistentModelIndex cell = Model().index(row, clsPropListModel::kValueColumn);
    switch (property->GetKind()) {
    case clsPropObj::kColor:
    case clsPropObj::kLabelledColor: {
        const platform::COLORREF before = static_cast<clsPropColor*>(property)->GetCurrent();
        platform::COLORREF color = before;
        if (RunColorDialog(&color) && color != before) {
            Model().setData(cell, color);
        }
        break;
    }
    case clsPropObj::kFont: {
        platform::LogFont font = static_cast<clsPropFont*>(property)->GetCurrent().LogFont();
        // Apply takes the font the dialog shows now.
        const auto apply = [this, cell](const platform::LogFont& shown) {
            Model().setData(cell, QVariant::fromValue(shown));
        };
        if (RunFontDialog(&font, apply)) {
            // The property is fetched again because Apply may have changed the rows. If Apply has
            // already stored this very font, OK does not store it a second time.
            const auto* now = dynamic_cast<const clsPropFont*>(Model().PropertyAt(cell.row()));
            if (cell.isValid() && now && !(now->GetCurrent().LogFont() == font)) {
                Model().setData(cell, QVariant::fromValue(font));
            }
        }
        break;
    }
    case clsPropObj::kImage: {
        clsLumenObj* target = Model().GetTarget();
        // A null target fails the cast, so the rotation is asked only of an existing bitmap
        // object.
        if (dynamic_cast<clsBitmapObj*>(target) && target->IsRotatedShape()) {
            platform::ShowMessage(platform::StringTable::Text(kRotatedImageMessage),
                                  platform::MB_OK | platform::MB_ICONWARNING);
            break;
        }
        const unsigned id = property->GetPropertyId();
        auto image = std::make_unique<clsExtDib>();
        // The dialog works on a copy, so cancelling leaves the property's own image untouched.
        image->CopyFrom(&static_cast<clsPropBitmap*>(property)->GetCurrent());
        bool changed = false;
        clsLumenView* view = target ? dynamic_cast<clsLumenView*>(target->GetView()) : Owner();
        // The dialog can replace or empty the image through the reference, hence the null test.
        // The choice is also dropped when the sheet has moved on to another target meanwhile.
        if (!EditBitmapValue(image, &changed, view, true) || !image ||
            Model().GetTarget() != target) {
            break;
        }
        // The rows may have been filled again while the dialog was open: the value is
        // found again by its id.
        for (int r = 0; r < Model().rowCount(); ++r) {
            if (Model().PropertyAt(r)->GetPropertyId() == id) {
                // The pointer is good only until this case ends and the image is destroyed, so the
                // model has to be done with it when setData returns.
                Model().setData(Model().index(r, clsPropListModel::kValueColumn),
                                QVariant::fromValue<const clsExtDib*>(image.get()));
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    m_list->viewport()->update();
}

// The result rests on the dialog's OK alone; the changed flag is left as the caller set it.
bool clsPropSheetWnd::EditBitmapValue(std::unique_ptr<clsExtDib>& image, bool* /*changed*/,
                                      clsLumenView* /*view*/, bool /*editAtOnce*/) {
    clsImageDlg dialog(image);
    return dialog.exec() == QDialog::Accepted;
}

void clsPropSheetWnd::ShowSheet() {
    m_hidden = false;
    show();
}

// A docked sheet stays on screen but is emptied, and m_hidden remembers the request for
// IsHiddenInBar. A floating one is really hidden and leaves m_hidden alone.
void clsPropSheetWnd::HideSheet() {
    if (!IsDocked()) {
        hide();
        return;
    }
    // Asked before the rows are rebuilt, which may itself move the focus. The view gets the focus
    // back because an emptied sheet that is still visible would otherwise keep it.
    const bool focusInside = IsFocusInside(this);
    ReleaseValues();
    FillList();
    {
        const QScopedValueRollback guard(m_updatingCombo, true);
        m_objectCombo->clear();
        m_objectCombo->setEnabled(false);
    }
    if (focusInside && Owner()) {
        Owner()->setFocus();
    }
    m_hidden = true;
}

void clsPropSheetWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_tabStrip->isVisible() &&
        m_tabStrip->geometry().contains(pos)) {
        // The click is in window coordinates and the strip wants its own: with the strip at x 2, a
        // click at 30 is passed as 28. A negative answer from the strip is taken as tab 0.
        g_currentTab = std::max(0, m_tabStrip->SelectAt(pos.x() - m_tabStrip->x()));
        FillList();
    }
    m_list->setFocus();
}

// Return, Enter and Escape stop here, so the base dialog's own handling of them does not run.
void clsPropSheetWnd::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_list->setFocus();
        return;
    case Qt::Key_Escape:
        return;
    default:
        clsPropHostDlg::keyPressEvent(event);
    }
}

void clsPropSheetWnd::closeEvent(QCloseEvent* event) {
    // The view that owns a floating window closes it (and records its place).
    event->ignore();
    if (clsLumenView* owner = Owner()) {
        QMetaObject::invokeMethod(
            owner,
            [owner = QPointer<clsLumenView>(owner)] {
                if (owner) {
                    owner->ClosePropertySheet();
                }
            },
            Qt::QueuedConnection);
    } else {
        hide();
    }
}

void clsPropSheetWnd::resizeEvent(QResizeEvent* event) {
    clsPropHostDlg::resizeEvent(event);
    // Returns the focus to the list only when no row is being edited, as this would otherwise take
    // it from the editor in the middle of an edit.
    if (IsFocusInside(this) && m_list->EditedRow() < 0) {
        m_list->setFocus();
    }
}

void clsPropSheetWnd::changeEvent(QEvent* event) {
    // Qt sends this event on losing activation as well; the second test lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_list->ClearEditEnded();
    }
    clsPropHostDlg::changeEvent(event);
}

// Has to run before a view first asks for a sheet. The factory keeps no hold on the windows it
// makes; each is handed over with the parent it was given.
void InstallPropertySheetFactory() {
    PropertySheetWindow::InstallFactory([](QWidget* parent) {
        return new clsPropSheetWnd(clsPropSheetWnd::kStandardTabCount,
                                   clsPropSheetWnd::kStandardFirstTabId, parent);
    });
}
