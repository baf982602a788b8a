// Every value a user can set, at the smallest and the largest the program takes, saved in an
// animation file and opened again: each object kind's Property Sheet rows, a frame's display
// time, colour and name, and the animation's settings. The values come back as they were
// set, every other row of the objects and frames comes back as it was, and each frame draws
// as it drew before it was saved.

#include "AnimationFixture.h"

#include "objects/BitmapObj.h"
#include "objects/BorderProperties.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/FontDesc.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "objects/properties/PropListModel.h"
#include "platform/Color.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using platform::Rect;

constexpr platform::COLORREF kBlack = platform::RGB(0, 0, 0);
constexpr platform::COLORREF kWhite = platform::RGB(255, 255, 255);
// Arrowheads, line widths and fonts reach this far beyond an object's rectangle.
constexpr int kReach = 64;

// A value as the Property Sheet takes it: the text typed for a number or a text, the value
// of the choice picked, the colour, the font or the picture chosen.
using Typed = QVariant;

QVariant Colour(platform::COLORREF colour) {
    return QVariant::fromValue(uint(colour));
}
const std::vector<Typed> kColours = {Colour(platform::kColorNone), Colour(kBlack), Colour(kWhite)};

// One row of the sheet and the values a user gives it: its smallest and its largest, the
// first and last choice, no colour, black and white. An object may keep a value of its own
// in place of the one given (a text box as large as its text).
struct Row {
    unsigned property;
    std::vector<Typed> values;
    bool keptAsGiven = true;
};

// A font of the points (1 to 1638: what the font size box takes) on a screen of 96 dots an
// inch, as a font dialog gives it.
QVariant Font(int points) {
    platform::LogFont font;
    font.lfHeight = -points * 96 / 72;
    font.lfWeight = 400;
    font.SetFaceName(QStringLiteral("Liberation Sans"));
    return QVariant::fromValue(font);
}

// One kind of object as a user makes it, and the rows of its sheet.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<clsLumenObj>()> make; // none: the frame itself
    std::vector<Row> rows;
};

// The rows every object has; its size kept as given unless it fits its content.
std::vector<Row> Placed(std::vector<Row> rows, bool fitsContent = false) {
    const std::vector<Row> placed = {
        {clsLumenObj::kPropName, {QString(), QString(40, QLatin1Char('n'))}},
        {clsLumenObj::kPropLeft, {QStringLiteral("-1600"), QStringLiteral("1600")}},
        {clsLumenObj::kPropTop, {QStringLiteral("-1600"), QStringLiteral("1600")}},
        {clsLumenObj::kPropWidth, {QStringLiteral("1"), QStringLiteral("3200")}, !fitsContent},
        {clsLumenObj::kPropHeight, {QStringLiteral("1"), QStringLiteral("3200")}, !fitsContent},
    };
    rows.insert(rows.begin(), placed.begin(), placed.end());
    return rows;
}

const Row kDrawingStyle = {clsLumenDrawObj::kPropDrawingStyle, {0, 1}};
const Row kTurned = {clsLumenObj::kPropRotationAngle,
                     {QStringLiteral("-359.5"), QStringLiteral("359.5")}};

// The rows of a rectangle's border, which the ellipse and the text box share.
std::vector<Row> Bordered(std::vector<Row> rows, bool fitsContent = false) {
    const std::vector<Row> border = {
        {clsLumenObj::kPropFillColor, kColours},
        kTurned,
        kDrawingStyle,
        {kPropBorderStyle, {0, 2}},
        {kPropBorderColor, kColours},
        {kPropBorderWidth, {QStringLiteral("0"), QStringLiteral("100")}},
    };
    rows.insert(rows.begin(), border.begin(), border.end());
    return Placed(rows, fitsContent);
}

// The rows of a stroke; with arrowheads, theirs.
std::vector<Row> Stroked(bool arrowheads, std::vector<Row> rows = {}) {
    const std::vector<Row> stroke = {
        {clsLumenObj::kPropLineColor, kColours},
        {clsLumenDrawObj::kPropLineWidth, {QStringLiteral("0"), QStringLiteral("100")}},
        kDrawingStyle,
        {clsLumenDrawObj::kPropLineStyle, {0, 2}},
    };
    rows.insert(rows.begin(), stroke.begin(), stroke.end());
    if (arrowheads) {
        const std::vector<Row> heads = {
            {clsBaseLineObj::kPropArrowhead, {0, 3}},
            {clsBaseLineObj::kPropArrowheadType, {1, 5}},
            {clsBaseLineObj::kPropArrowheadHeight, {QStringLiteral("2"), QStringLiteral("99")}},
            {clsBaseLineObj::kPropArrowheadLength, {QStringLiteral("2"), QStringLiteral("99")}},
        };
        rows.insert(rows.end(), heads.begin(), heads.end());
    }
    return Placed(rows);
}

