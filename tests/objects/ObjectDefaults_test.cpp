// The per-class default files: written and read back for every object type, the option
// layer over them, and damaged files ignored whole with a message that names them.

#include "ObjectDoubles.h"

#include "image/ExtDib.h"
#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/AppPaths.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using platform::Rect;
using platform::RGB;

namespace {

using Factory = std::unique_ptr<clsLumenObj> (*)();
template <typename T> std::unique_ptr<clsLumenObj> Make() {
    return std::make_unique<T>();
}

struct Kind {
    const char* name;
    Factory make;
};

const Kind kKinds[] = {
    {"clsRectObj", Make<clsRectObj>},         {"clsCircleObj", Make<clsCircleObj>},
    {"clsTextObj", Make<clsTextObj>},         {"clsLineObj", Make<clsLineObj>},
    {"clsPolyLineObj", Make<clsPolyLineObj>}, {"clsBrushObj", Make<clsBrushObj>},
    {"clsPenObj", Make<clsPenObj>},           {"clsBitmapObj", Make<clsBitmapObj>},
};

// The message a damaged default file gives: it names the file and says what is wrong.
void ExpectDamagedFileMessage(const testsupport::ScriptedPrompts& prompts, const QString& path) {
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    const QString& said = prompts.Prompts()[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("The default file of new objects of this kind "
                                               "cannot be read; they take the program's own "
                                               "defaults.\n") +
                                path + QStringLiteral("\n\nThe file ")))
        << said.toStdString();
}

class ObjectDefaults : public ::testing::Test {
protected:
    ObjectDefaults() : view(&page) {
        RegisterTestClasses();
        env.currentPage = &page;
        env.activeView = &view;
    }
    ~ObjectDefaults() override {
        for (const Kind& kind : kKinds) {
            QFile::remove(kind.make()->GetDefaultFilePath());
        }
    }

    // A new object of the kind as insertion makes it, defaults applied.
    std::unique_ptr<clsLumenObj> New(const Kind& kind, const Rect* rect = nullptr) {
        std::unique_ptr<clsLumenObj> object = kind.make();
        object->InitNew(&view, rect, true);
        return object;
    }

