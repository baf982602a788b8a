#pragma once
// The program environment of the application: the application object's options record
// and run-time flags, and the main window's active child frame and status bar.

#include "layout/LayoutEnvironment.h"

#include <memory>

class clsOrvexApp;
class UserInputBlocker;

class OrvexEnvironment : public LayoutEnvironment {
public:
    explicit OrvexEnvironment(clsOrvexApp& app);
    ~OrvexEnvironment() override;

    OrvexOptions& Options() override;
    // The animation of the main window's frame window.
    platform::Document* ActiveFrameDocument() override;
    bool IsEditingBackground() const override;
    bool IsRenderingToBitmap() const override;
    bool IsWritingGif() const override;
    bool IsInTransition() const override;
    // The active animation's GIF import.
    bool IsImportingFrames() const override;
    int ImportedFrameCount() const override { return m_importedFrames; }
    platform::Point ImportOrigin() const override;
    int ImportDelay() const override;
    platform::Point ImportedPictureOrigin() const override { return m_importedOrigin; }
    // The further images become frames of the active animation.
    void GifReadFrames(const QString& path, platform::imagekit::GifDecoder& decoder,
                       const platform::imagekit::GifImage& first, platform::Point firstAt) override;
    QString ProgramFolder() const override;
    // The main frame's progress, the user's input waiting while it shows.
    void ProgressBegin(const QString& text) override;
    void ProgressStep(int position) override;
    void ProgressEnd() override;
    void SetStatusText(const QString& text) override;
    void ShowObjectRect(const platform::Rect& rect) override;
    // The Image Editor of the paint editor.
    bool EditImage(clsExtDib& image) override;
    // The "New Image" dialog.
    bool AskNewImageSize() override;

private:
    clsOrvexApp& m_app;
    int m_importedFrames = 0;
    platform::Point m_importedOrigin;
    // While the progress shows.
    std::unique_ptr<UserInputBlocker> m_progressBlocker;
};
