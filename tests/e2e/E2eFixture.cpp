#include "E2eFixture.h"

#include "app/AnimProperties.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "common/OrvexOptions.h"
#include "controls/CoolCombo.h"
#include "controls/CoolComboPopup.h"
#include "controls/ObjectBar.h"
#include "layout/FrameworkGlobals.h"
#include "layout/ModalLoopDriver.h"
#include "layout/PropertySheetWindow.h"
#include "objects/DrawingTools.h"
#include "objects/properties/PropListModel.h"
#include "objects/properties/PropObj.h"
#include "platform/Archive.h"
#include "platform/CommandRouter.h"
#include "platform/Serializable.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

void E2eTest::TearDown() {
    app.reset();
    AppFixture::TearDown();
}

void E2eTest::Start(const QStringList& arguments) {
    // As the program's entry does before anything else.
    platform::RegisterArchivedClasses();
    if (!Stored("IsNotFirstTime400")) {
        StoreFirstRunOptions();
    }
    // No key is held from an earlier run (Shift at start-up would leave out the animation).
    QWidget keyboard;
    QTest::keyRelease(&keyboard, Qt::Key_Shift);
    app = programFolder.isEmpty() ? std::make_unique<clsOrvexApp>()
                                  : std::make_unique<clsOrvexApp>(programFolder);
    bool started = false;
    TakeNewAnimationSettingsDuring([&] { started = app->InitInstance(arguments); });
    ASSERT_TRUE(started);
    // Without a placement kept from an earlier run, the window a user has on a 1280 x 800
    // screen, where the program takes three quarters of it (make test gives these programs
    // such a screen; Qt's own offscreen screen is smaller).
    if (platform::Settings::GetProfileString(QStringLiteral("Settings"),
                                             QStringLiteral("WindowPos"))
            .isEmpty()) {
        Main()->resize(960, 600);
    }
    Main()->activateWindow();
    // The docks and bars settle the window's layout over a few rounds of events; a user
    // starts drawing once the page stands still, and so do the scenarios.
    QRect placed;
    for (int round = 0; round < 50; ++round) {
        QTest::qWait(10);
        const QRect now =
            View() ? QRect(View()->viewport()->mapToGlobal(QPoint()), View()->viewport()->size())
                   : QRect();
        if (round > 0 && now == placed) {
            break;
        }
        placed = now;
    }
}

void E2eTest::StoreFirstRunOptions() {
    // The program's own defaults, as its first run saves them on quitting, under what the
    // scenario stored for itself before starting.
    QSettings& store = platform::Settings::Store();
    store.beginGroup(QStringLiteral("Options"));
    QVariantMap own;
    for (const QString& name : store.childKeys()) {
        own.insert(name, store.value(name));
    }
    store.endGroup();
    OrvexOptions().SaveValues();
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        Store(it.key().toUtf8().constData(), it.value());
    }
}

bool E2eTest::TakeNewAnimationSettingsDuring(const std::function<void()>& action) {
    return WithDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("&OK")); }, action,
                      clsAnimProperties::staticMetaObject);
}

bool E2eTest::WithDialog(const std::function<void(QDialog*)>& answer,
                         const std::function<void()>& action, const QMetaObject& kind) {
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->metaObject()->inherits(&kind) && !shown) {
            shown = true;
            poll.stop();
            answer(dialog);
        }
    });
    poll.start(10);
    action();
    return shown;
}

void E2eTest::NewAnimation() {
    TakeNewAnimationSettingsDuring([this] { ChooseMenuItem('f', QStringLiteral("n")); });
    Main()->activateWindow();
    QApplication::processEvents();
}

void E2eTest::Quit() {
    Main()->close();
    QApplication::processEvents();
    app.reset();
}

clsMainFrame* E2eTest::Main() const {
    return GetMainFrame();
}

clsOrvex* E2eTest::Document() const {
    return Main() ? Main()->ActiveDocument() : nullptr;
}

QByteArray E2eTest::DocumentBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        platform::Archive archive(&buffer, platform::Archive::Mode::Store);
        Document()->Serialize(archive);
    }
    return bytes;
}

clsPageView* E2eTest::View() const {
    return Main() ? Main()->ActivePageView() : nullptr;
}

QWidget* E2eTest::Viewport() const {
    return View()->viewport();
}

clsBirdsEye* E2eTest::Navigator() const {
    return Main()->GetNavigator();
}

