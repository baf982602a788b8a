/*
 * Stores values, strings, counts and object graphs through an Archive, compares the bytes with
 * hand-built ones and reads them back; damaged or cut streams must raise a given kind of error.
 * The fixture registers small Serializable classes before its tests, because a stream names the
 * class of an object and the reader has to find it. Store and Load run a callback on an archive
 * over a memory buffer, and LoadFailure wraps Load to return the error kind. Classes and objects
 * draw their indices from one sequence starting at 1, in order of first appearance, so a changed
 * order of writes changes the expected bytes.
 */
#include "platform/Archive.h"
#include "platform/Serializable.h"
#include "support/Bytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::Archive;
using platform::ArchiveError;
using platform::ClassRegistry;
using platform::RuntimeClass;
using platform::Serializable;
using testsupport::Bytes;
using testsupport::SameBytes;
using Kind = ArchiveError::Kind;

namespace {

// The payload is just four bytes, so an expected record is a reference or class record followed by
// Leaf(value).
class TestLeaf : public Serializable {
    QUILLARET_DECLARE_SERIAL(TestLeaf)
public:
    int32_t value = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteI32(value);
        } else {
            value = ar.ReadI32();
        }
    }
};
QUILLARET_IMPLEMENT_SERIAL(TestLeaf, Serializable, 1);

// Owns its child; the link is a reference to an object owned elsewhere.
class TestNode : public Serializable {
    QUILLARET_DECLARE_SERIAL(TestNode)
public:
    QString name;
    // Takes over the object that ReadObject creates for this field.
    std::unique_ptr<Serializable> child;
    // Deleting through this pointer would free the target twice. Its target must also be written
    // earlier in the stream: if it first appeared here, reading would create an object that
    // nothing owns.
    Serializable* link = nullptr;
    // Fields carry no tags in the stream, so both branches must handle them in the same order.
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteString(name);
            ar.WriteObject(child.get());
            ar.WriteObject(link);
        } else {
            name = ar.ReadString();
            // Owned as soon as it is read, so an error while reading the link still frees the
            // child along with the node.
            child.reset(ar.ReadObject());
            link = ar.ReadObject();
        }
    }
};
// The schema number 2 is part of the stored class record, so changing it changes the expected
// bytes of each test that stores or reads a TestNode.
QUILLARET_IMPLEMENT_SERIAL(TestNode, Serializable, 2);

// A field that only files of version 300 and later carry.
class TestVersioned : public Serializable {
    QUILLARET_DECLARE_SERIAL(TestVersioned)
public:
    uint16_t first = 0;
    uint16_t second = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteU16(first);
            // Must match the condition in the loading branch. If only one side handled the second
            // field, the reader would be two bytes off for whatever follows.
            if (ar.FileVersion() >= 300) {
                ar.WriteU16(second);
            }
        } else {
            first = ar.ReadU16();
            // For an older file the field keeps the value it had before, which is 0 in a new
            // object.
            if (ar.FileVersion() >= 300) {
                second = ar.ReadU16();
            }
        }
    }
};
QUILLARET_IMPLEMENT_SERIAL(TestVersioned, Serializable, 1);

// Registered like the others, so that reading it as an object is refused for being abstract and
// not for an unknown name.
class TestAbstract : public Serializable {
    QUILLARET_DECLARE_SERIAL(TestAbstract)
public:
    void Serialize(Archive&) override {}
};
QUILLARET_IMPLEMENT_ABSTRACT(TestAbstract, Serializable, 1);

class TestArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs again for each test of the fixture in one process, so registration has to
        // tolerate repeats. The second call checks that even when a single test is run alone.
        platform::RegisterArchivedClasses();
        platform::RegisterArchivedClasses();
        for (const RuntimeClass* cls : {&TestLeaf::classInfo, &TestNode::classInfo,
                                        &TestVersioned::classInfo, &TestAbstract::classInfo}) {
            ClassRegistry::Register(*cls);
        }
    }

    static QByteArray Store(const std::function<void(Archive&)>& write, int version = 400) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Archive ar(&buffer, Archive::Mode::Store, version);
        write(ar);
        // The archive is still alive when the bytes are taken, so anything it holds back must
        // reach the buffer first.
        ar.Flush();
        return buffer.data();
    }

    // Reads with read() and checks that every byte was consumed.
    static void Load(const QByteArray& bytes, const std::function<void(Archive&)>& read,
                     int version = 400) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        Archive ar(&buffer, Archive::Mode::Load, version);
        read(ar);
        // Reached only if read() returns. An ArchiveError skips this check on its way to
        // LoadFailure, so bytes left over after an expected error are not reported.
        EXPECT_EQ(ar.BytesLeft(), 0);
    }

    static Kind LoadFailure(const QByteArray& bytes, const std::function<void(Archive&)>& read) {
        try {
            Load(bytes, read);
        } catch (const ArchiveError& e) {
            return e.kind();
        }
        // Some cases expect Kind::generic, which is also the fallback returned below. Without this
        // recorded failure, such a case would pass although nothing was thrown.
        ADD_FAILURE() << "no ArchiveError for " << testsupport::Hex(bytes.left(40));
        return Kind::generic;
    }
};

// The payload alone, without reference or class record. It has to mirror TestLeaf::Serialize.
Bytes Leaf(int32_t value) {
    return Bytes().i32(value);
}

// Each unit takes two bytes, so 255 units give 510 bytes, while the length stored in front of them
// counts units.
QByteArray Units(qsizetype count, char16_t unit) {
    Bytes bytes;
    for (qsizetype i = 0; i < count; ++i) {
        bytes.u16(unit);
    }
    return bytes.data();
}

TEST_F(TestArchive, PlainValuesAreLittleEndian) {
    const QByteArray bytes = Store([](Archive& ar) {
        ar.WriteU8(0xAB);
        ar.WriteU16(0x1234);
        ar.WriteU32(0x89ABCDEF);
        ar.WriteI16(-2);
        ar.WriteI32(-3);
        ar.WriteF32(1.5f);
        ar.WriteF64(-0.25);
    });
    // The negative numbers are spelled out byte by byte to show the low byte first: -2 is 0xFFFE
    // and is stored as FE FF. The pattern 0x3FC00000 is 1.5f in IEEE single precision.
    EXPECT_TRUE(SameBytes(Bytes()
                              .u8(0xAB)
                              .u16(0x1234)
                              .u32(0x89ABCDEF)
                              .raw({0xFE, 0xFF})
                              .raw({0xFD, 0xFF, 0xFF, 0xFF})
                              .u32(0x3FC00000)
                              .f64(-0.25),
                          bytes));
    Load(bytes, [](Archive& ar) {
        EXPECT_EQ(ar.ReadU8(), 0xAB);
        EXPECT_EQ(ar.ReadU16(), 0x1234);
        EXPECT_EQ(ar.ReadU32(), 0x89ABCDEFu);
        EXPECT_EQ(ar.ReadI16(), -2);
        EXPECT_EQ(ar.ReadI32(), -3);
        // Exact comparison is fine here: 1.5 and -0.25 have exact binary forms, so no rounding
        // takes part.
        EXPECT_EQ(ar.ReadF32(), 1.5f);
        EXPECT_EQ(ar.ReadF64(), -0.25);
    });
}

