#include "app/gif/GifImport.h"

#include "app/AnimationHost.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/gif/GifFrameComposer.h"
#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "image/KeyColour.h"
#include "objects/BitmapObj.h"
#include "objects/LumenViewObj.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageKitError.h"

#include <optional>

namespace {

namespace kit = platform::imagekit;

// Asks, the first time a frame of the import shows see-through pixels in a colour of the
// file other than the animation's transparent colour, whether the animation takes that
// colour. The import asks once, whatever the answer. Whether the animation took it.
bool OfferTransparentColor(clsOrvexApp& app, const GifComposedFrame& frame) {
    OrvexOptions& options = app.Options();
    if (frame.seeThrough == 0 || platform::IsColorNone(frame.transparentColor) ||
        frame.transparentColor == options.TransColor || !app.m_askTransparentColor) {
        return false;
    }
    app.m_askTransparentColor = false;
    const int answer = platform::ShowMessage(
        QStringLiteral("The imported GIF transparent color is different from this file's. Do "
                       "you like to change to the imported one?"),
        platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) {
        return false;
    }
    app.TakeImportedTransColor(frame.transparentColor);
    return true;
}

// The frames at first .. first + count - 1, which the import added while the animation had
// another transparent colour, once it has taken `colour`: their pictures showed every pixel
// of that colour they hold outside their see-through pixels, and show them still, not
// see-through in the animation.
void KeepShownApart(clsOrvex& animation, int first, int count, platform::COLORREF colour) {
    for (int i = first; i < first + count; ++i) {
        clsPage* frame = animation.GetFrame(i);
        if (!frame) {
            continue;
        }
        clsOwnedObjArray& objects = frame->GetObjects();
        for (int k = 0; k < objects.GetSize(); ++k) {
            auto* image = dynamic_cast<clsBitmapObj*>(objects[k]);
            if (image && KeepApart(image->Picture(), image->m_transparent, colour)) {
                image->Update(true, 0);
            }
        }
    }
}

// Where the frame being added and its image object go, and the frame's display time;
// (0, 0, 0) outside an import.
void PublishPlacement(clsOrvexApp& app, int left, int top, int delay) {
    app.m_importLeft = left;
    app.m_importTop = top;
    app.m_importDisplayTime = delay;
}

// Adds the frame after the current one, its see-through pixels in its key colour; the frame
// and its image object read the placement while they are made. False when the frame was
// refused.
bool ImportFrame(clsOrvex& animation, clsOrvexApp& app, GifComposedFrame& frame,
                 platform::COLORREF background) {
    const platform::COLORREF key =
        HoldSeeThrough(frame.picture, frame.transparentColor, app.Options().TransColor, background);
    PublishPlacement(app, frame.left, frame.top, frame.delay);
    const bool added = animation.AddImportedFrame(frame.picture, false, key);
    PublishPlacement(app, 0, 0, 0);
    return added;
}

// The frame takes the delay as its display time; a delay of 0 the default display time.
void TimeFrame(clsPage* frame, int delay) {
    clsLumenViewObj* root = frame ? frame->GetRootObject() : nullptr;
    if (root) {
        root->m_displayTime = delay > 0 ? delay : ProgramEnvironment::Get().Options().DisplayTimes;
    }
}

} // namespace

void GifReadFrames(clsOrvex& animation, const QString& path, kit::GifDecoder& decoder,
                   const kit::GifImage& first) {
    clsOrvexApp* app = clsOrvexApp::Get();
    AnimationHost& host = AnimationHost::Get();
    if (!app || !host.ProgressBegin(platform::StringTable::Text(clsOrvex::kStrImportingGif))) {
        return;
    }
    app->m_askTransparentColor = true;
    const platform::COLORREF transColorBefore = app->Options().TransColor;
    const int current = animation.GetCurrentIndex();
    int counter = 0;
    int divisor = 50;
    QString stoppedBy; // why the import ended before the file did
    std::optional<clsOrvex::FrameImport> importing(std::in_place, animation);
    try {
        // The canvas is made for the first further image: a file of one image needs none.
        std::optional<clsGifFrameComposer> composer;
        while (std::optional<kit::GifImage> image = decoder.ReadNextImage()) {
            if (animation.GetFrameCount() >= clsOrvex::kMaxFrames) {
                stoppedBy = platform::StringTable::Text(clsOrvex::kStrMaxFrames);
                break;
            }
            if (!composer) {
                composer.emplace(QSize(decoder.ScreenWidth(), decoder.ScreenHeight()), first,
                                 decoder.Budget());
            }
            GifComposedFrame frame = composer->Compose(*image);
            if (OfferTransparentColor(*app, frame)) {
                KeepShownApart(animation, current + 1, counter, app->Options().TransColor);
            }
            // A frame refused has said why; the frames after it are not offered.
            if (!ImportFrame(animation, *app, frame, decoder.BackgroundColor())) {
                break;
            }
            if (++counter > divisor) {
                divisor *= 2;
            }
            host.ProgressStep(StringWithNumbers(clsOrvex::kStrImportingFrame, counter, 0),
                              counter * 100 / divisor);
        }
    } catch (const kit::ImageKitError& e) {
        // A damaged image ends the import quietly; the frames before it stay.
        if (e.GetCause() == kit::ImageKitError::Cause::Limit) {
            stoppedBy = e.Text();
        }
    } catch (const std::bad_alloc&) {
        PublishPlacement(*app, 0, 0, 0);
        ShowOutOfMemoryMessage();
    }
    importing.reset();
    host.ProgressEnd();
    if (app->Options().TransColor != transColorBefore) {
        // The animation took the file's transparent colour: the frames it had show otherwise
        // now (what is drawn in that colour is see-through), in the list as on the page.
        animation.RefreshFrameList(false, true, false);
        animation.RefreshPageView();
    }
    if (counter > 0) {
        // The frame that takes the first picture is timed as the frames after it.
        TimeFrame(animation.GetFrame(current), first.state.delay);
        if (animation.GetCurrentIndex() != current) {
            animation.SetCurrentFrame(current);
        }
    }
    if (!stoppedBy.isEmpty()) {
        // The file's first picture is its frame 1, in the frame the import started from.
        platform::ShowMessage(
            QStringLiteral("The import of the GIF file stopped at its frame %1; the frames "
                           "before it were added. %2\n\n%3")
                .arg(counter + 2)
                .arg(stoppedBy, path),
            platform::MB_OK | platform::MB_ICONWARNING);
    }
}
