// A straight line keeps its direction when an end is dragged past the other one, and
// keeps it through undo and redo, copying, saving and loading, and rotation.

#include "LayoutDoubles.h"

#include "objects/LineObj.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using platform::Point;
using platform::Rect;

namespace {

// The line's arrowhead end and the end it starts from.
struct Ends {
    Point tip;
    Point tail;
    bool operator==(const Ends&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ends& ends) {
    return out << "tip (" << ends.tip.x << ", " << ends.tip.y << ") tail (" << ends.tail.x << ", "
               << ends.tail.y << ")";
}

class LineDirectionTest : public ::testing::Test {
protected:
    LineDirectionTest() {
        f.view->resize(420, 360);
        f.view->SetGridOn(false);
        f.env.options.SnapToGrid = false;
        f.view->canvasOrigin = {11, 5};
    }

    // A new line from (40, 40) to its arrowhead at (100, 80), alone on the page.
    clsLineObj* NewLine() {
        f.view->DeselectAll(false);
        f.view->SetFocusIndex(-1);
        f.Objects().DeleteAll();
        f.view->ClearUndoHistory();
        auto made = std::make_unique<clsLineObj>();
        const Rect rect(40, 40, 100, 80);
        made->InitNew(f.view.get(), &rect, true);
        made->m_arrowhead = clsBaseLineObj::kArrowEnd;
        made->m_name = QStringLiteral("Line");
        clsLineObj* line = made.get();
        f.Objects().Add(std::move(made));
        line->Update(true, 0);
        return line;
    }
    clsLineObj* Find(const QString& name) {
        for (int i = 0; i < f.Objects().GetSize(); ++i) {
            if (f.Objects()[i]->GetName() == name) {
                return dynamic_cast<clsLineObj*>(f.Objects()[i]);
            }
        }
        return nullptr;
    }
    // The line runs from the second end point to the first, where its arrowhead is.
    static Ends EndsOf(const clsLineObj& line) {
        return {line.m_link.GetFirstEndPoint(), line.m_link.GetSecondEndPoint()};
    }
    void Focus(clsLineObj& line) {
        f.view->DeselectAll(false);
        f.view->SetFocusIndex(f.Objects().Find(&line));
        line.Select(true);
    }
    // Drags the line's arrowhead end to a page point with the mouse.
    void DragTip(clsLineObj& line, Point to) {
        Focus(line);
        const Point from = EndsOf(line).tip;
        f.view->scripts.push_back({{LoopStep::kMove, f.view->DocToClient(to)},
                                   {LoopStep::kRelease, f.view->DocToClient(to)}});
        f.view->HandleLButtonDown(Qt::NoModifier, f.view->DocToClient(from));
        f.view->scripts.clear();
    }
    void LoadPage(QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        platform::Archive ar(&buffer, platform::Archive::Mode::Load);
        f.animation.frame.Serialize(ar);
    }

    LayoutFixture f;
};

} // namespace

TEST_F(LineDirectionTest, AMirroredLineKeepsItsDirectionThroughEveryLaterChange) {
    // Each change hands back the line it leaves and where its ends are then.
    const struct {
        const char* change;
        std::function<clsLineObj*(clsLineObj&)> apply;
        bool turnsOver; // the tip and the tail change places
    } changes[] = {
        {"undo and redo",
         [&](clsLineObj&) {
             f.view->OnEditUndo();
             f.view->OnEditRedo();
             return Find(QStringLiteral("Line"));
         },
         false},
        {"copy",
         [&](clsLineObj& line) {
             std::unique_ptr<clsLumenObj> copy = line.Clone();
             copy->m_name = QStringLiteral("Copy");
             f.Objects().InsertAt(0, std::move(copy));
             return Find(QStringLiteral("Copy"));
         },
         false},
        {"save and load",
         [&](clsLineObj&) {
             const QByteArray bytes = f.PageBytes();
             f.view->DeselectAll(false);
             f.view->SetFocusIndex(-1);
             LoadPage(bytes);
             return Find(QStringLiteral("Line"));
         },
         false},
        {"half a turn",
         [&](clsLineObj& line) {
             Focus(line);
             f.view->RotateSelection(0.0, 180.0);
             return &line;
         },
         true},
    };
    for (int zoom : {50, 100, 300}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(testing::Message() << zoom << " per cent, " << c.change);
            f.view->SetZoom(zoom);
            f.view->ScrollToPosition(Point());
            clsLineObj* line = NewLine();
            ASSERT_TRUE(line->m_lineTracking);
            ASSERT_EQ(EndsOf(*line), (Ends{{100, 80}, {40, 40}}));

            // The tip dragged past the tail, up and to the left: the line now points there.
            DragTip(*line, Point(10, 20));
            ASSERT_EQ(EndsOf(*line), (Ends{{10, 20}, {40, 40}}));
            EXPECT_EQ(line->GetBoundRect(false), Rect(10, 20, 40, 40));

            clsLineObj* changed = c.apply(*line);
            ASSERT_NE(changed, nullptr);
            EXPECT_TRUE(changed->m_lineTracking);
            const Ends expected = c.turnsOver ? Ends{{40, 40}, {10, 20}} : Ends{{10, 20}, {40, 40}};
            ASSERT_EQ(EndsOf(*changed), expected);

            // Mirrored once more, back past the tail: it points where it was dropped.
            const Point drop = expected.tail + (expected.tail - expected.tip);
            DragTip(*changed, drop);
            EXPECT_EQ(EndsOf(*changed), (Ends{drop, expected.tail}));
        }
    }
}