TEST_F(TestArchive, StringsUseTheShortestLengthFormAndUnicodeWhenNeeded) {
    // Has no place in code page 1252, so a single one forces the whole string into the Unicode
    // form.
    const char16_t omega = 0x03A9;
    struct Case {
        const char* label;
        QString text;
        QByteArray expected;
    };
    // One length byte serves up to 254; 0xFF announces a 16-bit length. In that field 0xFFFE marks
    // Unicode and 0xFFFF announces a 32-bit length, so 0xFFFD is the longest that fits 16 bits and
    // 0xFFFE already needs the long form. After the Unicode marker the length starts over from its
    // one-byte form: 255 omegas give FF, FFFE, FF, 00FF, then the units. The euro sign is outside
    // Latin-1 but is 0x80 in code page 1252, so it stays one byte.
    const Case cases[] = {
        {"empty", QString(), Bytes().u8(0)},
        {"ansi", QStringLiteral("abc"), Bytes().u8(3).ascii("abc")},
        {"1252 bytes", QString::fromUtf16(u"\u20AC\u00FC"), Bytes().u8(2).raw({0x80, 0xFC})},
        {"254", QString(254, u'a'), Bytes().u8(254).raw(QByteArray(254, 'a'))},
        {"255", QString(255, u'a'), Bytes().u8(0xFF).u16(255).raw(QByteArray(255, 'a'))},
        {"0xFFFD", QString(0xFFFD, u'a'),
         Bytes().u8(0xFF).u16(0xFFFD).raw(QByteArray(0xFFFD, 'a'))},
        {"0xFFFE", QString(0xFFFE, u'a'),
         Bytes().u8(0xFF).u16(0xFFFF).u32(0xFFFE).raw(QByteArray(0xFFFE, 'a'))},
        {"unicode", QString(QChar(omega)), Bytes().u8(0xFF).u16(0xFFFE).u8(1).u16(omega)},
        {"surrogate pair counts two units", QString::fromUtf16(u"\U0001F600"),
         Bytes().u8(0xFF).u16(0xFFFE).u8(2).u16(0xD83D).u16(0xDE00)},
        {"unicode 255", QString(255, QChar(omega)),
         Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(255).raw(Units(255, omega))},
        {"unicode 0xFFFE", QString(0xFFFE, QChar(omega)),
         Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0xFFFE).raw(Units(0xFFFE, omega))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = Store([&](Archive& ar) { ar.WriteString(c.text); });
        EXPECT_TRUE(SameBytes(c.expected, bytes));
        // A null and an empty QString compare equal, so the empty case accepts either one back.
        Load(bytes, [&](Archive& ar) { EXPECT_EQ(ar.ReadString(), c.text); });
    }
}

TEST_F(TestArchive, CountsSwitchToFourBytesAtFFFF) {
    struct Case {
        uint32_t count;
        QByteArray expected;
    };
    // Only 0xFFFF is an escape here, so unlike a string length, 0xFFFE still fits two bytes. The
    // count 0xFFFF collides with the escape and takes six: FF FF, then FF FF 00 00.
    const Case cases[] = {
        {0, Bytes().u16(0)},
        {0xFFFE, Bytes().u16(0xFFFE)},
        {0xFFFF, Bytes().u16(0xFFFF).u32(0xFFFF)},
        {0x12345678, Bytes().u16(0xFFFF).u32(0x12345678)},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Store([&](Archive& ar) { ar.WriteCount(c.count); });
        EXPECT_TRUE(SameBytes(c.expected, bytes)) << c.count;
        // The stream ends right after the count. With a nonzero element size, 0x12345678 elements
        // would exceed the bytes left and be refused, so 0 turns that check off.
        Load(bytes, [&](Archive& ar) { EXPECT_EQ(ar.ReadCount(0), c.count); });
    }
}

