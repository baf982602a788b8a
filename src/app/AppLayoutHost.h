#pragma once
// The application as host of the layout framework: the framework reads the options and
// run-time flags of the application object through it.

#include "layout/LayoutHost.h"

class clsOrvexApp;

class AppLayoutHost : public LayoutHost {
public:
    explicit AppLayoutHost(clsOrvexApp& app) : m_app(app) {}

    platform::Size PageSize() const override;
    int GridWidth() const override;
    int GridHeight() const override;
    bool SnapToGrid() const override;
    bool ReturnToSelection() const override;
    bool IsDoubleClickingEdit() const override;
    void SetSnapToGrid(bool on) override;
    void SetGridSize(int width, int height) override;
    platform::COLORREF TransColor() const override;
    bool IsRenderingToBitmap() const override;
    bool IsWritingGif() const override;
    bool IsEditingBackground() const override;
    void SetStatusText(const QString& text) override;

private:
    clsOrvexApp& m_app;
};
