/*
 * Builds test pictures that carry their coordinates in their colours, and records a transition run
 * call by call. Steps are kept as a list whose last entry is still open: TakePicture adds to it,
 * EndStep starts another and ProgressEnd drops it if it stayed empty.
 */
#include "TransitionSupport.h"

namespace transitiontest {

namespace {

QImage Coded(int width, int height, int blue) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, qRgb(x, y, blue));
        }
    }
    return picture;
}

} // namespace

QImage OldPicture(int width, int height) {
    return Coded(width, height, 0);
}

QImage NewPicture(int width, int height) {
    return Coded(width, height, 255);
}

std::vector<QImage> CollectingSink::AllPictures() const {
    std::vector<QImage> all;
    for (const auto& step : steps) {
        all.insert(all.end(), step.begin(), step.end());
    }
    return all;
}

void CollectingSink::ProgressBegin(const QString& text) {
    log.push_back(QStringLiteral("begin ") + text);
}

void CollectingSink::ProgressStep(const QString& text, int position) {
    log.push_back(QStringLiteral("step %1 @%2").arg(text).arg(position));
}

bool CollectingSink::TakePicture(const QImage& destination) {
    log.push_back(QStringLiteral("picture"));
    steps.back().push_back(destination.copy());
    // The refused picture is stored too. With refuseFrom 2, pictures 0 and 1 return true and the
    // third returns false; a negative value refuses none.
    return refuseFrom < 0 || m_taken++ < refuseFrom;
}

void CollectingSink::EndStep() {
    log.push_back(QStringLiteral("end step"));
    steps.emplace_back();
}

void CollectingSink::ProgressEnd() {
    log.push_back(QStringLiteral("end"));
    if (steps.back().empty()) {
        steps.pop_back();
    }
}

} // namespace transitiontest
