// The animation shown outside the program: the animated GIF file, the HTML page that shows
// it, and the preview of both in the desktop's web browser.

#include "app/AnimationHost.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/ScopedAppFlag.h"
#include "app/UserInputBlocker.h"
#include "app/gif/GifFrameQueue.h"
#include "app/gif/GifWriter.h"
#include "common/FileDialogs.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/ProgramEnvironment.h"
#include "common/StatusText.h"
#include "common/WaitCursor.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/LumenViewObj.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"
#include "platform/StringTable.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <vector>

namespace {

QString TableText(unsigned id) {
    return platform::StringTable::Text(id);
}

// The document's base name with the extension, or fallback plus the extension for a
// document without a path.
QString NameAfterDocument(const QString& documentPath, const QString& extension,
                          const QString& fallback) {
    const QString fileName = GetFileNameOfPath(documentPath);
    return fileName.isEmpty() ? (fallback.isEmpty() ? QString() : fallback + extension)
                              : GetPathBaseName(fileName) + extension;
}

// A file name as the relative address of a page: the characters that would end the path
// ('?' a query, '#' a fragment), start an escape ('%') or end a scheme (':', as in
// "clip:2.gif"), and those a browser drops (control characters anywhere, a space in front)
// are percent-encoded; the rest stays as the name reads.
QString FileNameAsAddress(const QString& name) {
    QString address;
    for (const QChar c : name) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        const bool leadingSpace = c == u' ' && address.isEmpty();
        if (c == u'%' || c == u'#' || c == u'?' || c == u':' || control || leadingSpace) {
            address += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            address += c;
        }
    }
    return address;
}

} // namespace

void clsOrvex::OnFileSaveAsGif() {
    QString path;
    if (!PromptSaveFileName(path, {QStringLiteral("GIF Files (*.gif)")},
                            NameAfterDocument(GetPathName(), QStringLiteral(".gif"), {})) ||
        path.isEmpty()) {
        return;
    }
    SaveAnimationAsGif(path);
}

bool clsOrvex::SaveAnimationAsGif(QString path) {
    AnimationHost& host = AnimationHost::Get();
    if (!host.ProgressBegin(TableText(kStrStartedProcessing))) {
        return false;
    }
    WaitCursor wait;
    EnsureGifExtension(path);
    bool written = false;
    bool reported = false;
    try {
        UserInputBlocker blocker;
        const ScopedAppFlag writingGif(&clsOrvexApp::m_writingGif);
        clsLumenView* view = GetActivePageView();
        if (!view) {
            host.ProgressEnd();
            return false;
        }
        // No selection marks in the frames.
        view->ClearSelection();
        host.ProgressStep(TableText(kStrStartedProcessing), 10);
        const OrvexOptions& options = ProgramEnvironment::Get().Options();
        const int n = GetFrameCount();
        // Each frame is rendered here, in turn; its reduction and encoding run on the
        // thread pool while the next frames are rendered.
        std::vector<clsGifFrameQueue::Result> encoded;
        {
            clsGifFrameQueue queue(n);
            for (int i = 0; i < n; ++i) {
                RefreshPageView();
                host.ProgressStep(StringWithNumbers(kStrProcessingFrame, i + 1, n),
                                  10 + 30 * i / n);
                UserInputBlocker::PumpEvents();
                clsPage* frame = GetFrame(i);
                queue.Add(frame->RenderExportPicture(), frame->GetRootObject()->m_displayTime,
                          options.TransColor);
                frame->ReleaseDrawnPictures();
            }
            encoded = queue.TakeResults();
        }
        for (int i = 0; i < n; ++i) {
            GetFrame(i)->SetExportRaster(std::move(encoded[size_t(i)].raster));
        }
        host.ProgressStep(TableText(kStrCreatingGif), 40);
        host.ProgressStep(TableText(kStrWritingGifFile), 50);
        clsGifWriter writer(path);
        written = writer.WriteGifHeader(options.PageSizeX, options.PageSizeY, options.RepeatType,
                                        options.RepeatTimes);
        // The header step's failure has named the path already.
        reported = !written;
        for (int i = 0; written && i < n; ++i) {
            host.ProgressStep(StringWithNumbers(kStrWritingFrame, i + 1, n), 50 + 40 * i / n);
            UserInputBlocker::PumpEvents();
            // A frame whose capture failed has no pixels to write.
            if (!GetFrame(i)->GetExportRaster().IsNull()) {
                written = writer.WriteEncodedFrame(encoded[size_t(i)].encoded);
            }
        }
        if (written) {
            host.ProgressStep(TableText(kStrFinishingWriting), 95);
            written = writer.WriteGifTrailer();
        }
    } catch (const std::bad_alloc&) {
        host.ProgressEnd();
        ShowOutOfMemoryMessage();
        RefreshPageView();
        return false;
    }
    host.ProgressEnd();
    if (written) {
        SetStatusBarText(QStringLiteral("Saved: ") + path);
    } else if (!reported) {
        // Nothing was put in place: a file at the path is as it was.
        ShowCannotCreateFileMessage(path);
    }
    RefreshPageView();
    // The selection was cleared for the capture: the sheet shows the frame, not the objects
    // that were selected.
    if (clsLumenView* view = GetActivePageView()) {
        view->UpdatePropertySheet();
    }
    return written;
}

