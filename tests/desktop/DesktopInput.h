#pragma once
// Real input on a real desktop: xdotool sends the X server mouse and key events (XTest)
// as a user's hands do, and the window manager decides where they go. For the scenarios
// that scripts/desktop-session runs on an X server of their own.

#include "platform/PromptService.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>
#include <string>

class QWidget;

namespace desktop {

// Whether the program runs on an X server (Qt's xcb platform), as scripts/desktop-session
// starts it; a scenario skips otherwise, saying why (kNeedsDesktop).
bool OnDesktop();
inline constexpr const char* kNeedsDesktop =
    "needs an X server with a window manager: run it through scripts/desktop-session";

// Runs xdotool with the arguments and waits for it (at most the time, then it is ended),
// the program taking its events meanwhile; false when it failed or did not finish.
bool Xdo(const QStringList& arguments, int milliseconds = 10000);
// Starts xdotool with the arguments and returns at once: for input that the program
// takes inside a loop of its own (a drag, a modal dialog).
void XdoLater(const QStringList& arguments);

// The arguments that move the pointer to a point of the screen.
QStringList MoveTo(QPoint global);
// The arguments that drag with the left button from one point of the screen to another, in
// ten moves a twentieth of a second apart, released a moment later.
QStringList DragFromTo(QPoint from, QPoint to);
// A click (or a double click) of the left button at the point.
bool ClickAt(QPoint global, int count = 1);
// Keys by their X names ("Escape", "alt+Return").
bool PressKeys(const QString& keys);

// Waits, the program taking its events, until the condition holds; false when it did not
// within the time.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000);

// "x,y wxh", for messages.
std::string Text(const QRect& rect);

// The window's frame as the window manager has settled it: framed, and unchanged for a
// moment.
QRect SettledFrame(QWidget* window);

// The Qt dialogs of the program in force for its lifetime (the tests answer prompts from a
// script otherwise).
class QtPrompts {
public:
    QtPrompts() : m_previous(platform::PromptService::Install(nullptr)) {}
    ~QtPrompts() { platform::PromptService::Install(m_previous); }
    QtPrompts(const QtPrompts&) = delete;
    QtPrompts& operator=(const QtPrompts&) = delete;

private:
    platform::PromptService* m_previous;
};

// Saves what the screen shows as NAME.png in the folder QUILLARET_DESKTOP_SHOTS names,
// when it names one (scripts/screenshots does).
void Shot(const char* name);

} // namespace desktop