// The sample stream: null, a leaf, the same leaf again, a second leaf, a node (a second
// class) holding a third leaf and a link to the first, then two class records alone.
struct Sample {
    TestLeaf a, b;
    TestNode node;
    Sample() {
        a.value = 11;
        b.value = 22;
        node.name = QStringLiteral("n");
        auto c = std::make_unique<TestLeaf>();
        c->value = 33;
        node.child = std::move(c);
        // Points into this same Sample, so the object must stay where it was built; a moved one
        // would still link to the old leaf.
        node.link = &a;
    }
    // The order of these calls fixes the indices, so it must stay in step with Expected() and
    // Read().
    void Write(Archive& ar) const {
        ar.WriteObject(nullptr);
        ar.WriteObject(&a);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&node);
        ar.WriteClass(&TestLeaf::classInfo);
        ar.WriteClass(&TestNode::classInfo);
    }
    // A reference is one 16-bit word: 0 is null, a plain index names an object already in the
    // stream, 0x8000 plus an index names a known class, and 0xFFFF introduces a new class with its
    // schema, name length and name. An object takes its index before its fields are handled, so
    // the node is 5 and the child inside it is 6.
    static QByteArray Expected() {
        return Bytes()
            .u16(0)
            .u16(0xFFFF) // TestLeaf takes index 1, the object index 2
            .u16(1)
            .u16(8)
            .ascii("TestLeaf")
            .raw(Leaf(11))
            .u16(2)
            .u16(0x8001) // object index 3
            .raw(Leaf(22))
            .u16(0xFFFF) // TestNode takes index 4, the object index 5
            .u16(2)
            .u16(8)
            .ascii("TestNode")
            .u8(1)
            .ascii("n")
            .u16(0x8001) // object index 6
            .raw(Leaf(33))
            .u16(2)
            .u16(0x8001)
            .u16(0x8004);
    }
    // Reads the stream back; every object created is owned by `owned`.
    static void Read(Archive& ar, std::vector<std::unique_ptr<Serializable>>& owned) {
        EXPECT_EQ(ar.ReadObject(), nullptr);
        owned.emplace_back(ar.ReadObjectAs<TestLeaf>());
        // A back-reference yields the existing object, so it is only compared. Adding it to
        // `owned` would delete the leaf twice.
        EXPECT_EQ(ar.ReadObject(), owned[0].get());
        owned.emplace_back(ar.ReadObjectAs<TestLeaf>());
        owned.emplace_back(ar.ReadObjectAs<TestNode>());
        EXPECT_EQ(ar.ReadClass(), &TestLeaf::classInfo);
        // TestNode derives from Serializable, so the requested base is met.
        EXPECT_EQ(ar.ReadClass(&Serializable::classInfo), &TestNode::classInfo);
    }
};

TEST_F(TestArchive, ObjectsCarryClassRecordsAndBackReferences) {
    const Sample sample;
    const QByteArray bytes = Store([&](Archive& ar) { sample.Write(ar); });
    ASSERT_TRUE(SameBytes(Sample::Expected(), bytes));

    std::vector<std::unique_ptr<Serializable>> owned;
    Load(bytes, [&](Archive& ar) { Sample::Read(ar, owned); });
    // Three, not four: the child belongs to its node, and the repeated leaf and the link are
    // back-references.
    ASSERT_EQ(owned.size(), 3u);
    EXPECT_EQ(static_cast<TestLeaf*>(owned[0].get())->value, 11);
    EXPECT_EQ(static_cast<TestLeaf*>(owned[1].get())->value, 22);
    const auto* node = static_cast<TestNode*>(owned[2].get());
    EXPECT_EQ(node->name, QStringLiteral("n"));
    // Has to stop the test on failure, because the cast below relies on both the pointer and its
    // type.
    ASSERT_TRUE(node->child && node->child->IsKindOf(TestLeaf::classInfo));
    EXPECT_EQ(static_cast<TestLeaf*>(node->child.get())->value, 33);
    EXPECT_EQ(node->link, owned[0].get());
}

