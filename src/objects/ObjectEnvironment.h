#pragma once
// The application state that layout objects read: the current page, the option values
// for new objects and frames, the framework's default object font and the active
// layout view. The application installs one; tests install a double.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

class LayoutPage;
class LayoutViewServices;

// Option values that the object model reads and, for the frame colour, writes.
struct ObjectOptions {
    platform::Point defaultInsertPoint; // where a new object's tracker starts
    int objSizeX = 100;
    int objSizeY = 100;
    bool objIsEnabled = true;
    bool objIsVisible = true;
    platform::COLORREF objBkgndColor = platform::RGB(255, 255, 255);
    platform::COLORREF objFrgndColor = platform::RGB(0, 0, 0);
    int objPenWidth = 1;
    int objBrushWidth = 15;
    platform::COLORREF objTextColor = platform::RGB(0, 0, 0);
    int objPenStyle = 0;
    int objRectStyle = 0;
    int dfltLineStyle = 0;
    platform::COLORREF transColor = platform::kColorNone;
    int dfltOpacity = 80;             // per cent, new image objects
    bool dfltKeepAspectRatio = true;  // new image objects keep their aspect ratio
    bool isDoubleClickingEdit = true; // a double click on an image object edits its picture
    platform::COLORREF pageBkColor = platform::RGB(255, 255, 255);
    int displayTimes = 25;
    // Delay of the GIF frame being imported; 0 when none is.
    int importDelay = 0;
    // The option font given to new objects.
    platform::LogFont objectFont;
};

class ObjectEnvironment {
public:
    virtual ~ObjectEnvironment() = default;

    virtual LayoutPage* GetCurrentPage() = 0;
    // The first layout view of the active frame window's document, or null.
    virtual LayoutViewServices* GetActiveLayoutView() = 0;
    virtual bool IsPreviewPlaying() const = 0;
    virtual bool IsEditingBackground() const = 0;
    virtual ObjectOptions& Options() = 0;
    // The frame colour option, which the frame root keeps in step with its own colour.
    virtual void SetPageBkColor(platform::COLORREF color) { Options().pageBkColor = color; }
    // The framework's default object font.
    virtual const platform::LogFont& DefaultObjectFont() const = 0;

    // The installed environment; a fixed one with the shipped options and no page when
    // none is installed.
    static ObjectEnvironment& Get();
    // Installs an environment (not owned); null restores the fixed one. Returns the
    // environment installed before.
    static ObjectEnvironment* Install(ObjectEnvironment* environment);
};
