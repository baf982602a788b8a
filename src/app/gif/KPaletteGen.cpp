/*
 * Feeds an image's pixels into a colour octree and reads the reduced palette back. The 24 and
 * 32-bit walkers add whole runs of equal colour, while pixels of the other formats arrive one at a
 * time through MapRGB.
 */
#include "app/gif/KPaletteGen.h"

#include "app/gif/KImage.h"

template <int Bytes> void KPaletteGen::AddRuns(const uint8_t* row, int width) {
    if (width <= 0) {
        return;
    }
    uint32_t rgb = PixelColor<Bytes>(row), run = 1;
    for (const uint8_t *pixel = row + Bytes, *end = row + Bytes * width; pixel != end;
         pixel += Bytes) {
        const uint32_t next = PixelColor<Bytes>(pixel);
        // A run also ends at kMaxRun, and the same colour then opens a new one. The pixels A A B
        // give AddRun(A, 2) here and AddRun(B, 1) after the loop.
        if (next == rgb && run < KOctree::kMaxRun) {
            ++run;
            continue;
        }
        AddRun(rgb, run);
        rgb = next;
        run = 1;
    }
    AddRun(rgb, run);
}

void KPaletteGen::Map24bpp(const uint8_t* row, int width) {
    AddRuns<3>(row, width);
}

void KPaletteGen::Map32bpp(const uint8_t* row, int width) {
    AddRuns<4>(row, width);
}

int GeneratePalette(const QByteArray& packedDib, uint8_t* out, int maxEntries, uint32_t skipped,
                    KOctree* tree) {
    KImage image;
    if (!image.Attach(packedDib) || !image.IsWalkable()) {
        return 0;
    }
    KPaletteGen generator(skipped, tree);
    generator.Tree().Reserve(size_t(image.Width()) * size_t(image.Rows()));
    image.MapPixels(generator);
    return generator.Tree().BuildPalette(out, maxEntries, maxEntries);
}