// The row of the property on the sheet showing the list, given the value; false when the
// sheet shows no such row or refuses the value.
bool Give(clsPropListModel& sheet, unsigned property, const Typed& value) {
    const int tabs = sheet.FillList(0);
    for (int tab = 0; tab < tabs; ++tab) {
        sheet.FillList(tab);
        for (int row = 0; row < sheet.rowCount(); ++row) {
            if (sheet.PropertyAt(row)->GetPropertyId() == property) {
                return sheet.setData(sheet.index(row, clsPropListModel::kValueColumn), value);
            }
        }
    }
    return false;
}

// The value as the row shows and holds it: a font in its whole text form (a picture's pixels
// are seen drawn).
QString Shown(const clsPropObj& row) {
    QString text;
    if (row.GetKind() == clsPropObj::kFont) {
        row.GetText(&text);
        return text;
    }
    return row.GetValueText();
}

// Every row the sheet shows of the object, by name (as text a failure shows readably).
std::map<std::string, std::string> Rows(clsLumenObj& object) {
    clsPropList list;
    object.GetProperties(list, true);
    std::map<std::string, std::string> rows;
    for (int i = 0; i < list.GetSize(); ++i) {
        rows[list[i]->GetName().toStdString()] = Shown(*list[i]).toStdString();
    }
    return rows;
}

// The row holds the value given: the text typed, the choice or colour picked, the font chosen.
bool Holds(clsLumenObj& object, unsigned property, const Typed& value) {
    const std::unique_ptr<clsPropObj> row = object.CreateProperty(property, true);
    if (!row) {
        return false;
    }
    long number = 0;
    QString text;
    switch (row->GetKind()) {
    case clsPropObj::kChoice:
    case clsPropObj::kColor:
    case clsPropObj::kLabelledColor:
        return row->GetLong(&number) && int32_t(number) == int32_t(value.toLongLong());
    case clsPropObj::kFont:
        return row->GetText(&text) && text == clsFontDesc::ToText(value.value<platform::LogFont>());
    case clsPropObj::kImage: {
        const auto* picture = dynamic_cast<const clsBitmapObj*>(&object);
        const clsExtDib* given = value.value<const clsExtDib*>();
        return picture && picture->Picture().GetWidth() == given->GetWidth() &&
               picture->Picture().GetHeight() == given->GetHeight();
    }
    default:
        return row->GetValueText() == value.toString();
    }
}

// What a frame shows of itself and its objects: every row of its sheet and of theirs.
std::vector<std::map<std::string, std::string>> Sheets(clsPage& frame) {
    std::vector<std::map<std::string, std::string>> sheets = {Rows(*frame.GetRootObject())};
    clsOwnedObjArray& objects = frame.GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        sheets.push_back(Rows(*objects[i]));
    }
    return sheets;
}

// Where a frame draws: its page, and each object's rectangle with what reaches beyond it.
std::vector<Rect> DrawnAreas(clsPage& frame, QSize page) {
    std::vector<Rect> areas = {Rect(0, 0, page.width(), page.height())};
    clsOwnedObjArray& objects = frame.GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        Rect bounds = objects[i]->GetBoundRect(false);
        bounds.NormalizeRect();
        bounds.InflateRect(kReach, kReach);
        areas.push_back(bounds);
    }
    return areas;
}

// The frame as the view draws it, over grey, on each area.
std::vector<QImage> Drawn(clsLumenView& view, clsPage& frame, const std::vector<Rect>& areas) {
    std::vector<QImage> drawn;
    for (const Rect& area : areas) {
        QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        QPainter painter(&image);
        painter.translate(-area.left, -area.top);
        view.PaintPage(painter, area, &frame);
        drawn.push_back(std::move(image));
    }
    return drawn;
}

} // namespace

class SavedPropertyEdgesTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ShowInView();
        ASSERT_TRUE(folder.isValid());
        QImage pixels(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                pixels.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 3));
            }
        }
        picture.CreateFromBitmap(pixels, 24, false);
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(qRgb(200, 20, 90));
        onePixel.CreateFromBitmap(dot, 24, false);
    }

    // A new object of the class with the defaults of new objects, on the view; drawn to the
    // rectangle when one is given.
    template <typename T> std::unique_ptr<clsLumenObj> New(std::optional<Rect> drawn = {}) {
        auto object = std::make_unique<T>();
        object->InitNew(view.get(), nullptr, true);
        if (drawn) {
            object->SetRect(*drawn);
            object->Update(true, 0);
        }
        return object;
    }
    // A stroke through three points, open, with an arrowhead at both ends when asked.
    template <typename T> std::unique_ptr<clsLumenObj> Stroke(bool arrowheads) {
        auto stroke = std::make_unique<T>();
        stroke->InitNew(view.get(), nullptr, true);
        stroke->SetVertices({{12, 10}, {90, 26}, {40, 75}});
        stroke->m_arrowhead = arrowheads ? clsBaseLineObj::kArrowBoth : clsBaseLineObj::kArrowNone;
        return stroke;
    }

    // The file opened as File > Open opens it: read into a new animation, then shown.
    bool Reopen(const QString& path) {
        environment->active = nullptr;
        view.reset();
        animation = std::make_unique<clsOrvex>();
        const bool opened = Doc().OnOpenDocument(path);
        ShowInView();
        return opened;
    }

    std::vector<Kind> Kinds() {
        const QVariant pictures[] = {QVariant::fromValue<const clsExtDib*>(&onePixel),
                                     QVariant::fromValue<const clsExtDib*>(&picture)};
        return {
            {"rectangle", [this] { return New<clsRectObj>(); }, Bordered({})},
            // Not a circle, which never stays turned.
            {"ellipse", [this] { return New<clsCircleObj>(Rect(0, 0, 120, 70)); }, Bordered({})},
            {"text", [this] { return New<clsTextObj>(); },
             Bordered({{clsLumenObj::kPropFont, {Font(1), Font(1638)}},
                       {clsTextObj::kPropText, {QString(), QStringLiteral("Abc\r\nxyz")}},
                       {clsTextObj::kPropAlignment, {0, 6, 2}},
                       {clsTextObj::kPropTextColor, kColours}},
                      true)},
            {"line",
             [this] {
                 auto line = New<clsLineObj>();
                 static_cast<clsBaseLineObj&>(*line).m_arrowhead = clsBaseLineObj::kArrowBoth;
                 return line;
             },
             Stroked(true)},
            {"open polyline", [this] { return Stroke<clsPolyLineObj>(true); }, Stroked(true)},
            {"closed polyline", [this] { return New<clsPolyLineObj>(); },
             Stroked(false, {{clsLumenObj::kPropFillColor, kColours}})},
            {"brush stroke", [this] { return Stroke<clsBrushObj>(false); }, Stroked(false)},
            {"pen stroke", [this] { return Stroke<clsPenObj>(true); }, Stroked(true)},
            {"image",
             [this] {
                 auto image = New<clsBitmapObj>();
                 // Its sides given apart: the aspect ratio not kept.
                 static_cast<clsBitmapObj&>(*image).m_keepAspectRatio = 0;
                 QSize size;
                 image->SetImagePicture(picture, picture.SelectIntoDC(&size));
                 EXPECT_TRUE(image->AcquireContent());
                 return image;
             },
             Placed({{clsBitmapObj::kPropEditImage, {pictures[0], pictures[1]}},
                     {clsBitmapObj::kPropLayout, {8, 255}},
                     {clsBitmapObj::kPropKeepAspectRatio, {0, 1}},
                     {clsBitmapObj::kPropOpacity, {QStringLiteral("0"), QStringLiteral("100")}},
                     {clsBitmapObj::kPropTransparentColor, kColours}})},
            {"frame",
             nullptr,
             {{clsLumenViewObj::kPropDisplayTime, {QStringLiteral("1"), QStringLiteral("30000")}},
              {clsLumenViewObj::kPropColor, kColours},
              {clsLumenViewObj::kPropFrameName, {QString(), QString(40, QLatin1Char('f'))}}}},
        };
    }

    QTemporaryDir folder;
    clsExtDib picture;
    clsExtDib onePixel;
};

