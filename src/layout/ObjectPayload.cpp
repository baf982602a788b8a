/*
 * Turns a list of layout objects into a byte array and back. Both functions go through
 * platform::Archive over a QBuffer and must agree on the layout: the count first, then the records
 * in list order. Writing works on clones, so the caller's objects stay as they are; reading checks
 * the count and each object and throws on the first that fails.
 */
#include "layout/ObjectPayload.h"

#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"

#include <QBuffer>

namespace {

// The smallest object record: its 16-bit class or index tag.
constexpr qint64 kMinObjectBytes = 2;
constexpr int kMaxObjects = 0xFFFF;

} // namespace

QByteArray WriteObjectPayload(const clsObjArray& objects) {
    QByteArray payload;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::WriteOnly);
    {
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        // The same clamped value is written as the count and bounds the loop, so the two cannot
        // disagree: 70000 objects give a count of 65535 and as many records.
        const int count = std::min(objects.GetSize(), kMaxObjects);
        ar.WriteU16(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i) {
            // A copy goes unattached: its line ends and anchors name nothing on the page
            // it lands on.
            std::unique_ptr<clsLumenObj> copy = objects[i]->Clone();
            copy->DetachLinks();
            ar.WriteObject(copy.get());
            ar.Flush();
        }
    }
    return payload;
}

std::vector<std::unique_ptr<clsLumenObj>> ReadObjectPayload(const QByteArray& payload) {
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    const uint16_t count = ar.ReadU16();
    // Checked before the reserve, so that a damaged count allocates nothing: a count of 10 needs
    // at least 20 bytes left.
    if (count * kMinObjectBytes > ar.BytesLeft()) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::endOfFile,
                                     QStringLiteral("more objects than the payload holds"));
    }
    std::vector<std::unique_ptr<clsLumenObj>> objects;
    objects.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<clsLumenObj> object(ar.ReadOwnedObjectAs<clsLumenObj>());
        if (!object) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("an object in it is missing"));
        }
        // The vector owns what has been read so far, so a throw on a later record frees it.
        objects.push_back(std::move(object));
    }
    return objects;
}
