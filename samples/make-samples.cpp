// make-samples DATAFOLDER: writes the first run's sample animation and its "General Library"
// into the Samples400 folder of the data folder. Both are made as the program makes them: the
// animation from frames and drawing objects saved by the animation document, the library from
// items made of page objects, a text and a picture as a drop makes them, saved by the library.
// Exit 0 when both files were written; 1, with the reason on standard error, when one was not;
// 2 for a wrong command line.

#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "library/Catalog.h"
#include "library/CatalogObj.h"
#include "library/CatalogPaintSettings.h"
#include "library/CatalogTransfer.h"
#include "library/LibraryData.h"
#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjArray.h"
#include "objects/OwnedObjArray.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"
#include "platform/ClipboardFormats.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/StderrPrompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTextStream>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using platform::COLORREF;
using platform::Point;
using platform::Rect;
using platform::RGB;
using Objects = std::vector<std::unique_ptr<clsLumenObj>>;

namespace {

// The colours down to kKey serve both the animation and the library, so a change to kBall, for
// one, alters the moving ball, the library's arrow and its circle together.
constexpr COLORREF kNone = platform::kColorNone;
constexpr COLORREF kSky = RGB(198, 226, 255);
constexpr COLORREF kGrass = RGB(96, 168, 72);
constexpr COLORREF kBall = RGB(220, 40, 40);
constexpr COLORREF kInk = RGB(32, 32, 96);
constexpr COLORREF kGold = RGB(255, 200, 0);
// The picture's ground, shown transparent.
constexpr COLORREF kKey = RGB(255, 0, 255);

// The common start of the drawn objects: T needs a default constructor and the members set here.
// The fields are assigned after InitNew, so the values passed in stand whatever InitNew put there.
template <typename T>
std::unique_ptr<T> Shape(const QString& name, const Rect& rect, COLORREF fill, COLORREF line,
                         int width) {
    auto shape = std::make_unique<T>();
    shape->InitNew(nullptr, &rect, true);
    shape->m_name = name;
    shape->m_fillColor = fill;
    shape->m_lineColor = line;
    shape->m_lineWidth = width;
    return shape;
}

// The box has neither fill nor line, so only its words show unless the caller sets those colours
// afterwards, as WriteLibrary does for its caption.
std::unique_ptr<clsTextObj> Text(const QString& name, const Rect& rect, const QString& text,
                                 int height, bool bold) {
    auto box = Shape<clsTextObj>(name, rect, kNone, kNone, 1);
    box->SetTextContent(text);
    box->m_textColor = kInk;
    platform::LogFont& font = box->m_font.LogFont();
    // By the LOGFONT convention a negative height means the height of the characters, not of the
    // line cell: a height of 20 is stored as -20.
    font.lfHeight = -height;
    font.lfWeight = bold ? platform::LogFont::kWeightBold : platform::LogFont::kWeightNormal;
    return box;
}

std::unique_ptr<clsLineObj> Arrow(const QString& name, const Rect& rect, COLORREF colour,
                                  int width) {
    auto line = Shape<clsLineObj>(name, rect, kNone, colour, width);
    line->m_arrowhead = clsBaseLineObj::kArrowEnd;
    return line;
}

// Shape needs a rectangle before the vertices are known, so the object starts as an empty one at
// the first point, (236, 226, 236, 226) for the pen stroke, and SetVertices then gives it its
// points. The list must hold at least one point, since front() of an empty vector is undefined.
template <typename T>
std::unique_ptr<T> Stroke(const QString& name, const std::vector<Point>& points, COLORREF colour,
                          int width) {
    const Rect start(points.front(), points.front());
    auto stroke = Shape<T>(name, start, kNone, colour, width);
    stroke->SetVertices(points);
    return stroke;
}

// A five-pointed star round the centre, closed (its last vertex is its first).
std::vector<Point> StarPoints(Point centre, int outer, int inner) {
    std::vector<Point> points;
    // Eleven points from ten angles: i % 10 makes the last angle exactly the first, and both take
    // the outer radius, so the star closes without a rounding gap. The start at -pi/2 is straight
    // up, as y grows downwards. With centre (50, 50) and radii 48 and 20, point 0 is (50, 2),
    // point 1 is (62, 34) and point 10 is (50, 2) again.
    for (int i = 0; i <= 10; ++i) {
        const double angle = std::numbers::pi * (i % 10) / 5 - std::numbers::pi / 2;
        const int r = i % 2 == 0 ? outer : inner;
        points.emplace_back(centre.x + int(std::lround(r * std::cos(angle))),
                            centre.y + int(std::lround(r * std::sin(angle))));
    }
    return points;
}

// A sun with rays on the ground colour.
QImage SunPicture(const QColor& ground) {
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(ground);
    // Antialiasing stays off, as it is by default in a QPainter. Smoothed edges would mix the sun
    // with the ground, and those mixed pixels would no longer equal the key colour that Sun makes
    // transparent.
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(255, 160, 0), 3));
    // Eight rays 45 degrees apart, from 14 to 22 pixels off the centre. With half the pen's width
    // they end 23.5 from the centre at 24, still inside the 48 pixels.
    for (int i = 0; i < 8; ++i) {
        const double angle = std::numbers::pi * i / 4;
        painter.drawLine(QPointF(24 + 14 * std::cos(angle), 24 + 14 * std::sin(angle)),
                         QPointF(24 + 22 * std::cos(angle), 24 + 22 * std::sin(angle)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 210, 0));
    painter.drawEllipse(QPointF(24, 24), 12, 12);
    return picture;
}

