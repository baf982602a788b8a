/*
 * Answers the layout code's questions about the running program by forwarding them to the
 * application object, its main frame and the active document. The run-time flags and import
 * settings are read from the application at each call, so no copy can go stale. State of its own
 * is limited to the results of GIF imports and the input blocker held during progress. That
 * blocker also marks that the progress was begun here, which ProgressStep and ProgressEnd rely on.
 */
#include "app/OrvexEnvironment.h"

#include "app/AnimationHost.h"
#include "app/MainFrame.h"
#include "app/NewImageDlg.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/UserInputBlocker.h"
#include "app/gif/GifFrameComposer.h"
#include "app/gif/GifImport.h"
#include "layout/FrameworkGlobals.h"
#include "paint/PaintBitmapEditDlg.h"
#include "platform/imagekit/GifDecoder.h"

#include <algorithm>

// Only a reference is kept, so the application object must outlive this environment.
OrvexEnvironment::OrvexEnvironment(clsOrvexApp& app) : m_app(app) {}

// Defined here because the header only forward-declares UserInputBlocker, and destroying the
// unique_ptr needs the complete type.
OrvexEnvironment::~OrvexEnvironment() = default;

OrvexOptions& OrvexEnvironment::Options() {
    return m_app.Options();
}

platform::Document* OrvexEnvironment::ActiveFrameDocument() {
    clsMainFrame* frame = m_app.MainFrame();
    return frame ? frame->ActiveDocument() : nullptr;
}

bool OrvexEnvironment::IsEditingBackground() const {
    return m_app.m_editingBackground;
}

bool OrvexEnvironment::IsRenderingToBitmap() const {
    return m_app.m_renderingToBitmap;
}

bool OrvexEnvironment::IsWritingGif() const {
    return m_app.m_writingGif;
}

bool OrvexEnvironment::IsInTransition() const {
    return m_app.m_inTransition;
}

bool OrvexEnvironment::IsImportingFrames() const {
    // The cast gives null for no document or one of another kind, and both count as not importing.
    const auto* animation = dynamic_cast<const clsOrvex*>(GetActiveDocument());
    return animation != nullptr && animation->IsImportingFrames();
}

platform::Point OrvexEnvironment::ImportOrigin() const {
    return {m_app.m_importLeft, m_app.m_importTop};
}

int OrvexEnvironment::ImportDelay() const {
    return m_app.m_importDisplayTime;
}

void OrvexEnvironment::GifReadFrames(const QString& path, platform::imagekit::GifDecoder& decoder,
                                     const platform::imagekit::GifImage& first,
                                     platform::Point firstAt) {
    if (auto* animation = dynamic_cast<clsOrvex*>(GetActiveDocument())) {
        UserInputBlocker blocker;
        // Each coordinate is capped at kMaxPosition; smaller values pass unchanged.
        m_importedOrigin = {std::min(firstAt.x, clsGifFrameComposer::kMaxPosition),
                            std::min(firstAt.y, clsGifFrameComposer::kMaxPosition)};
        // The growth in frames is added to a running total: going from 5 frames to 12 adds 7, and
        // a later import adds to that.
        const int before = animation->GetFrameCount();
        ::GifReadFrames(*animation, path, decoder, first);
        m_importedFrames += animation->GetFrameCount() - before;
    }
}

QString OrvexEnvironment::ProgramFolder() const {
    return m_app.ProgramFolder();
}

void OrvexEnvironment::ProgressBegin(const QString& text) {
    // Work inside other work that shows its progress (a picture read while an animation
    // opens) leaves that progress alone.
    clsMainFrame* frame = m_app.MainFrame();
    if (frame == nullptr || frame->IsProgressShown()) {
        return;
    }
    // Set only when the progress is begun here. For progress begun elsewhere it stays empty, and
    // the step and end calls do nothing.
    m_progressBlocker = std::make_unique<UserInputBlocker>();
    AnimationHost::Get().ProgressBegin(text);
}

void OrvexEnvironment::ProgressStep(int position) {
    if (m_progressBlocker) {
        AnimationHost::Get().ProgressStep(QString(), position);
    }
}

void OrvexEnvironment::ProgressEnd() {
    if (m_progressBlocker) {
        AnimationHost::Get().ProgressEnd();
        m_progressBlocker.reset();
    }
}

void OrvexEnvironment::SetStatusText(const QString& text) {
    if (clsMainFrame* frame = m_app.MainFrame()) {
        frame->SetStatusText(text);
    }
}

void OrvexEnvironment::ShowObjectRect(const platform::Rect& rect) {
    if (clsMainFrame* frame = m_app.MainFrame()) {
        frame->ShowObjectRect(rect);
    }
}

bool OrvexEnvironment::EditImage(clsExtDib& image) {
    return clsPaintBitmapEditDlg::EditImage(image);
}

bool OrvexEnvironment::AskNewImageSize() {
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::AskNewImageSize(Options());
}
