// Scenes of the application's dialogs: Animation Properties before a new animation, the
// three pages of Options, the About box and Grid Settings.

#include "Scene.h"
#include "app/AboutDlg.h"
#include "app/AnimProperties.h"
#include "app/OptionSheetDlg.h"
#include "common/OrvexOptions.h"
#include "layout/GridSettingsDlg.h"

namespace {

// The options the dialogs show: as shipped, with a few folders of a user who has worked.
OrvexOptions& SceneOptions() {
    static OrvexOptions options = [] {
        OrvexOptions o;
        o.RepeatType = 1;
        o.RepeatTimes = 3;
        o.TransColor = platform::RGB(255, 0, 255);
        o.OptionsDefaultDirType = 1;
        o.OptionsBookFileDir = QStringLiteral("/home/user/Animations/");
        o.OptionsPictureFileDir = QStringLiteral("/home/user/Pictures/");
        o.OptionsLibraryFileDir = QStringLiteral("/home/user/Libraries/");
        o.BookDirHistory = {o.OptionsBookFileDir, QStringLiteral("/home/user/Work/")};
        return o;
    }();
    return options;
}

std::unique_ptr<QWidget> OptionsPage(int page) {
    auto dialog = std::make_unique<clsOptionSheetDlg>(SceneOptions());
    dialog->Sheet()->setCurrentIndex(page);
    return dialog;
}

} // namespace

QUILLARET_SCENE("animation-properties") {
    auto dialog = std::make_unique<clsAnimProperties>(SceneOptions());
    dialog->SetNewFileMode(true);
    return dialog;
}

QUILLARET_SCENE("options-general") {
    return OptionsPage(0);
}

QUILLARET_SCENE("options-object-defaults") {
    return OptionsPage(1);
}

QUILLARET_SCENE("options-folders") {
    return OptionsPage(2);
}

QUILLARET_SCENE("about") {
    return std::make_unique<clsAboutDlg>();
}

QUILLARET_SCENE("grid-settings") {
    static uint32_t gridSize = 0;
    return std::make_unique<clsGridSettingsDlg>(&gridSize);
}