std::unique_ptr<clsBitmapObj> Sun(const Rect& rect) {
    auto image = std::make_unique<clsBitmapObj>();
    // The ground must be the same colour as kKey, which is set as the transparent colour below;
    // change one without the other and the ground shows as a magenta square.
    image->Picture().CreateFromBitmap(SunPicture(QColor(255, 0, 255)), 24, false);
    // A bitmap made in the program, as the image dialog's New makes one.
    image->Picture().SetSourceKind(clsExtDib::kindMade);
    image->InitNew(nullptr, &rect, true);
    image->m_name = QStringLiteral("Sun");
    image->m_transparent = kKey;
    return image;
}

// Puts the objects on the page, the first listed back-most.
void Place(clsPage& page, Objects objects) {
    // Each insertion at index 0 pushes the earlier ones back: Grass then Sun leaves Sun at 0 and
    // Grass at 1, ahead of whatever the page already held. The page takes ownership.
    for (auto& object : objects) {
        page.GetObjects().InsertAt(0, std::move(object));
    }
}

// A braced initializer list cannot hold unique_ptrs, as its elements can only be copied. The fold
// over the comma operator moves them one by one, left to right, so the back-to-front order of the
// arguments is kept.
template <typename... T> Objects List(std::unique_ptr<T>... objects) {
    Objects list;
    (list.push_back(std::move(objects)), ...);
    return list;
}

// The ball at each frame: where it is, and how long the frame shows.
struct BallStep {
    // The centre of the ball, which reaches 20 pixels each way: (40, 150) gives the rectangle (20,
    // 130, 60, 170).
    Point at;
    int displayTime;
};

