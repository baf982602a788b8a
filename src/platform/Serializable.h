#pragma once
// Run-time class records of archived classes and the class registry that the archive
// looks classes up in when it reads a class record.

#include <QByteArray>
#include <cstdint>

namespace platform {

class Archive;
class Serializable;

struct RuntimeClass {
    const char* name;          // the name stored in class records (ASCII, < 64 chars)
    uint16_t schema;           // stored after the tag; must match when read
    const RuntimeClass* base;  // null for the root
    Serializable* (*create)(); // null for a class that is never created from an archive

    bool IsDerivedFrom(const RuntimeClass* other) const;
};

class Serializable {
public:
    virtual ~Serializable() = default;
    virtual const RuntimeClass& GetRuntimeClass() const = 0;
    virtual void Serialize(Archive& ar) = 0;
    bool IsKindOf(const RuntimeClass& cls) const { return GetRuntimeClass().IsDerivedFrom(&cls); }

    static const RuntimeClass classInfo;
};

// The archived classes by name. Filled by one explicit call at start-up
// (RegisterArchivedClasses), never by static initialisation.
class ClassRegistry {
public:
    static void Register(const RuntimeClass& cls);
    static const RuntimeClass* Find(const QByteArray& name);
};

// Registers every archived class of the program. Idempotent.
void RegisterArchivedClasses();

} // namespace platform

// In a class body: the class's run-time record and its accessor.
#define QUILLARET_DECLARE_SERIAL(Class)                                                            \
public:                                                                                            \
    static const ::platform::RuntimeClass classInfo;                                               \
    const ::platform::RuntimeClass& GetRuntimeClass() const override {                             \
        return classInfo;                                                                          \
    }                                                                                              \
                                                                                                   \
private:

// In the class's source file: a record with a factory (the class is created when read).
#define QUILLARET_IMPLEMENT_SERIAL(Class, Base, Schema)                                            \
    const ::platform::RuntimeClass Class::classInfo {                                              \
#Class, Schema, &Base::classInfo, []() -> ::platform::Serializable* { return new Class; }  \
    }

// A record of an abstract class (never created from an archive).
#define QUILLARET_IMPLEMENT_ABSTRACT(Class, Base, Schema)                                          \
    const ::platform::RuntimeClass Class::classInfo {                                              \
#Class, Schema, &Base::classInfo, nullptr                                                  \
    }