bool clsOrvex::WriteHtmlPage(const QString& pagePath, const QString& gif, int width, int height) {
    QSaveFile page(pagePath);
    if (page.open(QIODevice::WriteOnly)) {
        WriteTextLine(&page, QStringLiteral("<html>"));
        WriteTextLine(&page, QStringLiteral("<head>"));
        // The page is written in UTF-8; a browser told nothing may read a name otherwise.
        WriteTextLine(&page, QStringLiteral("<meta charset=\"utf-8\">"));
        WriteTextLine(&page, QStringLiteral("<title>Orlend Software Quillaret (") +
                                 TableText(CommonText::kMakerWebAddress) +
                                 QStringLiteral(")</title>"));
        WriteTextLine(&page, QStringLiteral("</head>"));
        WriteCrLf(&page, 2);
        WriteText(&page, QStringLiteral("<body bgcolor= \"ffffff\">"));
        WriteCrLf(&page, 2);
        // A file name may hold the characters that end the attribute or start markup, and
        // those that make an address point at another file.
        WriteTextLine(&page, QStringLiteral("<img src=\"%1\" width=%2 height=%3 border=0 >")
                                 .arg(FileNameAsAddress(GetFileNameOfPath(gif)).toHtmlEscaped(),
                                      QString::number(width), QString::number(height)));
        WriteTextLine(&page, QStringLiteral("</body>"));
        WriteTextLine(&page, QStringLiteral("</html>"));
        if (platform::CommitSaveFile(page)) {
            SetStatusBarPrompt(kStrHtmlFileCreated);
            return true;
        }
    }
    ShowCannotCreateFileMessage(pagePath);
    return false;
}

void clsOrvex::OnSaveAsHtmlPage() {
    const QString gif =
        NameAfterDocument(GetPathName(), QStringLiteral(".gif"), QStringLiteral("untitled"));
    QString path;
    if (!PromptSaveFileName(path, {QStringLiteral("HTML Files (*.htm)")},
                            NameAfterDocument(GetPathName(), QStringLiteral(".htm"), {})) ||
        path.isEmpty()) {
        return;
    }
    EnsureFileExtension(path, QStringLiteral(".htm"));
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    WriteHtmlPage(path, gif, options.PageSizeX, options.PageSizeY);
}

void clsOrvex::OnPreviewInBrowser() {
    QString gif;
    if (!MakeTempFilePath(gif, QStringLiteral(".gif")) || !SaveAnimationAsGif(gif)) {
        return;
    }
    QString page;
    if (!MakeTempFilePath(page, QStringLiteral(".htm"))) {
        return;
    }
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    if (WriteHtmlPage(page, gif, options.PageSizeX, options.PageSizeY) &&
        !platform::OpenUrl(QUrl::fromLocalFile(page))) {
        // No browser took the page: the user can open it from where it is.
        platform::ShowMessage(
            QStringLiteral("The page could not be shown in a web browser. It is here:\n%1")
                .arg(QDir::toNativeSeparators(page)),
            platform::MB_OK | platform::MB_ICONWARNING);
    }
}