TEST_F(TestArchive, IndicesFrom7FFFOnUseTheBigEscape) {
    // TestLeaf takes index 1 and the leaves 2 .. 0x8001: past the 0x7FFF escape.
    constexpr int kLeaves = 0x8000;
    // Sized once and never grown: the archive must recognise a leaf by its address when it is
    // written again, and a reallocation would move them all.
    std::vector<TestLeaf> leaves(kLeaves);
    for (int i = 0; i < kLeaves; ++i) {
        leaves[i].value = i;
    }
    TestLeaf late;
    late.value = -1;
    const QByteArray bytes = Store([&](Archive& ar) {
        for (const TestLeaf& leaf : leaves) {
            ar.WriteObject(&leaf);
        }
        // The leaf at position i has index i + 2, hence the subtraction. Index 0x7FFE is the last
        // to fit the short form; 0x7FFF is itself the escape and needs the long one. The last
        // leaf, at position 0x7FFF, has index 0x8001.
        ar.WriteObject(&leaves[0x7FFE - 2]);
        ar.WriteObject(&leaves[0x7FFF - 2]);
        ar.WriteObject(&leaves[kLeaves - 1]);
        ar.WriteClass(&TestNode::classInfo); // index 0x8002
        ar.WriteClass(&TestNode::classInfo);
        ar.WriteClass(&TestLeaf::classInfo);
        ar.WriteObject(&late); // index 0x8003
        ar.WriteObject(&late);
    });

    Bytes expected;
    expected.u16(0xFFFF).u16(1).u16(8).ascii("TestLeaf").raw(Leaf(0));
    for (int i = 1; i < kLeaves; ++i) {
        expected.u16(0x8001).raw(Leaf(i));
    }
    // The escape word 0x7FFF is followed by the index in 32 bits, as in 0x7FFF, 0x00008001 for the
    // last leaf.
    expected.u16(0x7FFE).u16(0x7FFF).u32(0x7FFF).u16(0x7FFF).u32(0x8001);
    expected.u16(0xFFFF).u16(2).u16(8).ascii("TestNode");
    // In the long form the class mark moves to the top bit of the 32-bit value: class 0x8002
    // becomes 0x80008002. TestLeaf keeps its low index 1 and so its short form, however many
    // objects follow.
    expected.u16(0x7FFF).u32(0x80008002).u16(0x8001);
    expected.u16(0x8001).raw(Leaf(-1)).u16(0x7FFF).u32(0x8003);
    ASSERT_TRUE(SameBytes(expected, bytes));

    std::vector<std::unique_ptr<Serializable>> owned;
    Load(bytes, [&](Archive& ar) {
        for (int i = 0; i < kLeaves; ++i) {
            owned.emplace_back(ar.ReadObjectAs<TestLeaf>());
        }
        EXPECT_EQ(ar.ReadObject(), owned[0x7FFE - 2].get());
        EXPECT_EQ(ar.ReadObject(), owned[0x7FFF - 2].get());
        EXPECT_EQ(ar.ReadObject(), owned[kLeaves - 1].get());
        EXPECT_EQ(ar.ReadClass(), &TestNode::classInfo);
        EXPECT_EQ(ar.ReadClass(), &TestNode::classInfo);
        EXPECT_EQ(ar.ReadClass(), &TestLeaf::classInfo);
        owned.emplace_back(ar.ReadObjectAs<TestLeaf>());
        EXPECT_EQ(ar.ReadObject(), owned.back().get());
    });
    EXPECT_EQ(static_cast<TestLeaf*>(owned[kLeaves - 1].get())->value, kLeaves - 1);
    EXPECT_EQ(static_cast<TestLeaf*>(owned.back().get())->value, -1);
}

TEST_F(TestArchive, EachArchiveCarriesItsOwnFileVersion) {
    TestVersioned object;
    object.first = 1;
    object.second = 2;
    const auto write = [&](Archive& ar) { ar.WriteObject(&object); };
    // Ends after the first field, which is the complete record for version 100. Newer versions
    // append the second field to a copy.
    const Bytes record = Bytes().u16(0xFFFF).u16(1).u16(13).ascii("TestVersioned").u16(1);
    EXPECT_TRUE(SameBytes(Bytes(record).u16(2), Store(write)));
    // 300 itself already includes the second field.
    EXPECT_TRUE(SameBytes(Bytes(record).u16(2), Store(write, 300)));
    EXPECT_TRUE(SameBytes(record, Store(write, 100)));

    // Two archives open at once read with their own versions.
    const QByteArray old = Store(write, 100);
    const QByteArray current = Store(write, 400);
    QBuffer oldBuffer, currentBuffer;
    oldBuffer.setData(old);
    currentBuffer.setData(current);
    oldBuffer.open(QIODevice::ReadOnly);
    currentBuffer.open(QIODevice::ReadOnly);
    Archive oldArchive(&oldBuffer, Archive::Mode::Load, 100);
    Archive currentArchive(&currentBuffer, Archive::Mode::Load);
    EXPECT_EQ(currentArchive.FileVersion(), Archive::kCurrentFileVersion);
    // The archive opened last is read first, and the old one afterwards. If the version were
    // shared between archives, the old one would look for a second field that its stream lacks.
    std::unique_ptr<TestVersioned> fromCurrent(currentArchive.ReadObjectAs<TestVersioned>());
    std::unique_ptr<TestVersioned> fromOld(oldArchive.ReadObjectAs<TestVersioned>());
    EXPECT_EQ(fromOld->second, 0);
    EXPECT_EQ(fromCurrent->second, 2);
    EXPECT_EQ(oldArchive.BytesLeft() + currentArchive.BytesLeft(), 0);
}

