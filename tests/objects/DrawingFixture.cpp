/*
 * Wires the fake page, view and environment together for the drawing tests and turns objects into
 * results they can compare: painted pixels and property names.
 */
#include "DrawingFixture.h"

#include "objects/properties/PropList.h"

#include <QPainter>
#include <cstdlib>

// The view takes the page's address, so the page has to be declared before it.
DrawingTest::DrawingTest() : view(&page) {
    RegisterTestClasses();
    env.currentPage = &page;
    env.activeView = &view;
}

TextDrawingTest::TextDrawingTest() {
    env.options.DefaultObjectFont.lfHeight = -16;
    env.options.DefaultObjectFont.SetFaceName(QStringLiteral("DejaVu Sans"));
    // Copied last, so it includes the height and face set above.
    env.defaultFont = env.options.DefaultObjectFont;
}

QImage Render(clsLumenObj& object, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    object.Paint(painter);
    // Painting has to end before the image is handed out.
    painter.end();
    return image;
}

bool Painted(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) != QColor(Qt::white);
}

bool Near(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QStringList PropertyNames(clsLumenObj& object) {
    clsPropList list;
    object.GetProperties(list, true);
    QStringList names;
    for (int i = 0; i < list.GetSize(); ++i) {
        names << list[i]->GetName();
    }
    return names;
}
