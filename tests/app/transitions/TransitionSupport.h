#pragma once
// Pictures whose pixels tell where they came from, and a sink that keeps everything a
// transition run hands it.

#include "app/transitions/TransitionSink.h"

#include <QImage>
#include <QString>
#include <vector>

namespace transitiontest {

// The old picture: pixel (X, Y) is red X, green Y, blue 0.
QImage OldPicture(int width, int height);
// The new picture: pixel (u, v) is red u, green v, blue 255.
QImage NewPicture(int width, int height);

class CollectingSink : public TransitionSink {
public:
    // The pictures of each step, in step order.
    std::vector<std::vector<QImage>> steps{{}};
    // Every call as text: "begin <text>", "step <text> @<position>", "picture", "end step",
    // "end".
    std::vector<QString> log;
    // Pictures from this number on (counting from 0) are refused.
    int refuseFrom = -1;

    std::vector<QImage> AllPictures() const;

    void ProgressBegin(const QString& text) override;
    void ProgressStep(const QString& text, int position) override;
    bool TakePicture(const QImage& destination) override;
    void EndStep() override;
    void ProgressEnd() override;

private:
    int m_taken = 0;
};

} // namespace transitiontest
