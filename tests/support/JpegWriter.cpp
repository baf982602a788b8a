/*
 * Compresses a picture into JPEG bytes in memory with libjpeg, one row at a time. The colour
 * choice fixes the number of samples per pixel and the input colour space; the order of the setup
 * calls matters, since the defaults depend on that space and later settings override them.
 */
#include "support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace testsupport {

QByteArray WriteJpeg(const QImage& picture, JpegColours colours, bool progressive) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as it grows; the pointer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    const bool grey = colours == JpegColours::Grey, cmyk = colours == JpegColours::Cmyk;
    cinfo.input_components = grey ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // The defaults give the first component, the brightness, factors of 2 x 2 against 1 x 1 for
    // the colour ones. Lowering it to 1 x 1 makes all three equal, so no colour resolution is
    // lost.
    if (colours == JpegColours::FullColour) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t components = size_t(cinfo.input_components);
    std::vector<JSAMPLE> row(static_cast<size_t>(picture.width()) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            JSAMPLE* sample = row.data() + size_t(x) * components;
            if (grey) {
                sample[0] = static_cast<JSAMPLE>(qGray(c));
                continue;
            }
            // Inverted CMYK of no black is the red, green and blue.
            sample[0] = static_cast<JSAMPLE>(qRed(c));
            sample[1] = static_cast<JSAMPLE>(qGreen(c));
            sample[2] = static_cast<JSAMPLE>(qBlue(c));
            if (cmyk) {
                sample[3] = 255;
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies the bytes, because the buffer comes from malloc and is released next.
    QByteArray result(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return result;
}

} // namespace testsupport
