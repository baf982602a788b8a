/*
 * Keeps a name-sorted list of targets, filled by registrations during static initialization, and
 * runs single inputs through them. RunOne calls Prepare first, so the Qt application exists before
 * a target's body runs. It turns the three refusal exceptions into false and lets other exceptions
 * escape.
 */
#include "FuzzTarget.h"

#include "platform/ArchiveError.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/imagekit/ImageKitError.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace fuzzsupport {
namespace {

// A function-local static is built on first use, so registrations in other source files can run
// before this file's own statics.
QList<const FuzzTarget*>& Registry() {
    static QList<const FuzzTarget*> targets;
    return targets;
}

} // namespace

Registration::Registration(const FuzzTarget* target) {
    QList<const FuzzTarget*>& targets = Registry();
    targets.insert(std::lower_bound(targets.begin(), targets.end(), target,
                                    [](const FuzzTarget* a, const FuzzTarget* b) {
                                        return qstrcmp(a->name, b->name) < 0;
                                    }),
                   target);
}

const QList<const FuzzTarget*>& Targets() {
    return Registry();
}

void Prepare() {
    static QGuiApplication* app = [] {
        platform::IgnoreFileSizeSignal();
        // Must precede the QGuiApplication constructor, which picks its platform plugin from this
        // variable.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps referring to argc and argv after the lambda
        // returns.
        static int argc = 1;
        static char name[] = "quillaret-fuzz";
        static char* argv[] = {name, nullptr};
        auto* application = new QGuiApplication(argc, argv);
        platform::RegisterArchivedClasses();
        return application;
    }();
    Q_UNUSED(app);
}

bool RunOne(const FuzzTarget& target, const uint8_t* data, size_t size) {
    Prepare();
    // Wraps the caller's memory without copying, so input is valid only during this call.
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        target.run(input);
        return true;
    } catch (const platform::imagekit::ImageKitError&) {
    } catch (const platform::ArchiveError&) {
    } catch (const platform::FileError&) {
    }
    return false;
}

platform::imagekit::ImageLimits FuzzLimits() {
    platform::imagekit::ImageLimits limits;
    limits.maxPixels = qint64(1) << 20;
    limits.maxWork = qint64(1) << 22;
    limits.maxRecords = qint64(1) << 12;
    limits.maxLibraryBytes = qint64(1) << 24;
    return limits;
}

} // namespace fuzzsupport
