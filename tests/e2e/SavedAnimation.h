#pragma once
// An animation a user has made and saved: three frames of {2, 1, 3} objects drawn with the
// tools, each object somewhere else. The scenarios come back to it through File > Open,
// zoomed in, and change it from there.

#include "E2eFixture.h"
#include "support/ScriptedPrompts.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

class clsOrvex;

class SavedAnimationTest : public E2eTest {
protected:
    using Counts = std::vector<int>;

    // The number of objects on each frame, in frame order.
    static Counts ObjectCounts(const clsOrvex* document);
    static QByteArray FileBytes(const QString& path);
    // A user's pause: windows closed a moment ago are gone, and the set-up after opening
    // has made the first frame current.
    static void Settle();

    void DrawShape(unsigned tool, const platform::Rect& rect);
    // The frames of kAnimation drawn on the animation that is open, saved to the path.
    void MakeAnimation(const QString& path);
    // File > Save of an animation without a file: the path is typed into the dialog.
    void SaveNew(const QString& path);
    void OpenWithMenu(const QString& path);
    // What the file holds, read into an animation opened with none open before.
    Counts CountsInFile(const QString& path);
    // The program started, the animation made and saved to the path, closed, opened again
    // with File > Open and zoomed in once: where a user comes back to work on it.
    void OpenAtWork(const QString& path);

    const Counts kAnimation{2, 1, 3};
    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
};