void E2eTest::ChooseTool(unsigned tool) {
    auto* toolbox = qobject_cast<clsObjectBar*>(Main()->GetActiveChildFrame()->GetToolbox());
    ASSERT_NE(toolbox, nullptr);
    const int index = toolbox->CommandToIndex(int(tool));
    ASSERT_GE(index, 0) << tool;
    const QRect button = toolbox->GetItemRect(index);
    ASSERT_FALSE(button.isEmpty()) << "tool " << tool << " is left out of a short toolbox";
    QTest::mousePress(toolbox->Strip(), Qt::LeftButton, {}, button.center());
    QTest::mouseRelease(toolbox->Strip(), Qt::LeftButton, {}, button.center());
}

void E2eTest::Drag(const std::vector<QPoint>& points, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = Viewport();
    QTimer::singleShot(0, viewport, [viewport, points, modifiers] {
        for (size_t i = 1; i < points.size(); ++i) {
            QTest::mouseMove(viewport, points[i]);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, points.back());
    });
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, points.front());
    QApplication::processEvents();
}

namespace {

// Takes the mouse moves that reach the viewport itself: a running mouse loop's filter on
// the application takes every move before the viewport sees it, so a move that arrives
// here found no loop taking events.
class MoveCatcher : public QObject {
public:
    explicit MoveCatcher(QWidget* viewport) : m_viewport(viewport) {
        viewport->installEventFilter(this);
    }
    ~MoveCatcher() override { m_viewport->removeEventFilter(this); }
    // Sends a move to the point; true when a mouse loop took it.
    bool MoveTakenByLoop(QPoint point) {
        m_caught = false;
        QTest::mouseMove(m_viewport, point);
        return !m_caught;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_viewport && event->type() == QEvent::MouseMove) {
            m_caught = true;
        }
        return false;
    }

private:
    QWidget* m_viewport;
    bool m_caught = false;
};

} // namespace

void E2eTest::Loops(QPoint press, const std::vector<std::vector<QPoint>>& loops) {
    QWidget* viewport = Viewport();
    // Each loop gets its events once it runs, however late it starts: the first move of a
    // loop is sent on every turn of the feeder until a running loop takes it (a loop that
    // has ended but not yet returned, or no loop at all, lets it through to the viewport),
    // and only then the rest. An empty loop is ended with the right button, after a move to
    // where the pointer already is. A loop beyond those given is cancelled with Esc after a
    // while, so that the test fails instead of waiting for ever.
    MoveCatcher catcher(viewport);
    QPoint pointer = press;
    const auto send = [&](const std::vector<QPoint>& loop, bool probe) {
        const QPoint first = loop.empty() ? pointer : loop.front();
        if (probe && !catcher.MoveTakenByLoop(first)) {
            return false;
        }
        if (loop.empty()) {
            QTest::mousePress(viewport, Qt::RightButton, {}, first);
            return true;
        }
        for (size_t i = probe ? 1 : 0; i < loop.size(); ++i) {
            QTest::mouseMove(viewport, loop[i]);
        }
        pointer = loop.back();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointer);
        return true;
    };
    constexpr int kTurnMs = 5;
    constexpr int kExtraLoopMs = 2000;
    size_t next = 0;
    QElapsedTimer extra;
    QTimer feeder;
    feeder.setInterval(kTurnMs);
    QObject::connect(&feeder, &QTimer::timeout, viewport, [&] {
        if (!ModalLoopDriver::IsRunning()) {
            return;
        }
        if (next < loops.size()) {
            next += send(loops[next], true) ? 1 : 0;
            return;
        }
        if (!extra.isValid()) {
            extra.start();
        } else if (extra.elapsed() >= kExtraLoopMs && catcher.MoveTakenByLoop(pointer)) {
            ADD_FAILURE() << "the press started more mouse loops than the " << loops.size()
                          << " given";
            QTest::keyClick(viewport, Qt::Key_Escape);
        }
    });
    feeder.start();
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    feeder.stop();
    // Loops the press did not start get their events as a user's hand would go on.
    while (next < loops.size()) {
        send(loops[next++], false);
    }
    QApplication::processEvents();
}

void E2eTest::Click(QPoint client, Qt::KeyboardModifiers modifiers) {
    // The press may start a mouse loop of the view, which the release then ends.
    Drag({client, client}, modifiers);
}

void E2eTest::InsertWithImageTool() {
    ChooseTool(kToolImage);
    QApplication::processEvents();
}

void E2eTest::DoubleClick(QPoint client) {
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, client);
}

void E2eTest::Key(int key, Qt::KeyboardModifiers modifiers) {
    // A user's pause: the commands' states follow what changed before.
    QTest::qWait(2 * platform::CommandRouter::kUpdateIntervalMs);
    if (QApplication::activeWindow() == nullptr) {
        // A dialog closed a moment ago: the window system gives the main window back the
        // keys, as a desktop does.
        Main()->activateWindow();
        QApplication::processEvents();
    }
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QApplication::processEvents();
}

