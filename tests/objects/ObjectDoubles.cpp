#include "ObjectDoubles.h"

#include "support/Bytes.h"

#include "image/ExtDib.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <gtest/gtest.h>

QUILLARET_IMPLEMENT_SERIAL(TestShape, clsLumenDrawObj, 0);

bool FakeView::EditBitmapValue(clsExtDib& picture) {
    if (!editedPicture) {
        return false;
    }
    picture.CopyFrom(editedPicture);
    return true;
}

// Scans in list order, so the first of several objects with one name wins, and a null cls accepts
// objects of whatever class. The root is tried last.
clsLumenObj* FakeView::FindObjectByName(const QString& name, const platform::RuntimeClass* cls) {
    clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        if (object->m_name == name && (!cls || object->IsKindOf(*cls))) {
            return object;
        }
    }
    if (page->root && page->root->m_name == name) {
        return page->root.get();
    }
    return nullptr;
}

void FakeView::ObjectsInRect(clsObjArray& out, const platform::Rect& rect) {
    clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (objects[i]->IntersectsRect(rect)) {
            out.Add(objects[i]);
        }
    }
}

FakeEnvironment::FakeEnvironment() {
    ProgramEnvironment::Install(this);
}
FakeEnvironment::~FakeEnvironment() {
    // Installs null, not the environment that was there before, so two of these must not overlap
    // in lifetime.
    ProgramEnvironment::Install(nullptr);
}

void RegisterTestClasses() {
    platform::RegisterArchivedClasses();
    platform::ClassRegistry::Register(TestShape::classInfo);
}

QByteArray StoreWith(const std::function<void(platform::Archive&)>& store) {
    return testsupport::Archived(store);
}

void LoadWith(const QByteArray& bytes, int version,
              const std::function<void(platform::Archive&)>& load) {
    // QBuffer needs a non-const array, hence the copy. It is declared before the buffer and the
    // archive because both must be gone before it is.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load, version);
    load(ar);
    EXPECT_EQ(ar.BytesLeft(), 0);
}

QByteArray StoreRecord(platform::Serializable& object, bool tagged) {
    return StoreWith([&](platform::Archive& ar) {
        if (tagged) {
            // LoadTagged reads the tagged form and LoadRecord the untagged one; the two cannot be
            // mixed.
            ar.WriteObject(&object);
        } else {
            object.Serialize(ar);
        }
    });
}

void LoadRecord(platform::Serializable& object, const QByteArray& bytes, int version) {
    LoadWith(bytes, version, [&](platform::Archive& ar) { object.Serialize(ar); });
}

std::unique_ptr<platform::Serializable> LoadTagged(const QByteArray& bytes, int version) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load, version);
    return std::unique_ptr<platform::Serializable>(ar.ReadObject());
}

QByteArray StoreList(clsOwnedObjArray& list) {
    return StoreWith([&](platform::Archive& ar) { list.Serialize(ar); });
}

void LoadList(clsOwnedObjArray& list, const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    list.Serialize(ar);
}

TestShape* AddShape(FakePage& page, FakeView& view, const platform::Rect& rect,
                    const QString& name) {
    auto shape = std::make_unique<TestShape>();
    shape->InitNew(&view, &rect, false);
    shape->BuildOutline();
    shape->m_name = name;
    // Taken before the move, which leaves shape null.
    TestShape* added = shape.get();
    page.GetObjects().Add(std::move(shape));
    return added;
}

clsLineObj* AddLine(FakePage& page, FakeView& view, const platform::Rect& rect,
                    const QString& name) {
    auto line = std::make_unique<clsLineObj>();
    line->InitNew(&view, &rect, false);
    line->m_link.m_swap = false;
    line->m_name = name;
    clsLineObj* added = line.get();
    page.GetObjects().Add(std::move(line));
    return added;
}
