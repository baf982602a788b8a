#pragma once
// The layout framework's program-wide state, one instance for the life of the process,
// and the free functions through which every part of the program finds the object being
// edited: the active frame view, the animation document, the page being edited, the
// background page and whether the preview is playing.

#include "platform/Geometry.h"
#include "platform/LogFont.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class AnimationDocument;
class clsLumenDoc;
class clsLumenFrame;
class clsLumenView;
class PropertySheetBar;

class clsFrameworkGlobals {
public:
    // The value of m_dwEnterEndsEdit that makes Enter alone act as Ctrl+Enter.
    static constexpr uint32_t kEnterEndsEditKey = 0xEFBF3449u;
    static constexpr int kFormatBarCount = 5;

    // The single instance; never null.
    static clsFrameworkGlobals& Get();

    clsFrameworkGlobals(const clsFrameworkGlobals&) = delete;
    clsFrameworkGlobals& operator=(const clsFrameworkGlobals&) = delete;

    // Default font of new layout objects and of a page's root object; set from string
    // 26645 whenever a layout view is constructed.
    platform::LogFont m_lfObjectFont;
    // Fixed-pitch font, set from string 26646 likewise.
    platform::LogFont m_lfFixedFont;
    // Every layout view from its initial update until its destruction.
    std::vector<clsLumenView*> m_arrViews;
    // Made (when missing) the current directory before a document is saved.
    QString m_strWorkFolder = QStringLiteral(".");
    // Where an image named by a stored image is looked for first.
    QString m_strImageFolder = QStringLiteral(".");
    // 0 keeps only the current undo record; 1 also keeps m_nUndoLevels older ones.
    bool m_bMultiLevelUndo = true;
    int m_nUndoLevels = 10;
    bool m_bSelectMarks = true;
    bool m_bArrowKeysNavigate = false;
    bool m_bClickPicksFrontmost = true;
    // Each layout view copies it as its initial drag offset.
    platform::Point m_ptDragOrigin{0, 0};
    // Screen position of the floating Property Sheet window, recorded when it is closed and
    // taken when a view makes one; x below 0: none stored.
    platform::Point m_ptPropSheet{-1, 1};
    bool m_bNoPropSheetSync = false;
    // Screen position of the floating toolbox and its dock side (0 floating); the left
    // (0x1000) until a toolbox has been placed and its place stored.
    platform::Point m_ptToolbox{40, 40};
    int m_nToolboxDock = 0x1000;
    // Position of the next layout frame in the main window; (-1, -1): default placement.
    platform::Point m_ptNextFrame{-1, -1};
    // Every layout frame from its first activation until its window is destroyed.
    std::vector<clsLumenFrame*> m_arrFrames;
    int m_nFramesCreated = 0;
    bool m_bShowToolbox = true;
    bool m_bShowLayoutBar = true;
    // Visibility of the format bars 28560 to 28564.
    std::array<bool, kFormatBarCount> m_bShowFormatBar{true, true, false, false, false};
    bool m_bHideBarsOnDeactivate = false;
    // The main frame's bar that hosts the Property Sheet window all views share, set by the
    // main frame when it makes the bar; null when there is none.
    PropertySheetBar* m_pPropSheetBar = nullptr;
    uint32_t m_dwEnterEndsEdit = 0;
    // Base interval in milliseconds of the autoscroll timer while dragging.
    int m_nAutoScrollStep = 30;

private:
    clsFrameworkGlobals() = default;
};

// True when the file name (after the last '\' or '/', else after the last ':') begins
// with "~dsl" in any case: a scratch document deleted with its document.
bool IsTempDocumentName(const QString& path);

// The frame view of the active child frame whose document shows it; null when none.
clsLumenView* GetActivePageView();
// The animation document of GetActivePageView; null when none.
AnimationDocument* GetActiveDocument();
// The page being edited (the background page while it is edited and the preview is
// stopped); null without an active document.
clsLumenDoc* GetCurrentPage();
// The background page of the active animation; null without an active document.
clsLumenDoc* GetBackgroundPage();
// True while the active animation's preview plays.
bool IsPreviewPlaying();