QMenu* E2eTest::MenuOfKey(QChar menuKey) const {
    QMenu* menu = nullptr;
    for (QAction* popup : Main()->menuBar()->actions()) {
        const QString title = popup->text();
        const qsizetype amp = title.indexOf(QLatin1Char('&'));
        if (amp >= 0 && title.at(amp + 1).toLower() == menuKey.toLower()) {
            menu = popup->menu();
        }
    }
    return menu;
}

void E2eTest::ChooseMenuItem(QChar menuKey, const QString& itemKeys) {
    QMenu* menu = MenuOfKey(menuKey);
    ASSERT_NE(menu, nullptr) << QString(menuKey).toStdString();
    menu->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    for (QChar key : itemKeys) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << itemKeys.toStdString();
        QTest::keyClick(popup, key.toLatin1());
        QApplication::processEvents();
    }
}

void E2eTest::ChooseMenuItemWithArrows(QChar menuKey, const QString& itemText) {
    QMenu* menu = MenuOfKey(menuKey);
    ASSERT_NE(menu, nullptr) << QString(menuKey).toStdString();
    menu->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    for (qsizetype i = 0; i < menu->actions().size(); ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() && menu->activeAction()->text().startsWith(itemText)) {
            QTest::keyClick(menu, Qt::Key_Return);
            QApplication::processEvents();
            return;
        }
    }
    menu->close();
    ADD_FAILURE() << "no item " << itemText.toStdString();
}

void E2eTest::AnswerDialog(std::function<void(QDialog*)> answer) {
    auto* poll = new QTimer(Main());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

void E2eTest::ClickButton(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    dialog->reject();
}

void E2eTest::ClickExtraButton(clsCoolCombo* box) {
    ASSERT_NE(box, nullptr);
    const QPoint arrow = box->ArrowRect().center();
    QTest::mouseMove(box, arrow);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow);
    QApplication::processEvents();
    clsCoolComboPopup* popup = box->Popup();
    ASSERT_NE(popup, nullptr);
    const QPoint extra = popup->ExtraButtonRect(0).center();
    QTest::mouseMove(popup, extra);
    QTest::mouseClick(popup, Qt::LeftButton, {}, extra);
    QApplication::processEvents();
}

void E2eTest::ShowFrameListAndPropertySheet() {
    if (!Main()->IsBirdsEyeBarVisible()) {
        Key(Qt::Key_F1, Qt::ShiftModifier);
    }
    PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
    ASSERT_NE(bar, nullptr);
    if (!bar->IsBarVisible()) {
        Key(Qt::Key_Return, Qt::AltModifier);
    }
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible());
    ASSERT_TRUE(bar->IsBarVisible());
}

bool E2eTest::DropFileOnView(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint client = ClientOf({100, 100});
    QDragEnterEvent enter(client, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport(), &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(client, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport(), &drop);
    return true;
}

void E2eTest::DrawJoinedShapes() {
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolEllipse);
    Drag({ClientOf({180, 20}), ClientOf({220, 50}), ClientOf({260, 80})});
    // The line starts where the pointer already rests, on the rectangle's anchor.
    ChooseTool(kToolLine);
    QTest::mouseMove(Viewport(), ClientOf({100, 50}));
    Drag({ClientOf({100, 50}), ClientOf({140, 50}), ClientOf({180, 50})});
}

int E2eTest::FirstChoiceRow(const clsPropListModel& rows) {
    int row = 0;
    while (row < rows.rowCount() &&
           !(rows.PropertyAt(row)->m_editable &&
             rows.PropertyAt(row)->GetControlId() == clsPropObj::kChoiceCombo)) {
        ++row;
    }
    return row;
}

QPoint E2eTest::ClientOf(platform::Point page) const {
    return View()->DocToClient(page).ToQPoint();
}

QImage E2eTest::Screen() const {
    QApplication::processEvents();
    return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb E2eTest::PixelAt(platform::Point page) const {
    QPoint client = ClientOf(page);
    if (!Viewport()->rect().contains(client)) {
        // Out of sight: the user scrolls the view to bring the point to its middle.
        const QPoint by = client - Viewport()->rect().center();
        QScrollBar* across = View()->horizontalScrollBar();
        QScrollBar* down = View()->verticalScrollBar();
        across->setValue(across->value() + by.x());
        down->setValue(down->value() + by.y());
        client = ClientOf(page);
    }
    EXPECT_TRUE(Viewport()->rect().contains(client)) << "the view shows the point";
    return Screen().pixel(client);
}