TEST_F(TestArchive, TruncationAnywhereRaisesEndOfFile) {
    const QByteArray whole = Sample::Expected();
    // Tries each proper prefix, from no bytes at all to one byte short, so the cut falls inside
    // lengths, names, payloads and references alike.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        // Must be new in each round: Read() compares with owned[0], which would otherwise be a
        // leaf from an earlier round. It also frees the objects read before the error.
        std::vector<std::unique_ptr<Serializable>> owned;
        EXPECT_EQ(LoadFailure(whole.left(size), [&](Archive& ar) { Sample::Read(ar, owned); }),
                  Kind::endOfFile)
            << "truncated to " << size;
    }
}

// Claimed sizes are held against the bytes left before data is fetched: 3 elements of 4 bytes need
// 12, so 11 are refused. 0xFFFFFFFF units take 0x1FFFFFFFE bytes, more than 32 bits can hold, so
// that product needs a wider type.
TEST_F(TestArchive, DamagedInputRaisesTheMatchingError) {
    const Bytes leafRecord = Bytes().u16(0xFFFF).u16(1).u16(8).ascii("TestLeaf").raw(Leaf(7));
    const auto readObject = [](Archive& ar) { std::unique_ptr<Serializable>(ar.ReadObject()); };
    const auto readLeaf = [](Archive& ar) {
        std::unique_ptr<TestLeaf>(ar.ReadObjectAs<TestLeaf>());
    };
    const auto readClass = [](Archive& ar) { ar.ReadClass(); };
    // A leaf (class 1, object 2), then the reference under test.
    const auto leafThen = [&](const std::function<void(Archive&)>& read) {
        // The callback is captured by copy because the returned lambda outlives the parameter,
        // which may refer to a temporary std::function made just for the call.
        return [&, read](Archive& ar) {
            // Kept alive while the second read runs, since that read may refer back to this leaf.
            std::unique_ptr<Serializable> first(ar.ReadObject());
            read(ar);
        };
    };
    struct Case {
        const char* label;
        QByteArray bytes;
        std::function<void(Archive&)> read;
        Kind kind;
    };
    // A name length of 64 is refused although 80 bytes follow, and 0xFFFF gives badClass rather
    // than endOfFile, so the length is judged before the name is read. In the index cases the leaf
    // record fills index 1 with a class and 2 with an object; asking for either as the other kind
    // is badIndex, while an existing entry of an unsuitable class is badClass.
    const Case cases[] = {
        {"unknown class", Bytes().u16(0xFFFF).u16(1).u16(7).ascii("Unknown").raw(Leaf(0)),
         readObject, Kind::badClass},
        {"name of 64", Bytes().u16(0xFFFF).u16(1).u16(64).raw(QByteArray(80, 'A')), readObject,
         Kind::badClass},
        {"name of 0xFFFF, 2 bytes left", Bytes().u16(0xFFFF).u16(1).u16(0xFFFF).ascii("Te"),
         readObject, Kind::badClass},
        {"wrong schema", Bytes().u16(0xFFFF).u16(2).u16(8).ascii("TestLeaf").raw(Leaf(0)),
         readObject, Kind::badSchema},
        {"object index not loaded", Bytes().u16(1), readObject, Kind::badIndex},
        {"class index not loaded", Bytes().u16(0x8001), readClass, Kind::badIndex},
        {"class index 0", Bytes().u16(0x8000), readObject, Kind::badIndex},
        {"big class index not loaded", Bytes().u16(0x7FFF).u32(0x80000003), readClass,
         Kind::badIndex},
        {"big object index not loaded", Bytes().u16(0x7FFF).u32(3), readObject, Kind::badIndex},
        {"object index names a class", Bytes(leafRecord).u16(1), leafThen(readObject),
         Kind::badIndex},
        {"class index names an object", Bytes(leafRecord).u16(0x8002), leafThen(readObject),
         Kind::badIndex},
        {"class expected, object found", Bytes(leafRecord).u16(2), leafThen(readClass),
         Kind::badIndex},
        {"class expected, null found", Bytes().u16(0), readClass, Kind::badIndex},
        {"new object of the wrong base",
         Bytes().u16(0xFFFF).u16(2).u16(8).ascii("TestNode").u8(0).u16(0).u16(0), readLeaf,
         Kind::badClass},
        {"back-reference of the wrong base", Bytes(leafRecord).u16(2),
         leafThen([](Archive& ar) { ar.ReadObjectAs<TestNode>(); }), Kind::badClass},
        {"class of the wrong base", Bytes(leafRecord).u16(0x8001),
         leafThen([](Archive& ar) { ar.ReadClass(&TestNode::classInfo); }), Kind::badClass},
        {"abstract class as object", Bytes().u16(0xFFFF).u16(1).u16(12).ascii("TestAbstract"),
         readObject, Kind::badClass},
        {"string of 0xFFFFFFF0 bytes, 3 left",
         Bytes().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0).ascii("abc"),
         [](Archive& ar) { ar.ReadString(); }, Kind::endOfFile},
        {"unicode string of 0xFFFFFFFF units, 4 left",
         Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0xFFFFFFFF).u32(0),
         [](Archive& ar) { ar.ReadString(); }, Kind::endOfFile},
        {"unicode marker twice", Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFE).u32(0),
         [](Archive& ar) { ar.ReadString(); }, Kind::generic},
        {"count of 0xFFFFFFF0, 3 left", Bytes().u16(0xFFFF).u32(0xFFFFFFF0).ascii("abc"),
         [](Archive& ar) { ar.ReadCount(); }, Kind::endOfFile},
        {"3 elements of 4 bytes, 11 left", Bytes().u16(3).raw(QByteArray(11, 0)),
         [](Archive& ar) { ar.ReadCount(4); }, Kind::endOfFile},
        {"bytes beyond the end", Bytes().ascii("abc"),
         [](Archive& ar) { ar.ReadBytes(qint64{1} << 40); }, Kind::endOfFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadFailure(c.bytes, c.read), c.kind) << c.label;
    }
}

