// Scenes of the Property Sheet: docked in its bar beside a frame view, showing one selected
// rectangle, and showing a multiple selection whose differing rows are blank.

#include "Scene.h"
#include "support/FrameDoubles.h"

#include "objects/CircleObj.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "platform/Serializable.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetBar.h"
#include "propsheet/PropSheetWnd.h"

#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

// A main window with a frame view of one animation frame and the Property Sheet bar; the
// environment is installed while the window lives.
class SheetSceneWindow : public QMainWindow {
public:
    SheetSceneWindow() {
        platform::RegisterArchivedClasses();
        InstallPropertySheetFactory();
        m_env.activeDocument = &m_animation;
        // Docked on the right, as the main frame places it.
        addDockWidget(Qt::RightDockWidgetArea, CreatePropertySheetBar(this));
        m_view = new TestFrameView;
        m_view->clickLoops = true; // a click selects without dragging
        setCentralWidget(m_view);
        resize(820, 460);
        m_animation.AddView(m_view);
        m_animation.frame.GetRootObject()->SetView(m_view);
        m_animation.frame.GetRootObject()->m_name = QStringLiteral("Intro");
    }
    ~SheetSceneWindow() override {
        // The view and the sheet go before the frame whose objects they show.
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_env.activeDocument = nullptr;
    }

    template <typename T>
    T* Add(const platform::Rect& rect, const QString& name, platform::COLORREF fill) {
        auto object = std::make_unique<T>();
        object->InitNew(m_view, &rect, false);
        object->m_name = name;
        object->m_fillColor = fill;
        T* added = object.get();
        m_animation.frame.GetObjects().Add(std::move(object));
        return added;
    }
    // Shows the view with its sheet; once the window is up, clicks the objects at the
    // indexes (Ctrl held after the first) and makes the named row current.
    void Start(std::vector<int> selected, const QString& row) {
        m_view->OnInitialUpdate();
        m_view->OnActivateView(true);
        QTimer::singleShot(50, m_view, [this, selected, row] {
            Qt::KeyboardModifiers keys = Qt::NoModifier;
            for (int index : selected) {
                const clsLumenObj* object = m_animation.frame.GetObjects()[index];
                const platform::Point centre = object->GetBoundRect(false).CenterPoint();
                QTest::mouseClick(m_view->viewport(), Qt::LeftButton, keys,
                                  m_view->DocToClient(centre).ToQPoint());
                keys = Qt::ControlModifier;
            }
            auto* sheet = dynamic_cast<clsPropSheetWnd*>(m_view->GetPropertySheet());
            if (!sheet) {
                return;
            }
            const clsPropListModel& model = sheet->Model();
            for (int i = 0; i < model.rowCount(); ++i) {
                if (model.index(i, 0).data().toString() == row) {
                    sheet->ListBox()->setCurrentIndex(model.index(i, 0));
                }
            }
            sheet->ListBox()->setFocus();
        });
    }

private:
    TestEnvironment m_env; // installed while the window lives
    FakeAnimation m_animation;
    TestFrameView* m_view;
};

} // namespace

QUILLARET_SCENE("property-sheet") {
    auto window = std::make_unique<SheetSceneWindow>();
    window->Add<clsRectObj>(platform::Rect(40, 40, 200, 140), QStringLiteral("Sky"),
                            platform::RGB(90, 150, 230));
    window->Add<clsCircleObj>(platform::Rect(60, 170, 220, 260), QStringLiteral("Sun"),
                              platform::RGB(250, 200, 40));
    window->Start({0}, QStringLiteral("Fill Color"));
    return window;
}

QUILLARET_SCENE("property-sheet-multi") {
    auto window = std::make_unique<SheetSceneWindow>();
    window->Add<clsRectObj>(platform::Rect(40, 40, 200, 140), QStringLiteral("Sky"),
                            platform::RGB(90, 150, 230));
    window->Add<clsRectObj>(platform::Rect(240, 60, 360, 160), QStringLiteral("Ground"),
                            platform::RGB(60, 160, 60));
    window->Start({0, 1}, QStringLiteral("Height"));
    return window;
}
