#pragma once
// What the drawing object tests share: a page shown in a view at 100 per cent, the
// archived classes registered, and rendering of objects into an image on white.

#include "ObjectDoubles.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest();

    // Puts a new object on the page, bound to the view, at the rectangle, without option
    // defaults; the page owns it.
    template <typename T> T* Add(const platform::Rect& rect) {
        auto object = std::make_unique<T>();
        object->InitNew(&view, &rect, false);
        T* added = object.get();
        page.GetObjects().Add(std::move(object));
        return added;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

// Text objects' tests: the default object font is DejaVu Sans of 16 pixels.
class TextDrawingTest : public DrawingTest {
protected:
    TextDrawingTest();
};

// The objects painted over a white image of the size.
QImage Render(clsLumenObj& object, int width = 120, int height = 120);
// The pixel differs from white.
bool Painted(const QImage& image, int x, int y);
// Red, green and blue differ from the colour by at most the tolerance.
bool Near(QColor actual, QColor expected, int tolerance = 8);
// The names of the object's full property list, in order.
QStringList PropertyNames(clsLumenObj& object);
