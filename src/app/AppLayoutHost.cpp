/*
 * Passes the layout framework's questions on to the application object: settings come from its
 * options record, the rendering, GIF-writing and background states from its own flags. Nothing is
 * cached here, so each answer is the value at the time of the call.
 */
#include "app/AppLayoutHost.h"

#include "app/OrvexApp.h"
#include "common/StatusText.h"

platform::Size AppLayoutHost::PageSize() const {
    return {m_app.Options().PageSizeX, m_app.Options().PageSizeY};
}

int AppLayoutHost::GridWidth() const {
    return m_app.Options().GridWidth;
}

int AppLayoutHost::GridHeight() const {
    return m_app.Options().GridHeight;
}

bool AppLayoutHost::SnapToGrid() const {
    // The option is a number; any nonzero value counts as on.
    return m_app.Options().SnapToGrid != 0;
}

bool AppLayoutHost::ReturnToSelection() const {
    return m_app.Options().ReturnToSelection != 0;
}

bool AppLayoutHost::IsDoubleClickingEdit() const {
    return m_app.Options().IsDoubleClickingEdit != 0;
}

// Changes go through the application's setters, while the getters read the record directly.
void AppLayoutHost::SetSnapToGrid(bool on) {
    m_app.SetSnapToGrid(on);
}

void AppLayoutHost::SetGridSize(int width, int height) {
    m_app.SetGridWidth(width);
    m_app.SetGridHeight(height);
}

platform::COLORREF AppLayoutHost::TransColor() const {
    return m_app.Options().TransColor;
}

bool AppLayoutHost::IsRenderingToBitmap() const {
    return m_app.m_renderingToBitmap;
}

bool AppLayoutHost::IsWritingGif() const {
    return m_app.m_writingGif;
}

bool AppLayoutHost::IsEditingBackground() const {
    return m_app.m_editingBackground;
}

void AppLayoutHost::SetStatusText(const QString& text) {
    SetStatusBarText(text);
}