TEST_F(TestArchive, ElementCountsFitTheBytesLeft) {
    // The accepted side of the limit: 3 elements of 4 bytes need exactly the 12 bytes left.
    Load(Bytes().u16(3).raw(QByteArray(12, 0)), [](Archive& ar) {
        EXPECT_EQ(ar.ReadCount(4), 3u);
        EXPECT_EQ(ar.ReadBytes(12).size(), 12);
    });
}

// A buffer that counts how often it is asked for its size (a file answers with a system
// call).
class SizeCountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // QIODevice::size() is virtual, so calls made through a device pointer are counted too.
    qint64 size() const override {
        ++sizeAsked;
        return QBuffer::size();
    }
    // Mutable because size() is const.
    mutable int sizeAsked = 0;
};

TEST_F(TestArchive, ALoadingArchiveMeasuresItsDeviceOnce) {
    Bytes bytes;
    for (int i = 0; i < 100; ++i) {
        bytes.u16(1).u8(7);
    }
    QByteArray data = bytes;
    // QBuffer works on the given array without copying it, so `data` must outlive the buffer.
    SizeCountingBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    Archive ar(&buffer, Archive::Mode::Load);
    for (int i = 0; i < 100; ++i) {
        // With an element size of 1, each count is checked against the bytes left, which is where
        // a repeated size query would show up.
        ASSERT_EQ(ar.ReadCount(1), 1u);
        ASSERT_EQ(ar.ReadU8(), 7);
    }
    EXPECT_EQ(ar.BytesLeft(), 0);
    EXPECT_THROW(ar.ReadCount(), ArchiveError);
    // Comes last so that BytesLeft() and the refused count at the end of the data are included in
    // the tally.
    EXPECT_LE(buffer.sizeAsked, 1);
}

