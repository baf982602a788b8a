#pragma once
// The application as host of the layout framework: the framework reads the options and
// run-time flags of the application object through it.

#include "layout/LayoutHost.h"

class clsOrvexApp;

class AppLayoutHost : public LayoutHost {
public:
    explicit AppLayoutHost(const clsOrvexApp& app) : m_app(app) {}

    platform::Size PageSize() const override;
    int GridWidth() const override;
    int GridHeight() const override;
    bool SnapToGrid() const override;
    platform::COLORREF TransColor() const override;
    bool IsRenderingToBitmap() const override;
    bool IsWritingGif() const override;
    bool IsEditingBackground() const override;
    void SetStatusText(const QString& text) override;

private:
    const clsOrvexApp& m_app;
};