TEST_F(SavedPropertyEdgesTest, EveryValueAtItsEdgesComesBackFromTheFileAndDrawsAsBefore) {
    // Each value given on a frame of its own: to its object, made as the user makes one of
    // its kind, or to the frame.
    struct Given {
        std::string what;
        std::function<std::unique_ptr<clsLumenObj>()> make;
        unsigned property;
        Typed value;
        bool kept;
    };
    std::vector<Given> given;
    for (const Kind& kind : Kinds()) {
        for (const Row& row : kind.rows) {
            for (const Typed& value : row.values) {
                given.push_back({std::string(kind.name) + ", " +
                                     platform::StringTable::Text(row.property).toStdString() +
                                     " given " + value.toString().left(12).toStdString(),
                                 kind.make, row.property, value, row.keptAsGiven});
            }
        }
    }
    MakeFrames(int(given.size()), 0);
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(given[i].what);
        ASSERT_TRUE(Doc().SetCurrentFrame(int(i)));
        clsPage& frame = *Doc().GetFrame(int(i));
        auto list = std::make_unique<clsPropList>();
        clsPropListModel sheet;
        if (given[i].make) {
            std::unique_ptr<clsLumenObj> made = given[i].make();
            clsLumenObj* object = made.get();
            frame.GetObjects().Add(std::move(made));
            object->GetProperties(*list, true);
            sheet.SetObjectProperties(std::move(list), object);
        } else {
            frame.GetRootObject()->GetProperties(*list, true);
            sheet.SetFrameProperties(std::move(list), frame.GetRootObject());
        }
        EXPECT_TRUE(Give(sheet, given[i].property, given[i].value))
            << sheet.LastError().toStdString();
    }

    // What each frame holds and draws before it is saved.
    const QSize page = Options().PageSize().ToQSize();
    std::vector<std::vector<std::map<std::string, std::string>>> sheets;
    std::vector<std::vector<Rect>> areas;
    std::vector<std::vector<QImage>> drawn;
    for (int i = 0; i < Doc().GetFrameCount(); ++i) {
        clsPage& frame = *Doc().GetFrame(i);
        sheets.push_back(Sheets(frame));
        areas.push_back(DrawnAreas(frame, page));
        drawn.push_back(Drawn(*view, frame, areas.back()));
    }
    const QString path = folder.filePath(QStringLiteral("edges.qlr"));
    ASSERT_TRUE(Doc().OnSaveDocument(path));

    ASSERT_TRUE(Reopen(path));
    ASSERT_EQ(Doc().GetFrameCount(), int(given.size()));
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(given[i].what);
        ASSERT_TRUE(Doc().SetCurrentFrame(int(i)));
        clsPage& frame = *Doc().GetFrame(int(i));
        clsLumenObj* target = !given[i].make                      ? frame.GetRootObject()
                              : frame.GetObjects().GetSize() == 1 ? frame.GetObjects()[0]
                                                                  : nullptr;
        ASSERT_NE(target, nullptr);
        if (given[i].kept) {
            EXPECT_TRUE(Holds(*target, given[i].property, given[i].value));
        }
        EXPECT_EQ(Sheets(frame), sheets[i]);
        EXPECT_EQ(DrawnAreas(frame, page), areas[i]);
        EXPECT_EQ(Drawn(*view, frame, areas[i]), drawn[i]);
    }
}

TEST_F(SavedPropertyEdgesTest, AnimationSettingsAtTheirEdgesComeBackFromTheFile) {
    // Looping, repeat count, display time, width, height and transparent colour, each at its
    // smallest in one file and its largest in the other: a wide and a tall animation.
    const AnimationSettings edges[] = {{0, 0, 1, 10, 1600, kBlack},
                                       {1, 30000, 30000, 1600, 10, kWhite}};
    for (size_t e = 0; e < std::size(edges); ++e) {
        SCOPED_TRACE(e);
        const AnimationSettings& set = edges[e];
        ShowNewAnimation();
        MakeFrames(2, 1);
        // Shapes in both colours that may be the transparent one, on a frame of each.
        for (int f = 0; f < 2; ++f) {
            Doc().GetFrame(f)->GetRootObject()->m_fillColor = f == 0 ? kWhite : kBlack;
            std::unique_ptr<clsLumenObj> box = New<clsRectObj>();
            box->m_fillColor = f == 0 ? kBlack : kWhite;
            box->m_lineColor = f == 0 ? kWhite : kBlack;
            Doc().GetFrame(f)->GetObjects().Add(std::move(box));
            Doc().GetFrame(f)->GetObjects().Add(New<clsTextObj>());
        }
        windows->animationProperties = [&set](AnimationSettings& settings) { settings = set; };
        Doc().OnCommand(cmd::kAnimationProperties);
        ASSERT_EQ(AnimationSettingsOf(Options()), set);

        const QSize page(set.width, set.height);
        std::vector<std::vector<Rect>> areas;
        std::vector<std::vector<QImage>> drawn;
        for (int f = 0; f < 2; ++f) {
            areas.push_back(DrawnAreas(*Doc().GetFrame(f), page));
            drawn.push_back(Drawn(*view, *Doc().GetFrame(f), areas.back()));
        }
        const QString path = folder.filePath(QStringLiteral("settings%1.qlr").arg(e));
        ASSERT_TRUE(Doc().OnSaveDocument(path));
        // The other file's settings are the program's when this one is opened.
        StoreAnimationSettings(edges[1 - e], Options());

        ASSERT_TRUE(Reopen(path));
        EXPECT_EQ(AnimationSettingsOf(Options()), set);
        ASSERT_EQ(Doc().GetFrameCount(), 2);
        for (int f = 0; f < 2; ++f) {
            EXPECT_EQ(Drawn(*view, *Doc().GetFrame(f), areas[size_t(f)]), drawn[size_t(f)]) << f;
        }
    }
}
