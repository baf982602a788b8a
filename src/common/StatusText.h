#pragma once
// The text of the main window's status bar.

#include <QString>

// Shows the text in the main window's status bar at once; nothing without a main window.
void SetStatusBarText(const QString& text);
// Shows the string-table text (a command's status prompt) in the status bar.
void SetStatusBarPrompt(unsigned stringId);
