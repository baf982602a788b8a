#pragma once
// Where the further images of an animated GIF go: the application installs an importer
// that turns them into frames. While none is installed, loading a GIF reads its first
// image only.

namespace platform::imagekit {
class GifDecoder;
struct GifImage;
} // namespace platform::imagekit

class GifFrameImporter {
public:
    virtual ~GifFrameImporter() = default;
    // Called when a GIF89a file is loaded with import-all, with the decoder standing after
    // the first image, which is given too. Reads the remaining images; a damaged image
    // ends the import and is not reported as a failure of the load.
    virtual void GifReadFrames(platform::imagekit::GifDecoder& decoder,
                               const platform::imagekit::GifImage& first) = 0;
};

// Installs the importer (nullptr removes it); the caller keeps ownership.
void InstallGifFrameImporter(GifFrameImporter* importer);
GifFrameImporter* GetGifFrameImporter();
