// Scenes of the small dialogs of the frame commands: New Image with the size last confirmed.

#include "Scene.h"
#include "app/NewImageDlg.h"

QUILLARET_SCENE("new-image") {
    return std::make_unique<clsNewImageDlg>(320, 240);
}