bool WriteAnimation(OrvexOptions& options, const QString& path) {
    // These are the application's own options, changed before the document is made because
    // OnNewDocument is given no size. They stay changed afterwards, so the library is made under
    // them too.
    options.PageSizeX = 320;
    options.PageSizeY = 240;
    options.RepeatType = 0; // loops until stopped
    clsOrvex animation;
    animation.OnNewDocument();
    animation.ResetFrames(true);

    // Sky, grass and sun are made once here and not again for each frame.
    clsPage& background = animation.Background();
    background.GetRootObject()->m_fillColor = kSky;
    // The grass spans the page's width of 320 and its lowest 44 rows. The sun's rectangle is 48 by
    // 48, the size of its picture.
    Place(background, List(Shape<clsRectObj>(QStringLiteral("Grass"), Rect(0, 196, 320, 240),
                                             kGrass, kGrass, 1),
                           Sun(Rect(258, 12, 306, 60))));

    // The same four points are written out again for the dotted path in the last frame; move one
    // here and the path must follow.
    const BallStep steps[] = {{{40, 150}, 80}, {{110, 70}, 15}, {{180, 60}, 15}, {{250, 150}, 150}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        // The first frame is there already after the reset, so four steps need three additions.
        // Each new frame is then fetched by its index i, which relies on its being added at the
        // end.
        if (i > 0) {
            animation.AddFrame(false, false);
        }
        clsPage& frame = *animation.GetFrame(int(i));
        frame.GetRootObject()->m_displayTime = steps[i].displayTime;
        const Point at = steps[i].at;
        Objects objects;
        objects.push_back(Shape<clsCircleObj>(QStringLiteral("Ball"),
                                              Rect(at.x - 20, at.y - 20, at.x + 20, at.y + 20),
                                              kBall, kInk, 2));
        if (i == 0) {
            objects.push_back(Text(QStringLiteral("Title"), Rect(16, 14, 250, 50),
                                   QStringLiteral("Welcome to Quillaret"), 20, true));
        }
        if (i == std::size(steps) - 1) {
            // Within this block path is the drawn line; the file path of the same name is used
            // again after the loop.
            auto path = Stroke<clsPolyLineObj>(
                QStringLiteral("Path"), {{40, 150}, {110, 70}, {180, 60}, {250, 150}}, kInk, 1);
            path->m_lineStyle = clsLumenObj::kDot;
            objects.insert(objects.begin(), std::move(path)); // under the ball
            objects.push_back(Arrow(QStringLiteral("Arrow"), Rect(60, 204, 220, 224), kInk, 3));
            objects.push_back(Stroke<clsPenObj>(
                QStringLiteral("Pen"), {{236, 226}, {244, 212}, {252, 226}, {262, 210}}, kInk, 2));
            objects.push_back(Stroke<clsBrushObj>(QStringLiteral("Brush"),
                                                  {{16, 228}, {30, 214}, {44, 228}}, kGold, 8));
            objects.push_back(Text(QStringLiteral("Hint"), Rect(16, 14, 250, 64),
                                   QStringLiteral("Draw your own frames with the Toolbox"), 14,
                                   false));
        }
        // In the last frame the list is Path, Ball, Arrow, Pen, Brush, Hint, so Hint ends up
        // front-most and Path behind the ball.
        Place(frame, std::move(objects));
    }
    QFile::remove(path); // a file already there would get a numbered backup
    return animation.OnSaveDocument(path);
}

// A library item of page objects, as the page view offers copied objects to a library.
std::unique_ptr<clsCatalogObj> ObjectsItem(Objects objects) {
    clsOwnedObjArray owned;
    clsObjArray drawn;
    for (auto& object : objects) {
        // The plain pointer is taken before the move, which leaves object null. It stays valid
        // because owned keeps the objects until the function returns.
        drawn.Add(object.get());
        owned.Add(std::move(object));
    }
    QByteArray payload;
    {
        // The inner scope ends the archive and then the buffer before payload is read, so nothing
        // is still waiting to be written.
        QBuffer buffer(&payload);
        buffer.open(QIODevice::WriteOnly);
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        owned.Serialize(ar);
    }
    QMimeData source;
    MakeLibraryData(source, drawn,
                    platform::RegisterClipboardFormat(platform::kLayoutObjectsFormatName), payload);
    return MakeItemFromData(source, QImage(), clsCatalogPaintSettings().iconSize);
}

