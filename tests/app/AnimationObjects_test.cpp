// A frame holding one object of every type, in files of versions 100, 300 and 400 written by
// hand from the object records: each loads, and saving it gives the version-400 file. The
// fields a file before version 400 lacks keep the values a new object of the class has.

#include "AnimationFixture.h"

#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "support/Bytes.h"
#include "support/Pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// Builds one file in memory in the archive's layout. The version given decides which fields the
// helpers write, and the functions for the single object types append to the same bytes through b.
class Writer {
public:
    explicit Writer(int version) : v(version) {}

    // Writes the archive's class tag before an object. The first use of a class writes 0xFFFF, a
    // schema of 0 and the name; later uses write 0x8000 with the class's index. Classes and
    // objects share one count from 1. In a version-300 file the background's root makes
    // clsLumenViewObj class 1 and itself object 2, clsPage becomes 3 and its frame 4, and the
    // second root is written as 0x8001 and counts as 5. Tags must therefore be written in the
    // order in which the objects are stored.
    Writer& Tag(const char* className) {
        const auto known = m_classes.find(className);
        if (known != m_classes.end()) {
            b.u16(uint16_t(0x8000 | known->second));
        } else {
            b.u16(0xFFFF).u16(0).u16(uint16_t(std::strlen(className))).ascii(className);
            m_classes[className] = m_next++;
        }
        ++m_next;
        return *this;
    }
    // The length takes a single byte, so texts must be short: one of 300 bytes would be written
    // with the length 44.
    void Str(const char* text) { b.u8(uint8_t(std::strlen(text))).ascii(text); }
    void Font(const platform::LogFont& f) {
        b.i32(f.lfHeight).i32(f.lfWeight).u8(f.lfItalic).u8(f.lfUnderline).u8(f.lfPitchAndFamily);
        const QByteArray face = f.FaceName().toLatin1();
        b.u8(uint8_t(face.size())).raw(face);
        b.u8(f.lfCharSet).u8(f.lfOutPrecision).u8(f.lfClipPrecision).u8(f.lfQuality);
    }
    // The object base up to the group byte.
    void BaseStart(const char* name, platform::Rect r) {
        Str(name);
        // The sides are stored as signed 16-bit numbers, which is what lets the ellipse begin at
        // -20.
        b.i16(int16_t(r.left)).i16(int16_t(r.top)).i16(int16_t(r.right)).i16(int16_t(r.bottom));
        b.u32(uint32_t(v)).u32(1).u32(1).i16(-1).u8(0);
    }
    void NoAnchors() { b.i16(0).i16(-1).u16(0); }
    // Not the root, no angle, then (from version 400) drawing and line style.
    void BaseEnd(const clsLumenObj& fresh) {
        b.u8(0).f64(0.0);
        // The values come from a new object because loading an older file, which lacks them, must
        // leave exactly these for the saved file to match.
        if (v >= 400) {
            b.i32(fresh.m_drawingStyle).i32(fresh.m_lineStyle);
        }
    }
    // The drawing object part (from version 400).
    void DrawPart(uint32_t fill, uint32_t line, int width, int pen, const clsLumenObj& fresh) {
        // Before version 400 nothing is written here. The object functions then write the colours,
        // width and pen in the record of their own type.
        if (v >= 400) {
            b.u32(fill).u32(line).i32(width).i32(pen);
            b.i32(fresh.m_drawingStyle).i32(fresh.m_lineStyle);
        }
    }

    int v;
    Bytes b;

private:
    std::map<std::string, int> m_classes;
    int m_next = 1;
};

void Rectangle(Writer& w) {
    const clsRectObj fresh;
    w.Tag("clsRectObj").BaseStart("Box", platform::Rect(10, 20, 110, 70));
    w.NoAnchors();
    w.BaseEnd(fresh);
    w.DrawPart(0x0000FF, 0x000000, 2, 0, fresh);
    // The same fill, line colour, width and pen as in the drawing part above. They have to agree,
    // since the older file is saved as version 400 and compared with that one.
    if (w.v < 400) {
        w.b.u32(0x0000FF).u32(0x000000).i32(2).i32(0).u32(0).u32(0);
    }
}

