#pragma once
// The object model's view of the application: the framework's answers for the page and
// the view, and the option values of the application's options record.

#include "layout/LayoutObjectEnvironment.h"

class clsOrvexApp;

class AppObjectEnvironment : public LayoutObjectEnvironment {
public:
    explicit AppObjectEnvironment(clsOrvexApp& app) : m_app(app) {}

    // A fresh copy of the option values the objects read; the options record stays the
    // one place they live, so changes go through the setters.
    ObjectOptions& Options() override;
    void SetPageBkColor(platform::COLORREF color) override;

private:
    clsOrvexApp& m_app;
    ObjectOptions m_values;
};
