/*
 * Builds sample drawing objects and moves data through in-memory archives. Stored and Loaded
 * mirror each other: each opens a buffer, puts an archive over it and passes that archive to the
 * callback, which alone decides what is written or read. Exceptions from a callback pass through
 * to the caller.
 */
#include "ProgramFiles.h"

#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QImage>

namespace fuzzsupport {

std::vector<std::unique_ptr<clsLumenObj>> EveryDrawingObject() {
    std::vector<std::unique_ptr<clsLumenObj>> objects;
    const auto add = [&](std::unique_ptr<clsLumenObj> object, const platform::Rect& rect,
                         double angle) {
        // InitNew comes before SetAngle, so the angle is applied to an object that already has its
        // rectangle.
        object->InitNew(nullptr, &rect, true);
        if (angle != 0.0) {
            object->SetAngle(angle);
        }
        objects.push_back(std::move(object));
    };
    add(std::make_unique<clsRectObj>(), platform::Rect(10, 10, 60, 40), 30.0);
    add(std::make_unique<clsCircleObj>(), platform::Rect(-20, 5, 60, 45), 45.0);
    auto text = std::make_unique<clsTextObj>();
    text->SetTextContent(QStringLiteral("Hi\r\nthere"));
    add(std::move(text), platform::Rect(0, 0, 80, 40), 0.0);
    add(std::make_unique<clsLineObj>(), platform::Rect(5, 5, 55, 35), 0.0);
    std::unique_ptr<clsPolyLineObj> strokes[] = {std::make_unique<clsPolyLineObj>(),
                                                 std::make_unique<clsBrushObj>(),
                                                 std::make_unique<clsPenObj>()};
    // Strokes bypass the add lambda because their vertices are set after InitNew; the 50 by 50
    // rectangle is only a starting value.
    for (auto& stroke : strokes) {
        const platform::Rect rect(0, 0, 50, 50);
        stroke->InitNew(nullptr, &rect, true);
        stroke->SetVertices({{10, 10}, {60, 10}, {60, 40}, {12, 44}});
        objects.push_back(std::move(stroke));
    }
    auto image = std::make_unique<clsBitmapObj>();
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    image->Picture().CreateFromBitmap(picture, 24, false);
    // The corners differ by 6 and 3, the picture's width and height in pixels.
    add(std::move(image), platform::Rect(30, 30, 36, 33), 0.0);
    return objects;
}

QByteArray Stored(const std::function<void(platform::Archive&)>& store) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the archive before bytes is returned, so anything its
        // destructor writes is included.
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        store(ar);
    }
    return bytes;
}

void Loaded(const QByteArray& bytes, const std::function<void(platform::Archive&)>& load) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Declared after the buffer, so it is destroyed first, also when load throws.
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    load(ar);
}

} // namespace fuzzsupport
