/*
 * Keeps the program's single importer pointer, null until one is installed.
 */
#include "image/GifFrameImporter.h"

namespace {
GifFrameImporter* g_importer = nullptr;
} // namespace

void InstallGifFrameImporter(GifFrameImporter* importer) {
    g_importer = importer;
}

GifFrameImporter* GetGifFrameImporter() {
    return g_importer;
}
