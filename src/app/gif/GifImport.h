#pragma once
// Imports the further images of an animated GIF file as frames of the open animation:
// each image is composed by its disposal method and added after the current frame as an
// image object (its picture as a temporary BMP file of it would give it), with the image's
// delay as the frame's display time and its position as the object's. While the frames come
// in, the frame view, the frame list and the Property Sheet wait; the progress shows.

namespace platform::imagekit {
class GifDecoder;
struct GifImage;
} // namespace platform::imagekit

class clsOrvex;
class QString;

// The decoder reads the file at the path and stands after the first image, which is given
// too. A frame whose picture has a transparent colour other than the animation's asks once
// whether to take it; the frames added before a Yes go on showing every pixel they showed. A
// damaged image ends the import; the frames read before it stay. So does the first frame
// refused: by the animation's most frames, the file's reading budget or the memory one
// import may take, and one message names the frame of the file it stopped at and why (a
// frame the animation refuses otherwise has said why itself). The frame that was current
// stays current, so the image object being loaded with the first image goes into it.
void GifReadFrames(clsOrvex& animation, const QString& path,
                   platform::imagekit::GifDecoder& decoder,
                   const platform::imagekit::GifImage& first);
