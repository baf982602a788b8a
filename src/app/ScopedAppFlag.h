#pragma once
// Sets one of the application object's run-time flags for the lifetime of the object and
// puts back the value it had, also when the work ends by an exception. Nothing happens
// without an application object, or when not asked to set the flag.

#include "app/OrvexApp.h"

#include <utility>

class ScopedAppFlag {
public:
    explicit ScopedAppFlag(bool clsOrvexApp::*flag, bool set = true)
        : m_app(set ? clsOrvexApp::Get() : nullptr), m_flag(flag) {
        if (m_app) {
            m_previous = std::exchange(m_app->*m_flag, true);
        }
    }
    ~ScopedAppFlag() {
        if (m_app) {
            m_app->*m_flag = m_previous;
        }
    }
    ScopedAppFlag(const ScopedAppFlag&) = delete;
    ScopedAppFlag& operator=(const ScopedAppFlag&) = delete;

private:
    clsOrvexApp* m_app;
    bool clsOrvexApp::*m_flag;
    bool m_previous = false;
};
