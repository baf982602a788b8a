#include "app/gif/KPaletteGen.h"

#include "app/gif/KImage.h"

void KPaletteGen::Map24bpp(const uint8_t* row, int width) {
    for (const uint8_t* end = row + 3 * width; row != end; row += 3) {
        MapRGB(row[2], row[1], row[0]);
    }
}

void KPaletteGen::Map32bpp(const uint8_t* row, int width) {
    for (const uint8_t* end = row + 4 * width; row != end; row += 4) {
        MapRGB(row[2], row[1], row[0]);
    }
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