void Ellipse(Writer& w) {
    const clsCircleObj fresh;
    w.Tag("clsCircleObj").BaseStart("Oval", platform::Rect(-20, 5, 60, 45));
    w.NoAnchors();
    w.BaseEnd(fresh);
    w.DrawPart(0x00FF00, 0xFF0000, 3, 1, fresh);
    if (w.v < 400) {
        w.b.u32(0x00FF00).u32(0xFF0000).i32(3).i32(1);
    }
}

void Text(Writer& w, const platform::LogFont& font) {
    const clsTextObj fresh;
    w.Tag("clsTextObj").BaseStart("Label", platform::Rect(0, 0, 80, 40));
    w.NoAnchors();
    w.BaseEnd(fresh);
    w.DrawPart(kNone, 0x000000, 1, 0, fresh);
    if (w.v < 400) {
        w.b.u32(kNone).u32(0x000000).i32(1).i32(0).u32(0).u32(0);
    }
    // The text is 9 bytes with its CR LF pair, and a load and save that reduced the pair to one
    // line feed would fail the comparison.
    w.Str("Hi\r\nthere");
    w.b.i32(2).i32(0);
    if (w.v >= 400) {
        w.b.u32(fresh.m_textColor);
    }
    w.Font(font);
}

void Line(Writer& w) {
    const clsLineObj fresh;
    w.Tag("clsLineObj").BaseStart("Arrow", platform::Rect(5, 5, 55, 35));
    w.b.i32(0).u8(0).u16(0); // link: corner 0, not swapped, no ends
    w.BaseEnd(fresh);
    // A new line's fill, width and pen are expected here, while the older record below begins with
    // 7 and 8. A loader that put those two into the drawing part would show up in the saved file.
    w.DrawPart(fresh.m_fillColor, 0x0000FF, fresh.m_lineWidth, fresh.m_penStyle, fresh);
    if (w.v < 400) {
        w.b.u32(7).u32(8).u32(0x0000FF);
    }
    w.b.i32(2).u16(12).u32(kNone).i32(3).i32(16);
}

// Serves the polyline and the two classes written like it. The object passed as fresh must be of
// the class named, because its styles and arrowhead values are those the saved file is expected to
// hold.
void Polyline(Writer& w, const char* className, const clsPolyLineObj& fresh) {
    w.Tag(className).BaseStart("Stroke", platform::Rect(10, 10, 60, 40));
    w.b.u32(0xEFBF3449);
    w.NoAnchors();
    w.BaseEnd(fresh);
    w.DrawPart(kNone, 0x000000, 15, 0, fresh);
    if (w.v < 400) {
        // The older record puts the two numbers before the colours, the reverse of the drawing
        // part's order.
        w.b.i32(0).i32(15).u32(kNone).u32(0x000000);
    }
    w.b.i32(1).u16(20);
    if (w.v >= 400) {
        w.b.i32(fresh.m_arrowheadType).i32(fresh.m_arrowheadLength);
    }
    // Three vertices, each an x and a y. Measured from the centre of the box, (35, 25), they are
    // its corners (10, 10), (60, 10) and (60, 40).
    w.b.u16(3).i32(-25).i32(-15).i32(25).i32(-15).i32(25).i32(15);
}

void Image(Writer& w) {
    const clsBitmapObj fresh;
    w.Tag("clsBitmapObj").BaseStart("Picture", platform::Rect(0, 0, 2, 1));
    w.NoAnchors();
    w.BaseEnd(fresh);
    w.DrawPart(fresh.m_fillColor, fresh.m_lineColor, fresh.m_lineWidth, fresh.m_penStyle, fresh);
    w.b.u32(0x00FF00).u32(255).u32(0);
    if (w.v >= 400) {
        w.b.i32(fresh.m_opacity);
    }
    // The picture is an archived object inside the bitmap object, so it needs a tag of its own and
    // takes part in the shared count.
    w.Tag("clsExtDib");
    w.b.u16(1).u8(0).u8(0).u32(kNone).u32(62).raw(testsupport::RedBlueBmp());
}