    // The record of a new object when no default file is read.
    QByteArray BuiltIn(const Kind& kind) {
        const QString path = kind.make()->GetDefaultFilePath();
        QFile::rename(path, path + ".aside");
        const QByteArray record = StoreRecord(*New(kind));
        QFile::rename(path + ".aside", path);
        return record;
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A bitmap object with a 4 x 2 picture, stored as its class's default file.
    QByteArray StoreBitmapDefault() {
        clsBitmapObj bitmap;
        const Rect rect(0, 0, 40, 20);
        bitmap.InitNew(&view, &rect, true);
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(qRgb(0, 128, 255));
        bitmap.Picture().CreateFromBitmap(picture, 24, false);
        bitmap.Picture().SetSourceKind(clsExtDib::kindMade);
        EXPECT_TRUE(bitmap.SerializeDefault(clsLumenObj::kStoreDefault));
        QFile file(bitmap.GetDefaultFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

TEST_F(ObjectDefaults, EveryTypeWritesItsDefaultFileAndANewObjectReadsItBack) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<clsLumenObj> stored = New(kind);
        stored->m_name = QStringLiteral("Stored");
        ASSERT_TRUE(stored->SerializeDefault(clsLumenObj::kStoreDefault));
        EXPECT_EQ(stored->GetDefaultFilePath(), platform::ConfigFolder() + kind.name);

        // The file holds the whole record; a new object then lays the options over it.
        std::unique_ptr<clsLumenObj> loaded = kind.make();
        ASSERT_TRUE(loaded->SerializeDefault(clsLumenObj::kLoadDefault));
        EXPECT_EQ(StoreRecord(*loaded), StoreRecord(*stored));
        EXPECT_EQ(New(kind)->GetName(), QStringLiteral("Stored"));
    }
}

TEST_F(ObjectDefaults, TheOptionsWinOverTheFileForTheFieldsTheyCover) {
    env.options.ObjPenWidth = 7;
    env.options.ObjTextColor = RGB(1, 2, 3);
    clsTextObj stored;
    stored.InitNew(&view, nullptr, true);
    stored.m_text = QStringLiteral("Hello");
    stored.m_alignment = clsTextObj::kAlignLeft;
    ASSERT_TRUE(stored.SerializeDefault(clsLumenObj::kStoreDefault));
    clsLineObj line;
    line.InitNew(&view, nullptr, true);
    line.m_arrowhead = 3;
    ASSERT_TRUE(line.SerializeDefault(clsLumenObj::kStoreDefault));

    env.options.ObjPenWidth = 2;
    env.options.ObjTextColor = RGB(9, 9, 9);
    env.options.ObjSizeX = 60;
    clsTextObj text;
    text.InitNew(&view, nullptr, true);
    EXPECT_EQ(text.m_text, QStringLiteral("Hello")); // from the file
    EXPECT_EQ(text.m_alignment, clsTextObj::kAlignLeft);
    EXPECT_EQ(text.m_lineWidth, 2); // from the options
    EXPECT_EQ(text.m_textColor, RGB(9, 9, 9));
    EXPECT_EQ(text.GetBoundRect(false).Width(), 60);
    clsLineObj newLine;
    newLine.InitNew(&view, nullptr, true);
    EXPECT_EQ(newLine.m_arrowhead, 3);
}

TEST_F(ObjectDefaults, ADamagedFileIsIgnoredWholeWithAMessageNamingIt) {
    // Cut short at every offset (every count then runs past the bytes left), a record with
    // bytes after it, and a record of another class under this class's name.
    for (int k : {2, 4}) { // text and polyline: strings, a point list, arrowheads
        const Kind& kind = kKinds[k];
        SCOPED_TRACE(kind.name);
        const QByteArray builtIn = BuiltIn(kind);
        const Rect rect(10, 20, 90, 70);
        std::unique_ptr<clsLumenObj> stored = New(kind, &rect);
        stored->m_name = QStringLiteral("Stored");
        const QString path = stored->GetDefaultFilePath();
        const QByteArray good = StoreRecord(*stored);
        std::vector<QByteArray> damaged;
        for (int n = 0; n < good.size(); ++n) {
            damaged.push_back(good.left(n));
        }
        damaged.push_back(good + QByteArray(1, '\0'));
        damaged.push_back(StoreRecord(*New(kKinds[k == 2 ? 3 : 0], &rect)));
        for (const QByteArray& bytes : damaged) {
            SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
            WriteFile(path, bytes);
            testsupport::ScriptedPrompts prompts;
            prompts.ExpectMessageBox(platform::IDOK);
            EXPECT_EQ(StoreRecord(*New(kind)), builtIn);
            ExpectDamagedFileMessage(prompts, path);
        }
        // The next new objects read the same file: the user has heard of it.
        testsupport::ScriptedPrompts quiet;
        EXPECT_EQ(StoreRecord(*New(kind)), builtIn);
        EXPECT_TRUE(quiet.Prompts().empty());
    }
}

TEST_F(ObjectDefaults, APictureOfAnUnknownClassOrOfAnotherBaseIsIgnored) {
    const Kind& bitmap = kKinds[7];
    const QByteArray builtIn = BuiltIn(bitmap);
    const QByteArray good = StoreBitmapDefault();
    ASSERT_TRUE(good.contains("clsExtDib"));
    const QString path = bitmap.make()->GetDefaultFilePath();
    EXPECT_NE(StoreRecord(*New(bitmap)), builtIn); // the sound file is read

    for (const char* name : {"clsXxxDib", "clsPenObj"}) {
        SCOPED_TRACE(name);
        QByteArray bytes = good;
        bytes.replace("clsExtDib", name);
        WriteFile(path, bytes);
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessageBox(platform::IDOK);
        EXPECT_EQ(StoreRecord(*New(bitmap)), builtIn);
        ExpectDamagedFileMessage(prompts, path);
    }
}

TEST_F(ObjectDefaults, WithoutAFileTheOptionsAloneGiveTheValues) {
    env.options.ObjSizeX = 120;
    env.options.ObjSizeY = 40;
    env.options.ObjFrgndColor = RGB(0, 0, 200);
    env.options.ObjPenWidth = 4;
    testsupport::ScriptedPrompts prompts;
    std::unique_ptr<clsLumenObj> rect = New(kKinds[0]);
    auto* drawn = dynamic_cast<clsLumenDrawObj*>(rect.get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(rect->GetBoundRect(false).GetSize(), platform::Size(120, 40));
    EXPECT_EQ(rect->m_lineColor, RGB(0, 0, 200));
    EXPECT_EQ(drawn->m_lineWidth, 4);
    EXPECT_TRUE(prompts.Prompts().empty()); // a missing file is no fault
}

} // namespace
