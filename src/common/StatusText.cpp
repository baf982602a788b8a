#include "common/StatusText.h"

#include "app/MainFrame.h"
#include "app/OrvexApp.h"
#include "platform/StringTable.h"

#include <QStatusBar>

void SetStatusBarText(const QString& text) {
    if (clsMainFrame* frame = GetMainFrame()) {
        frame->statusBar()->showMessage(text);
        frame->statusBar()->repaint();
    }
}

void SetStatusBarPrompt(unsigned stringId) {
    SetStatusBarText(platform::StringTable::Prompt(stringId));
}