// The file: settings, an empty background frame, then one frame holding every object type.
QByteArray EveryObjectFile(int version, const platform::LogFont& font) {
    Writer w(version);
    // Writes the root object of a frame or of the background. It repeats the object base by hand
    // because its rectangle is empty and its root byte is 1, where BaseEnd writes 0.
    const auto root = [&](const char* name, uint32_t colour) {
        w.Tag("clsLumenViewObj").Str(name);
        w.b.u16(0).u16(0).u16(0).u16(0).u32(uint32_t(version)).u32(1).u32(1).i16(-1).u8(0);
        w.b.u8(1).f64(0.0);
        if (version >= 400) {
            w.b.u32(0).u32(0);
        }
        w.b.u32(colour).i32(25);
        w.Font(font);
    };
    w.Str(QStringLiteral("QLR%1").arg(version).toLatin1().constData());
    w.Str("https://www.orlend-soft.example/quillaret/");
    w.b.u32(0).i32(0).i32(1).i32(25).i32(320).i32(240);
    // A version-100 file has no background, yet the expected file does. Loading must therefore
    // leave the document a background equal to the one written here, with the same name, colour
    // and font.
    if (version >= 300) {
        w.b.u32(kNone);
        if (version < 400) {
            w.b.u32(0);
        }
        root("Background", kNone);
        // No objects and an empty text, as the count of 8 and the empty string close the frame
        // below. The background has no clsPage tag of its own, only that of its root.
        w.b.u16(0).u8(0);
    }
    w.b.u16(1);
    w.Tag("clsPage");
    root("Frame1", 0xFFFFFF);
    // Must equal the number of objects written below, since a reader takes that many tags from
    // here on.
    w.b.u16(8);
    Rectangle(w);
    Ellipse(w);
    Text(w, font);
    Line(w);
    Polyline(w, "clsPolyLineObj", clsPolyLineObj());
    Polyline(w, "clsBrushObj", clsBrushObj());
    Polyline(w, "clsPenObj", clsPenObj());
    Image(w);
    w.Str("");
    return w.b.data();
}

} // namespace

TEST_F(AnimationTest, AFrameOfEveryObjectTypeLoadsFromEveryVersion) {
    QTemporaryDir folder;
    // The font is taken from a new document's background, because the version-100 file stores none
    // for it and the saved file shows the document's own. It is copied, as the document is
    // replaced in the loop.
    const platform::LogFont font = Doc().Background().GetRootObject()->m_frameFont.LogFont();
    const QByteArray expected = EveryObjectFile(400, font);
    for (int version : {100, 300, 400}) {
        const QString in = folder.filePath(QStringLiteral("in%1.qlr").arg(version));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EveryObjectFile(version, font));
        file.close();
        // A new document for each version, so that nothing read from the file before can stand in
        // for a field this one lacks.
        animation = std::make_unique<clsOrvex>();
        ASSERT_TRUE(Doc().OnOpenDocument(in)) << version;
        ASSERT_EQ(Doc().GetFrameCount(), 1);
        EXPECT_EQ(Doc().GetFrame(0)->GetObjects().GetSize(), 8);
        const QString out = folder.filePath(QStringLiteral("out.qlr"));
        ASSERT_TRUE(Doc().OnSaveDocument(out));
        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(SameBytes(expected, saved.readAll())) << "version " << version;
    }
}

