// The Property Sheet's table model over property lists, without widgets: the one entry point
// that stores an edited value, writes it into the objects and tells them.

#include "ObjectDoubles.h"

#include "objects/ObjRotTracker.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropListModel.h"

#include <functional>
#include <gtest/gtest.h>

using platform::Rect;
using platform::RGB;

namespace {

// A shape that runs a callback when it is told of a changed property.
class NotifyingShape : public TestShape {
public:
    void OnPropertyChanged(unsigned id) override {
        TestShape::OnPropertyChanged(id);
        if (onChanged) {
            onChanged();
        }
    }
    std::function<void()> onChanged;
};

class PropListModelTest : public ::testing::Test {
protected:
    PropListModelTest() : view(&page) {
        env.currentPage = &page;
        env.activeView = &view;
    }

    std::unique_ptr<clsPropList> ListOf(clsLumenObj& object) {
        auto list = std::make_unique<clsPropList>();
        object.GetProperties(*list, true);
        return list;
    }
    int Row(const QString& name) const {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == name) {
                return row;
            }
        }
        return -1;
    }
    QModelIndex Value(const QString& name) const { return model.index(Row(name), 1); }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
    clsPropListModel model;
};

TEST_F(PropListModelTest, RowsAreSortedByNameWithoutRegardToCase) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    model.SetObjectProperties(ListOf(*shape), shape);
    EXPECT_EQ(model.rowCount(), 0); // until the rows are filled
    EXPECT_EQ(model.FillList(0), 1);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 0).data().toString();
    }
    EXPECT_EQ(names, QStringList({"(Name)", "Drawing Style", "Fill Color", "Font", "Height", "Left",
                                  "Line Color", "Line Style", "Line Width", "Rotation Angle", "Top",
                                  "Width"}));
    EXPECT_EQ(model.FillList(1), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PropListModelTest, AnEditWritesInsideTheOwnersScopeAndTells) {
    TestShape* shape = AddShape(page, view, Rect(10, 20, 50, 50));
    model.SetObjectProperties(ListOf(*shape), shape);
    model.FillList(0);
    // The owner's scope sees the object before and after the write.
    std::vector<int> leftWhenRecorded;
    model.SetEditScope([&](const std::function<void()>& write) {
        leftWhenRecorded.push_back(shape->GetBoundRect(false).left);
        write();
        leftWhenRecorded.push_back(shape->GetBoundRect(false).left);
    });
    ASSERT_TRUE(model.setData(Value("Left"), QStringLiteral("30")));
    EXPECT_EQ(leftWhenRecorded, (std::vector<int>{10, 30}));
    // The width is kept: the object was told which property changed.
    EXPECT_EQ(shape->GetBoundRect(false), Rect(30, 20, 70, 50));
    EXPECT_EQ(Value("Left").data().toString(), "30");

    // A refused value records nothing and changes nothing.
    EXPECT_FALSE(model.setData(Value("Width"), QStringLiteral("0")));
    EXPECT_EQ(model.LastError(), "Please enter an integer between 1 and 3200.");
    EXPECT_FALSE(model.setData(Value("Rotation Angle"), QStringLiteral("x")));
    EXPECT_EQ(model.LastError(), "Please enter a number.");
    EXPECT_EQ(leftWhenRecorded.size(), 2u);
    EXPECT_EQ(shape->GetBoundRect(false), Rect(30, 20, 70, 50));
}

TEST_F(PropListModelTest, ValuesChangedOnThePageAreNotWrittenBack) {
    TestShape* shape = AddShape(page, view, Rect(10, 20, 50, 50));
    model.SetObjectProperties(ListOf(*shape), shape);
    model.FillList(0);
    // The object moves (by the mouse, say) while the sheet shows it.
    shape->SetRect(Rect(100, 20, 140, 50));
    ASSERT_TRUE(model.setData(Value("Fill Color"), RGB(0, 0, 255)));
    EXPECT_EQ(shape->m_fillColor, RGB(0, 0, 255));
    EXPECT_EQ(shape->GetBoundRect(false).left, 100);
    EXPECT_EQ(Value("Left").data().toString(), "100");
}

TEST_F(PropListModelTest, MultipleSelectionWritesEditedAndCommonRowsOnly) {
    TestShape* first = AddShape(page, view, Rect(0, 0, 40, 30));
    TestShape* second = AddShape(page, view, Rect(50, 10, 90, 30));
    first->m_name = "First";
    second->m_name = "Second";
    first->m_fillColor = RGB(255, 0, 0);
    second->m_fillColor = RGB(0, 255, 0);
    view.selection.Add(first);
    view.selection.Add(second);
    clsPropListArray lists;
    lists.push_back(ListOf(*first));
    lists.push_back(ListOf(*second));
    // As the view hands them over: the name emptied and read-only, flags of equal values.
    clsPropObj* name = lists[0]->Find(27142);
    QString error;
    name->StoreText(QString(), &error);
    name->m_editable = false;
    std::vector<int> flags;
    for (int k = 0; k < lists[0]->GetSize(); ++k) {
        flags.push_back((*lists[0])[k]->IsEqual(*(*lists[1])[k]) ? 1 : 0);
    }
    model.SetMultiSelectionProperties(std::move(lists), flags, {first, second});
    model.FillList(0);
    EXPECT_EQ(model.GetTarget(), first);
    EXPECT_TRUE(model.Differs(Row("Fill Color")));
    EXPECT_EQ(Value("Fill Color").data().toString(), "");
    EXPECT_FALSE(model.setData(Value("(Name)"), QStringLiteral("Both")));

    ASSERT_TRUE(model.setData(Value("Line Width"), QStringLiteral("6")));
    EXPECT_EQ(first->m_lineWidth, 6);
    EXPECT_EQ(second->m_lineWidth, 6);
    EXPECT_EQ(first->m_fillColor, RGB(255, 0, 0));
    EXPECT_EQ(second->m_fillColor, RGB(0, 255, 0));
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(second->GetName(), "Second");

    // An edited differing row reaches every object.
    ASSERT_TRUE(model.setData(Value("Fill Color"), RGB(1, 2, 3)));
    EXPECT_EQ(first->m_fillColor, RGB(1, 2, 3));
    EXPECT_EQ(second->m_fillColor, RGB(1, 2, 3));
    EXPECT_FALSE(model.Differs(Row("Fill Color")));
}

TEST_F(PropListModelTest, ListsReplacedWhileApplyingLiveUntilItEnds) {
    auto owned = std::make_unique<NotifyingShape>();
    const Rect rect(0, 0, 40, 30);
    owned->InitNew(&view, &rect, false);
    NotifyingShape* shape = owned.get();
    page.objects.Add(std::move(owned));
    model.SetObjectProperties(ListOf(*shape), shape);
    model.FillList(0);
    // Telling the object makes the view refill the sheet, as when its offered properties
    // change.
    int refills = 0;
    shape->onChanged = [&] {
        ++refills;
        model.SetObjectProperties(ListOf(*shape), shape);
        model.FillList(0);
    };
    ASSERT_TRUE(model.setData(Value("Top"), QStringLiteral("12")));
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(shape->GetBoundRect(false).top, 12);
    EXPECT_EQ(Value("Top").data().toString(), "12");
    EXPECT_EQ(model.GetTarget(), shape);
}

} // namespace
