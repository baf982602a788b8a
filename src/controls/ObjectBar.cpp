#include "controls/ObjectBar.h"

#include "common/StatusText.h"
#include "controls/ControlId.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/FontDesc.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>

using platform::Settings;

namespace {
const QString kBarSection = QStringLiteral("Bar");
const QString kDockBarValue = QStringLiteral("DockBar");
const QString kColumnsValue = QStringLiteral("Columns");
const QString kFloatLeftValue = QStringLiteral("FloatLeft");
const QString kFloatTopValue = QStringLiteral("FloatTop");
} // namespace

clsObjectBar::clsObjectBar(unsigned toggleCommandId, QWidget* parent)
    : clsPaletteBar(parent), m_toggleId(toggleCommandId) {
    setWindowTitle(platform::StringTable::Text(kTitle));
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    globals.m_nToolboxDock =
        Settings::GetProfileInt(kBarSection, kDockBarValue, globals.m_nToolboxDock);
    globals.m_ptToolbox = platform::Point(
        Settings::GetProfileInt(kBarSection, kFloatLeftValue, globals.m_ptToolbox.x),
        Settings::GetProfileInt(kBarSection, kFloatTopValue, globals.m_ptToolbox.y));
    // Until the bar is placed, its place is the one stored.
    m_dockSide = static_cast<DockSide>(globals.m_nToolboxDock);
    SetColumns(Settings::GetProfileInt(kBarSection, kColumnsValue, Columns()));
    Settings::WriteProfileInt(kBarSection, kColumnsValue, Columns());
    connect(this, &QToolBar::topLevelChanged, this, [this] { NotePlace(); });
}

clsObjectBar::~clsObjectBar() {
    NotePlace();
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    if (m_dockSide == kFloating) {
        globals.m_ptToolbox = platform::Point(m_floatingAt.x(), m_floatingAt.y());
        Settings::WriteProfileInt(kBarSection, kFloatLeftValue, globals.m_ptToolbox.x);
        Settings::WriteProfileInt(kBarSection, kFloatTopValue, globals.m_ptToolbox.y);
    }
    globals.m_nToolboxDock = m_dockSide;
    Settings::WriteProfileInt(kBarSection, kDockBarValue, m_dockSide);
    Settings::WriteProfileInt(kBarSection, kColumnsValue, Columns());
}

std::optional<clsObjectBar::DockSide> clsObjectBar::PlaceNow() const {
    if (isFloating()) {
        return kFloating;
    }
    const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
    if (frame == nullptr) {
        return std::nullopt;
    }
    switch (frame->toolBarArea(const_cast<clsObjectBar*>(this))) {
    case Qt::LeftToolBarArea:
        return kLeft;
    case Qt::RightToolBarArea:
        return kRight;
    case Qt::TopToolBarArea:
        return kTop;
    case Qt::BottomToolBarArea:
        return kBottom;
    default:
        return std::nullopt;
    }
}

clsObjectBar::DockSide clsObjectBar::CurrentDockSide() const {
    return PlaceNow().value_or(kFloating);
}

void clsObjectBar::NotePlace() {
    // Read from the main window while the bar stands in it, shown or hidden; once the bar
    // has left it (its frame window or the main window being taken down) the place noted
    // last is kept.
    if (const std::optional<DockSide> place = PlaceNow()) {
        m_dockSide = *place;
        if (m_dockSide == kFloating) {
            m_floatingAt = frameGeometry().topLeft();
        }
    }
}

bool clsObjectBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        NotePlace();
        break;
    default:
        break;
    }
    return clsPaletteBar::event(event);
}

bool clsObjectBar::HasComboPlace() const {
    return GetButtonCount() > 0 && GetButton(0).IsSeparator();
}

bool clsObjectBar::CreateObjectCombo() {
    if (!HasComboPlace()) {
        return true;
    }
    m_combo = new QComboBox(Strip());
    SetControlId(m_combo, kObjectComboId);
    m_combo->setGeometry(0, 0, 75, m_combo->sizeHint().height());
    platform::LogFont font;
    if (clsFontDesc::FromText(&font, platform::StringTable::Text(kComboFont))) {
        // Hidden until the frame shows it, as its option says.
        m_combo->hide();
        m_combo->setFont(font.ToQFont());
    }
    return true;
}

void clsObjectBar::PlaceObjectCombo() {
    if (HasComboPlace()) {
        // At least its own width; wider when the names listed need it to show whole (the
        // combo stands one pixel in from each side of its place).
        const int needed =
            m_combo != nullptr && m_combo->count() > 0 ? m_combo->sizeHint().width() + 2 : 0;
        SetButtonInfo(0, kObjectComboId, ToolButton::kSeparator,
                      std::max<int>(kComboWidth, needed));
    }
}

void clsObjectBar::FillObjectCombo(const std::vector<unsigned>& tools) {
    if (m_combo == nullptr) {
        return;
    }
    std::vector<std::pair<QString, unsigned>> entries;
    for (unsigned id : tools) {
        if (id != 0) {
            entries.emplace_back(platform::StringTable::Prompt(id), id);
        }
    }
    std::sort(entries.begin(), entries.end());
    m_combo->clear();
    for (const auto& [name, id] : entries) {
        m_combo->addItem(name, id);
    }
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PlaceObjectCombo();
}

void clsObjectBar::OnStripMousePress(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetStatusBarPrompt(kDragPrompt);
        const int index = HitTest(event->position().toPoint());
        m_pressedTool =
            index >= 0 && !GetButton(index).IsSeparator() ? GetButton(index).idCommand : -1;
    }
    clsPaletteBar::OnStripMousePress(event);
}

void clsObjectBar::OnStripMouseRelease(QMouseEvent* event) {
    const bool placesImage =
        event->button() == Qt::LeftButton && m_pressedTool == static_cast<int>(kImageTool);
    if (event->button() == Qt::LeftButton) {
        m_pressedTool = -1;
    }
    // The click chooses the tool first: placing the picture then ends with the Select tool
    // when the options ask for it.
    clsPaletteBar::OnStripMouseRelease(event);
    if (placesImage) {
        // The picture is placed at once, without a drag in the view, once the click has
        // finished: the picture dialog opened inside the button's release would run while
        // the click is still being handled.
        QMetaObject::invokeMethod(
            this,
            [] {
                if (clsLumenView* view = GetActivePageView()) {
                    view->InsertObject(10, 10, kImageTool, false, true);
                }
            },
            Qt::QueuedConnection);
    }
}
