#pragma once
// The layout-objects payload of the clipboard and of drag and drop: one archive (file
// version 400) holding a 16-bit object count, then each object written by pointer with the
// archive's class tagging. The payload may run on past the last object.

#include <QByteArray>
#include <memory>
#include <vector>

class clsLumenObj;
class clsObjArray;

// Copies of the objects, in the list's order and without their line-end and anchor links,
// as a payload; at most 65535 objects are written.
QByteArray WriteObjectPayload(const clsObjArray& objects);

// The objects of a payload, owned by the caller. Every object must be of a registered
// class derived from the layout object base, stored in full (no back-reference, no empty
// record) within the payload's bytes; any damage raises platform::ArchiveError and leaves
// nothing behind.
std::vector<std::unique_ptr<clsLumenObj>> ReadObjectPayload(const QByteArray& payload);
