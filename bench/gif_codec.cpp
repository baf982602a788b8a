// The GIF codec side by side with giflib on the same data: LZW encoding of index rasters
// (ours vs EGifPutLine; the "bytes" counter gives each one's output size) and decoding
// (ours vs DGifSlurp) of a 100-frame 640 x 480 animation, a large single image and the
// GIF files of the shared corpus. Each is warmed by untimed runs first; the table shows
// processor time beside wall time.

#include "app/gif/GifEncoder.h"
#include "app/gif/GifWriter.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <gif_lib.h>
#include <random>
#include <vector>

namespace {

// Makes index rasters from fixed seeds, runs them through both encoders, and runs whole GIF files
// through both decoders. Rasters, files and corpus sit in function-local statics, built on first
// use before the timed loop starts, so both codecs get identical bytes and no benchmark pays for
// making its input. Animation and LargeImage come from our own writer through GifFile, so both
// decoders read what our encoder produced. EncodeOurs, EncodeGiflib and DecodeFiles hold the timed
// loops, and all report pixels as items processed.
struct Raster {
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// A picture as a colour reduction leaves it: smooth areas, edges and some grain, in 236
// colours; phase moves it from frame to frame.
Raster Picture(int width, int height, int phase) {
    Raster r{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    // The seed depends on phase alone, so a given frame is the same in every run.
    std::mt19937 random(static_cast<unsigned>(phase) + 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The rings' centre moves 3 pixels right per phase: at width 640, phase 10 puts it at
            // x = 350 instead of 320.
            const double dx = x - width / 2.0 - phase * 3, dy = y - height / 2.0;
            const double ring = std::sin(std::sqrt(dx * dx + dy * dy) / 12.0);
            // Ramp and ring each span about 0 to 118. At the centre of 640 x 480 in phase 0 the
            // ramp gives 800 * 118 / 1600 = 59 and the ring 0 + 59, so v is 118.
            int v = static_cast<int>((x + 2 * y) * 118.0 / (width + 2 * height) + 59 * ring + 59);
            // About one pixel in eight is shifted by -2 to 2. The cast to int comes before the
            // subtraction, which would wrap in unsigned arithmetic.
            if (random() % 8 == 0) {
                v += static_cast<int>(random() % 5) - 2;
            }
            // The clamp keeps indexes inside the 236 colours that Palette fills; without it a
            // grain of -1 would become 255 in the cast.
            r.pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(std::clamp(v, 0, 235));
        }
    }
    return r;
}

// Independent random indexes from 0 to colours - 1. colours must be from 1 to 256: zero would
// divide by zero, and a larger count would be cut to a byte.
Raster Noise(int width, int height, unsigned colours) {
    Raster r{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    std::mt19937 random(7);
    for (uint8_t& v : r.pixels) {
        v = static_cast<uint8_t>(random() % colours);
    }
    return r;
}

GifPalette Palette() {
    GifPalette palette{};
    for (int i = 0; i < 236; ++i) {
        // Green wraps at 256: entry 100 is (100, 44, 155), as 300 & 0xFF is 44.
        palette[static_cast<size_t>(i)] = qRgb(i, (i * 3) & 0xFF, 255 - i);
    }
    return palette;
}

// giflib's output callback. UserData is the QByteArray given to EGifOpen, and the returned count
// tells giflib that everything was written.
int WriteToBuffer(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// One frame through giflib's encoder: image descriptor and LZW data.
QByteArray GiflibEncode(const Raster& r) {
    QByteArray out;
    int error = 0;
    // giflib keeps the address of out and writes through it until EGifCloseFile, so out has to
    // outlive gif.
    GifFileType* gif = EGifOpen(&out, WriteToBuffer, &error);
    // The colours stay black: the LZW data depends only on the indexes, and the table merely has
    // to be present.
    std::vector<GifColorType> colours(256);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, r.width, r.height, 8, 0, nullptr);
    EGifPutImageDesc(gif, 0, 0, r.width, r.height, false, map);
    std::vector<GifPixelType> row(static_cast<size_t>(r.width));
    for (int y = 0; y < r.height; ++y) {
        // EGifPutLine takes a writable row and may mask its pixels in place, so it gets a copy and
        // the shared raster stays unchanged.
        std::memcpy(row.data(), r.pixels.data() + static_cast<size_t>(y) * r.width, row.size());
        EGifPutLine(gif, row.data(), r.width);
    }
    // EGifPutImageDesc made its own copy of the map, so there are two to free. The pointer is
    // cleared so that closing the file does not meet a freed map.
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

void EncodeOurs(benchmark::State& state, const Raster& r) {
    // One encoder serves all iterations, so its construction is not timed.
    clsGifEncoder encoder;
    QByteArray out;
    for (auto _ : state) {
        out.clear();
        encoder.GifCompress(r.pixels.data(), r.pixels.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(r.pixels.size()));
}

// Each iteration also covers opening and closing the giflib file, its descriptors and the row
// copies. The counter takes off 794 bytes: 13 for signature and screen descriptor, 10 for the
// image descriptor, 768 for 256 colours, and one each for the minimum code size, the block
// terminator and the trailer.
void EncodeGiflib(benchmark::State& state, const Raster& r) {
    QByteArray out;
    for (auto _ : state) {
        out = GiflibEncode(r);
        benchmark::DoNotOptimize(out.data());
    }
    // Without the screen and image descriptors and the colour table, as ours.
    state.counters["bytes"] = static_cast<double>(out.size() - 13 - 10 - 768 - 1 - 1 - 1);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(r.pixels.size()));
}

const Raster& Photo() {
    static const Raster r = Picture(640, 480, 0);
    return r;
}
const Raster& NoiseRaster() {
    static const Raster r = Noise(640, 480, 236);
    return r;
}
// Grain of 17 colours: index 16 before 1 and index 0 twice in a row come often, so in many
// blocks our encoder goes over to its 5003-slot table until the next clear code.
const Raster& FewColours() {
    static const Raster r = Noise(640, 480, 17);
    return r;
}

void BM_EncodeOurs_Picture(benchmark::State& s) {
    EncodeOurs(s, Photo());
}
void BM_EncodeGiflib_Picture(benchmark::State& s) {
    EncodeGiflib(s, Photo());
}
void BM_EncodeOurs_Noise(benchmark::State& s) {
    EncodeOurs(s, NoiseRaster());
}
void BM_EncodeGiflib_Noise(benchmark::State& s) {
    EncodeGiflib(s, NoiseRaster());
}
void BM_EncodeOurs_FewColours(benchmark::State& s) {
    EncodeOurs(s, FewColours());
}
void BM_EncodeGiflib_FewColours(benchmark::State& s) {
    EncodeGiflib(s, FewColours());
}
BENCHMARK(BM_EncodeOurs_Picture)->MinWarmUpTime(0.2);
BENCHMARK(BM_EncodeGiflib_Picture)->MinWarmUpTime(0.2);
BENCHMARK(BM_EncodeOurs_Noise)->MinWarmUpTime(0.2);
BENCHMARK(BM_EncodeGiflib_Noise)->MinWarmUpTime(0.2);
BENCHMARK(BM_EncodeOurs_FewColours)->MinWarmUpTime(0.2);
BENCHMARK(BM_EncodeGiflib_FewColours)->MinWarmUpTime(0.2);

// A whole file written by our writer from the rasters.
QByteArray GifFile(const std::vector<Raster>& frames) {
    // The first frame sets the screen size, so frames must not be empty.
    QByteArray file = GifHeaderBytes(frames[0].width, frames[0].height, 0, 0);
    clsGifEncoder encoder;
    for (const Raster& r : frames) {
        GifFrame frame;
        // The frame only points at the raster's pixels, which stay alive in frames throughout the
        // loop.
        frame.pixels = r.pixels.data();
        frame.width = r.width;
        frame.height = r.height;
        frame.delay = 10;
        frame.palette = Palette();
        file += GifEncodeFrame(frame, encoder);
    }
    return file += ';';
}

const QByteArray& Animation() {
    // All 100 index rasters, about 30.7 MB, are held together until the file is written, then
    // freed.
    static const QByteArray file = [] {
        std::vector<Raster> frames;
        for (int i = 0; i < 100; ++i) {
            frames.push_back(Picture(640, 480, i));
        }
        return GifFile(frames);
    }();
    return file;
}

const QByteArray& LargeImage() {
    static const QByteArray file = GifFile({Picture(4000, 3000, 0)});
    return file;
}

const std::vector<QByteArray>& Corpus() {
    // A file that cannot be opened is left out, and a missing folder gives an empty list, with
    // which the corpus benchmarks decode nothing.
    static const std::vector<QByteArray> files = [] {
        std::vector<QByteArray> all;
        const QDir dir(QStringLiteral(QUILLARET_CORPUS_DIR "/pillow"));
        for (const QString& name : dir.entryList({QStringLiteral("*.gif")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                all.push_back(f.readAll());
            }
        }
        return all;
    }();
    return files;
}

// Every image of the file, as the import reads them.
int64_t DecodeOurs(const QByteArray& file) {
    int64_t pixels = 0;
    try {
        // Each file gets a fresh budget, declared before the decoder so that it is destroyed after
        // it. An exception ends this file only, and the images already read still count.
        platform::imagekit::ImageBudget budget;
        platform::imagekit::GifDecoder decoder(file, budget);
        while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
            benchmark::DoNotOptimize(image->picture.constBits());
            pixels += static_cast<int64_t>(image->picture.width()) * image->picture.height();
        }
    } catch (const std::exception&) {
    }
    return pixels;
}

struct Input {
    const QByteArray* bytes;
    qsizetype pos;
};

int ReadFromBuffer(GifFileType* gif, GifByteType* out, int count) {
    auto* in = static_cast<Input*>(gif->UserData);
    // Near the end only the remainder is copied: at position 90 of 100 bytes, a request for 25
    // returns 10, and the next one returns 0.
    const int n = static_cast<int>(std::min<qsizetype>(count, in->bytes->size() - in->pos));
    std::memcpy(out, in->bytes->constData() + in->pos, static_cast<size_t>(n));
    in->pos += n;
    return n;
}

int64_t DecodeGiflib(const QByteArray& file) {
    Input input{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadFromBuffer, &error);
    if (gif == nullptr) {
        return 0;
    }
    int64_t pixels = 0;
    // Puts the decoded images in SavedImages together, where DecodeOurs holds one at a time. They
    // belong to gif, so they are read before DGifCloseFile frees them.
    DGifSlurp(gif);
    for (int i = 0; i < gif->ImageCount; ++i) {
        benchmark::DoNotOptimize(gif->SavedImages[i].RasterBits);
        pixels +=
            int64_t{gif->SavedImages[i].ImageDesc.Width} * gif->SavedImages[i].ImageDesc.Height;
    }
    DGifCloseFile(gif, &error);
    return pixels;
}

template <int64_t (*Decode)(const QByteArray&)>
void DecodeFiles(benchmark::State& state, const std::vector<const QByteArray*>& files) {
    int64_t pixels = 0;
    for (auto _ : state) {
        for (const QByteArray* file : files) {
            pixels += Decode(*file);
        }
    }
    // pixels already sums over all iterations, so it is not multiplied by their number as in the
    // encoding benchmarks.
    state.SetItemsProcessed(pixels);
}

std::vector<const QByteArray*> CorpusFiles() {
    std::vector<const QByteArray*> files;
    for (const QByteArray& f : Corpus()) {
        // The pointers stay valid because Corpus keeps its vector in a static that is not changed
        // after it is built.
        files.push_back(&f);
    }
    return files;
}

void BM_DecodeOurs_Animation(benchmark::State& s) {
    DecodeFiles<DecodeOurs>(s, {&Animation()});
}
void BM_DecodeGiflib_Animation(benchmark::State& s) {
    DecodeFiles<DecodeGiflib>(s, {&Animation()});
}
void BM_DecodeOurs_LargeImage(benchmark::State& s) {
    DecodeFiles<DecodeOurs>(s, {&LargeImage()});
}
void BM_DecodeGiflib_LargeImage(benchmark::State& s) {
    DecodeFiles<DecodeGiflib>(s, {&LargeImage()});
}
void BM_DecodeOurs_Corpus(benchmark::State& s) {
    DecodeFiles<DecodeOurs>(s, CorpusFiles());
}
void BM_DecodeGiflib_Corpus(benchmark::State& s) {
    DecodeFiles<DecodeGiflib>(s, CorpusFiles());
}
BENCHMARK(BM_DecodeOurs_Animation)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_DecodeGiflib_Animation)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_DecodeOurs_LargeImage)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_DecodeGiflib_LargeImage)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_DecodeOurs_Corpus)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_DecodeGiflib_Corpus)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

} // namespace
