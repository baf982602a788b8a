// Scenes of the format bars and the pickers: the Layout and Formatting bars, drop-down and
// colour picker buttons in their states, the grid popup of a drop-down, the colour popup and
// the numeric edit.

#include "Scene.h"
#include "controls/ColorPicker.h"
#include "controls/CoolCombo.h"
#include "controls/FormatBar.h"
#include "controls/NumberEdit.h"
#include "controls/TrueColorImageList.h"
#include "platform/CommandRouter.h"

#include <QFormLayout>
#include <QMainWindow>
#include <QTextEdit>

namespace {

// Every command enabled.
class EnabledCommands : public platform::CommandTarget {
public:
    // Both handlers answer true for any command and do nothing else, so the update object goes
    // back as it came.
    bool OnCommand(unsigned) override { return true; }
    bool OnUpdateCommand(platform::CommandUpdate&) override { return true; }
};

class BarWindow : public QMainWindow {
public:
    BarWindow() {
        // The lambda captures this window and names commands as the only target in the chain.
        router.SetChain([this] { return std::vector<platform::CommandTarget*>{&commands}; });
        setCentralWidget(new QTextEdit);
    }
    void AddBar(unsigned id) {
        auto* bar = new clsFormatBar(this);
        bar->SetBarId(id);
        bar->Init();
        bar->SetCommandRouter(&router);
        addToolBar(Qt::TopToolBarArea, bar);
        // The break puts the next bar on a row of its own; without it the second bar would sit
        // beside the first.
        addToolBarBreak();
        bar->show();
    }
    EnabledCommands commands;
    platform::CommandRouter router;
};

} // namespace

QUILLARET_SCENE("format-bars") {
    auto window = std::make_unique<BarWindow>();
    window->AddBar(28561);
    window->AddBar(28560);
    // Runs after both AddBar calls, so that both bars already hold the router when the commands
    // are updated.
    window->router.UpdateAll();
    window->resize(900, 200);
    return window;
}

QUILLARET_SCENE("pickers") {
    auto window = std::make_unique<QWidget>();
    // Installed on the window, the layout makes the window the parent of each widget added as a
    // row, so the plain new calls below need no delete.
    auto* form = new QFormLayout(window.get());
    // Gets no SetColor call, so it shows the state a picker starts in, unlike the transparent one
    // below, which is given kColorNone explicitly.
    auto* fresh = new clsColorPicker;
    fresh->setFixedSize(40, 22);
    form->addRow(QStringLiteral("New colour picker"), fresh);
    auto* red = new clsColorPicker;
    red->setFixedSize(40, 22);
    red->SetColor(platform::RGB(220, 40, 30));
    form->addRow(QStringLiteral("Red"), red);
    auto* none = new clsColorPicker;
    none->setFixedSize(40, 22);
    none->SetColor(platform::kColorNone);
    form->addRow(QStringLiteral("Transparent"), none);
    auto* disabled = new clsColorPicker;
    disabled->setFixedSize(40, 22);
    disabled->SetColor(platform::RGB(30, 90, 200));
    disabled->setEnabled(false);
    form->addRow(QStringLiteral("Disabled"), disabled);
    auto* drop = new clsCoolCombo;
    drop->setFixedSize(40, 22);
    drop->LoadItemImages(27990, 18);
    drop->SetChosenImageOnFace(true);
    // The index counts from zero: 2 is the item 3 of the row's label.
    drop->SetCurSel(2);
    form->addRow(QStringLiteral("Drop-down, item 3 chosen"), drop);
    auto* untouched = new clsCoolCombo;
    untouched->setFixedSize(40, 22);
    untouched->SetFaceImage(27973, 16, 3);
    form->addRow(QStringLiteral("Drop-down, nothing chosen"), untouched);
    auto* number = new clsNumberEdit;
    number->SetRange(-10, 10, false, true);
    number->setText(QStringLiteral("-7"));
    form->addRow(QStringLiteral("Number (-10 to 10)"), number);
    window->resize(320, 260);
    return window;
}

QUILLARET_SCENE("grid-popup") {
    auto popup = std::make_unique<clsCoolComboPopup>(nullptr);
    // The unique_ptr owns the popup. If closing deleted it as well, it would be destroyed twice.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    clsCoolComboPopup::Setup setup;
    // Six items over three columns give two full rows of the grid.
    setup.itemCount = 6;
    setup.columns = 3;
    setup.tearOff = true;
    setup.textButton = QStringLiteral("Default");
    setup.extraButtons = {QStringLiteral("Settings...")};
    setup.selection = 4;
    auto images = std::make_shared<clsTrueColorImageList>();
    images->Create(27990, 18);
    // The setup shares ownership of the image list, so the list does not hang on the local pointer
    // alone.
    setup.images = images;
    popup->Create(setup);
    return popup;
}

QUILLARET_SCENE("colour-popup") {
    clsColorPicker picker;
    clsColorPickerPopup* popup =
        picker.OpenColorPopup(QPoint(0, 0), nullptr, 1, platform::RGB(0x99, 0xCC, 0xFF), false,
                              QString(), nullptr, false);
    // The raw pointer from OpenColorPopup passes to the unique_ptr below, which must be the only
    // one to delete it, so closing may not.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<QWidget>(popup);
}