TEST_F(TestArchive, DeeplyNestedObjectsAreRefusedWithoutLeaks) {
    // Each node's child is the next node: far deeper than any real file.
    Bytes bytes;
    bytes.u16(0xFFFF).u16(2).u16(8).ascii("TestNode").u8(0);
    // Each round puts a node with an empty name where the previous node's child belongs, making
    // 5001 levels, each nested in the reading of its parent. The data stops before the innermost
    // child, so without a depth limit the error would be endOfFile; generic shows that the limit
    // acted first.
    for (int i = 0; i < 5000; ++i) {
        bytes.u16(0x8001).u8(0);
    }
    // When the error is thrown, no open level has reached child.reset(), so the nodes under
    // construction do not belong to their parents yet and the reading code has to free them.
    EXPECT_EQ(
        LoadFailure(bytes, [](Archive& ar) { std::unique_ptr<Serializable>(ar.ReadObject()); }),
        Kind::generic);
}

TEST_F(TestArchive, RawDeviceAccessBetweenFieldsAfterFlush) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Archive ar(&file, Archive::Mode::Store);
        ar.WriteU16(1);
        ar.WriteString(QStringLiteral("ab"));
        // Without this, the raw bytes could reach the file ahead of fields the archive still
        // holds.
        ar.Flush();
        ASSERT_EQ(ar.Device()->write("RAW", 3), 3);
        // No Flush follows. The archive is destroyed before the file, as it was declared later,
        // and this field must be in the file by the time it is reopened below.
        ar.WriteU32(5);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SameBytes(Bytes().u16(1).u8(2).ascii("ab").ascii("RAW").u32(5), file.readAll()));
    // readAll() left the position at the end of the file.
    file.seek(0);
    Archive ar(&file, Archive::Mode::Load);
    EXPECT_EQ(ar.ReadU16(), 1);
    EXPECT_EQ(ar.ReadString(), QStringLiteral("ab"));
    // When loading, this must leave the device where the archive stands, at byte 5 (2 for the
    // number, 1 for the length, 2 for the text), even if more was read ahead.
    ar.Flush();
    EXPECT_EQ(ar.Device()->read(3), QByteArray("RAW"));
    // The file has 12 bytes and the raw read ended at 8, so the archive has to take the device's
    // new position into account.
    EXPECT_EQ(ar.BytesLeft(), 4);
    EXPECT_EQ(ar.ReadU32(), 5u);
}

TEST_F(TestArchive, AFailedWriteRaisesFileErrorNamingThePath) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.bin"));
    QFile file(path);
    // Creates the file, so that it can be opened for reading only; a storing archive on top of
    // that then has a device that refuses writes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Archive ar(&file, Archive::Mode::Store);
    try {
        // The error has to come from this call itself, as no Flush follows.
        ar.WriteU32(1);
        ADD_FAILURE() << "no FileError";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_TRUE(e.Message().contains(path));
    }
}

TEST(RuntimeClass, DerivesAlongTheBaseChain) {
    // A class counts as derived from itself, and the relation runs only from derived to base.
    // Looking up an unknown name gives null instead of an error.
    EXPECT_TRUE(TestLeaf::classInfo.IsDerivedFrom(&TestLeaf::classInfo));
    EXPECT_TRUE(TestLeaf::classInfo.IsDerivedFrom(&Serializable::classInfo));
    EXPECT_FALSE(TestLeaf::classInfo.IsDerivedFrom(&TestNode::classInfo));
    EXPECT_FALSE(Serializable::classInfo.IsDerivedFrom(&TestLeaf::classInfo));
    EXPECT_EQ(ClassRegistry::Find("NoSuchClass"), nullptr);
}

} // namespace