// A frame of three objects of each kind, turned, coloured and stacked as a user leaves them,
// saved and opened again: every object comes back in its place with its rectangle, angle and
// properties.
TEST_F(AnimationTest, AFrameOfSeveralObjectsOfEveryKindComesBackFromItsFile) {
    ShowInView();
    MakeFrames(2, 1);
    clsPage* frame = Doc().GetFrame(1);
    frame->GetRootObject()->m_displayTime = 45;
    frame->GetRootObject()->m_name = QStringLiteral("busy");
    struct Made {
        std::string kind;
        platform::Rect rect;
        double angle;
        platform::COLORREF fill;
    };
    std::vector<Made> made;
    const auto add = [&](std::unique_ptr<clsLumenObj> object, int n) {
        // Position and size both grow with n, so no two boxes are alike: n = 3 gives (61, 45, 117,
        // 89), which is 56 by 44.
        const platform::Rect rect(10 + 17 * n, 12 + 11 * n, 60 + 19 * n, 50 + 13 * n);
        object->InitNew(view.get(), &rect, false);
        object->m_fillColor = platform::RGB(n * 10, 255 - n * 10, 7);
        // Objects whose number divides by 3 stay upright, as do those that cannot be turned; a
        // turned number 4 stands at 60 degrees.
        const double angle = object->IsRotatable() && n % 3 != 0 ? 15.0 * n : 0.0;
        if (angle != 0.0) {
            object->SetAngle(angle);
            object->Update(true, 0);
        }
        // Noted after the turn, so that the bounds compared later are those the object has when
        // saved, and before the move below, which leaves the pointer empty.
        made.push_back({object->GetRuntimeClass().name, object->GetTracker()->m_rectBounds, angle,
                        object->m_fillColor});
        frame->GetObjects().Add(std::move(object));
    };
    // Fifteen rounds give three of each kind in turn, and n is also the object's place in the
    // stack.
    for (int n = 0; n < 15; ++n) {
        switch (n % 5) {
        case 0:
            add(std::make_unique<clsRectObj>(), n);
            break;
        case 1:
            add(std::make_unique<clsCircleObj>(), n);
            break;
        case 2:
            add(std::make_unique<clsLineObj>(), n);
            break;
        case 3: {
            auto text = std::make_unique<clsTextObj>();
            text->SetTextContent(QStringLiteral("words %1").arg(n));
            add(std::move(text), n);
            break;
        }
        default: {
            auto picture = std::make_unique<clsBitmapObj>();
            // As large as its box, which the Fixed Original Size layout keeps.
            QImage pixels(50 + 2 * n, 38 + 2 * n, QImage::Format_RGB32);
            // The fill, the transparent colour and the opacity all depend on n, so pictures
            // exchanged on the way through the file would be noticed.
            pixels.fill(qRgb(n, 2 * n, 3 * n));
            picture->Picture().CreateFromBitmap(pixels, 24, false);
            picture->m_transparent = platform::RGB(n, 2 * n, 3 * n);
            picture->m_opacity = 40 + n;
            picture->m_layout = clsBitmapObj::kLayoutFixed;
            picture->m_keepAspectRatio = 0;
            add(std::move(picture), n);
            break;
        }
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("busy.qlr"));
    ASSERT_TRUE(Doc().OnSaveDocument(path));

    // Opened as a second animation beside the one shown.
    clsOrvex reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    ASSERT_EQ(reopened.GetFrameCount(), 2);
    clsPage* read = reopened.GetFrame(1);
    EXPECT_EQ(read->GetRootObject()->m_displayTime, 45);
    EXPECT_EQ(read->GetRootObject()->m_name, QStringLiteral("busy"));
    clsOwnedObjArray& objects = read->GetObjects();
    ASSERT_EQ(objects.GetSize(), int(made.size()));
    for (int k = 0; k < objects.GetSize(); ++k) {
        SCOPED_TRACE(k);
        // The lists are compared by index, which checks the stacking order along with the kinds.
        EXPECT_EQ(objects[k]->GetRuntimeClass().name, made[size_t(k)].kind);
        EXPECT_EQ(objects[k]->GetTracker()->m_rectBounds, made[size_t(k)].rect);
        // Compared without a tolerance: the angles are whole multiples of 15, which a double holds
        // exactly.
        EXPECT_EQ(objects[k]->GetTracker()->m_dAngle, made[size_t(k)].angle);
        EXPECT_EQ(objects[k]->m_fillColor, made[size_t(k)].fill);
        QString words;
        // The text was made with the object's number, which is also its index here: the object at
        // 8 must say "words 8". Objects without text are passed over.
        if (objects[k]->GetTextContent(&words)) {
            EXPECT_EQ(words, QStringLiteral("words %1").arg(k));
        }
        if (const auto* picture = dynamic_cast<const clsBitmapObj*>(objects[k])) {
            EXPECT_EQ(picture->m_transparent, platform::RGB(k, 2 * k, 3 * k));
            EXPECT_EQ(picture->m_opacity, 40 + k);
            EXPECT_EQ(picture->m_layout, int(clsBitmapObj::kLayoutFixed));
            EXPECT_EQ(picture->m_keepAspectRatio, 0);
        }
    }
}
