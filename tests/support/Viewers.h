#pragma once
// What people's viewers show of GIF files: the reference of the tests that check how the
// program reads and writes GIF files, in place of a composer written beside the program's
// own. ImageMagick's `convert -coalesce` composes each file's frames as image viewers show
// them; where a frame of it differs from what a browser shows (Chromium's image decoder,
// headless, through support/browser-frames), the browser decides, as ImageMagick 6 keeps the
// screen's background colour under the first image and loses what an image left after one
// put back with disposal 3; so does it for a file ImageMagick refuses and the browser shows.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct ViewerFrame {
    QImage picture; // ARGB32 as large as the file's logical screen; alpha 0 where nothing shows
    int delay = 0;  // hundredths of a second, as the file gives it; -1 when only the browser
                    // showed the file
};

struct ViewerShows {
    std::vector<ViewerFrame> frames; // empty when the viewers refused the file
    QString refusal;                 // what ImageMagick said when it refused the file
    std::vector<int> browserFrames;  // the frames (from 0) the browser decided
};

// ImageMagick's convert and the browser, or an empty text; else what is missing and where it
// comes from.
QString MissingViewers();

// What the viewers show of each file, in the order given; nothing, with a failure of the
// running test that says what to install, when a viewer is missing.
std::vector<ViewerShows> ViewerFrames(const QStringList& paths);

} // namespace testsupport
