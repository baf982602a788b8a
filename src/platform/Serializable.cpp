/*
 * Finds class records by name and tells whether one class descends from another. Each record
 * points to its base's, a chain that ends at the root's null base. The registry holds pointers
 * only, so a registered record must outlive its use.
 */
#include "platform/Serializable.h"

#include <QHash>

namespace platform {
namespace {

QHash<QByteArray, const RuntimeClass*>& Registry() {
    static QHash<QByteArray, const RuntimeClass*> classes;
    return classes;
}

} // namespace

// The root of every archived class: never stored by itself and never created.
const RuntimeClass Serializable::classInfo{"Serializable", 0xFFFF, nullptr, nullptr};

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* other) const {
    // Compares addresses, not names; a class counts as derived from itself.
    for (const RuntimeClass* cls = this; cls; cls = cls->base) {
        if (cls == other) {
            return true;
        }
    }
    return false;
}

void ClassRegistry::Register(const RuntimeClass& cls) {
    Q_ASSERT_X(!Registry().contains(cls.name) || Registry().value(cls.name) == &cls,
               "ClassRegistry::Register", "two archived classes share a name");
    // Registering the same record again changes nothing.
    Registry().insert(cls.name, &cls);
}

const RuntimeClass* ClassRegistry::Find(const QByteArray& name) {
    return Registry().value(name, nullptr);
}

} // namespace platform
