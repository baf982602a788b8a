#pragma once
// The areas a widget is painted in, from when the recorder is made.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QWidget>
#include <vector>

namespace testsupport {

class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
        }
        return false;
    }
    std::vector<QRect> painted;
};

} // namespace testsupport