// A library item made from data dropped on the library, renamed.
std::unique_ptr<clsCatalogObj> DroppedItem(const QMimeData& data, const QString& name) {
    // The text icon is passed for every dropped item, the picture included. The name is set last,
    // so it replaces any that MakeItemFromData gave.
    const clsCatalogPaintSettings settings;
    auto item = MakeItemFromData(data, settings.TextItemIcon(), settings.iconSize);
    item->SetName(name);
    return item;
}

bool WriteLibrary(const QString& path, QTextStream& err) {
    clsCatalog library;
    const auto add = [&library](std::unique_ptr<clsCatalogObj> item) {
        // Inserting at the current count appends, so the library shows its seven items in the
        // order of the calls below.
        library.InsertItem(library.GetItemCount(), std::move(item));
    };
    add(ObjectsItem(List(Arrow(QStringLiteral("Arrow"), Rect(0, 0, 120, 60), kBall, 8))));
    add(ObjectsItem(List(Shape<clsRectObj>(QStringLiteral("Box"), Rect(0, 0, 100, 70),
                                           RGB(255, 255, 200), kInk, 2))));
    add(ObjectsItem(
        List(Shape<clsCircleObj>(QStringLiteral("Circle"), Rect(0, 0, 80, 80), kBall, kInk, 2))));
    add(ObjectsItem(List(
        Stroke<clsPolyLineObj>(QStringLiteral("Star"), StarPoints({50, 50}, 48, 20), kGold, 6))));
    auto caption = Text(QStringLiteral("Caption"), Rect(0, 0, 160, 60),
                        QStringLiteral("Your text here"), 18, true);
    // Replaces the missing fill and line that Text gives, and its width of 1; this has to come
    // before the caption is moved into its item.
    caption->m_fillColor = RGB(255, 255, 255);
    caption->m_lineColor = kInk;
    caption->m_lineWidth = 4;
    add(ObjectsItem(List(std::move(caption))));
    QMimeData picture;
    // White here, not magenta: no transparent colour is set for this picture, so its ground is
    // meant to be seen.
    picture.setImageData(SunPicture(Qt::white));
    add(DroppedItem(picture, QStringLiteral("Sun")));
    QMimeData text;
    text.setText(QStringLiteral("Hello!"));
    add(DroppedItem(text, QStringLiteral("Hello!")));
    try {
        // Saving can fail in two ways, by a result other than 0 or by a FileError; both are
        // reported and end in false.
        if (library.SaveAs(path) != 0) {
            err << "make-samples: " << path << ": the file cannot be created\n";
            return false;
        }
    } catch (const platform::FileError& e) {
        err << "make-samples: " << e.Message() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    // Qt reads the platform when the application object is made, so this must come first. A
    // platform the user has named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // The program's name counts as one, so 2 means a single folder. Options that Qt itself
    // understands have already been taken out of the list.
    if (arguments.size() != 2) {
        err << "usage: make-samples DATAFOLDER\n";
        return 2;
    }
    platform::RegisterArchivedClasses();
    platform::StderrPrompts prompts;
    // The options as shipped, never read nor saved: the objects take their defaults from them.
    clsOrvexApp orvex;
    const QDir data(arguments[1]);
    // mkpath makes missing parent folders too and succeeds when the folder is already there, so
    // the tool can be run again on the same data folder.
    if (!data.mkpath(QLatin1String(platform::kSamplesFolder))) {
        err << "make-samples: " << data.filePath(QLatin1String(platform::kSamplesFolder))
            << ": the folder cannot be made\n";
        return 1;
    }
    // The animation comes first, and when it fails the library is not attempted.
    if (!WriteAnimation(orvex.Options(),
                        data.filePath(QLatin1String(platform::kSampleAnimation))) ||
        !WriteLibrary(data.filePath(QLatin1String(platform::kSampleLibrary)), err)) {
        return 1;
    }
    return 0;
}
