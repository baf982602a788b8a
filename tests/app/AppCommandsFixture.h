#pragma once
// The program started without a document (command line "/C"), its commands reached
// through the main window's router, its modal dialogs answered from queued steps and its
// prompts scripted.

#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "platform/CommandRouter.h"
#include "platform/Serializable.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class AppCommandsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        platform::RegisterArchivedClasses();
        Store("IsNotFirstTime400", 1);
    }
    void TearDown() override {
        app.reset();
        AppFixture::TearDown();
    }

    void Start() {
        app = std::make_unique<clsOrvexApp>();
        ASSERT_TRUE(app->InitInstance({QStringLiteral("/C")}));
    }
    clsMainFrame* Main() const { return app->MainFrame(); }
    clsOrvex* Document() const { return Main()->ActiveDocument(); }
    bool Route(unsigned id) { return Main()->Router().Route(id); }
    platform::CommandUpdate Query(unsigned id) { return Main()->Router().Query(id); }

    // An animation of one frame saved under the name in the test's folder; its path.
    QString WriteAnimation(const QString& name) {
        const QString path = folder.filePath(name);
        clsOrvex document;
        document.OnNewDocument();
        document.ResetFrames(true);
        EXPECT_TRUE(document.OnSaveDocument(path)) << path.toStdString();
        return path;
    }
    // The test folder as the program names folders: with a trailing separator.
    QString Folder() const { return folder.path() + QLatin1Char('/'); }

    // The next modal dialog of the class, once shown, is handed to the step, which answers
    // it. Only for a command that surely shows one.
    template <typename Dialog> static void AnswerDialog(std::function<void(Dialog&)> step) {
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "the dialog is not shown";
                if (QWidget* other = QApplication::activeModalWidget()) {
                    other->close();
                }
                return;
            }
            step(*dialog);
        });
    }

    QTemporaryDir folder;
    testsupport::ScriptedPrompts prompts;
    std::unique_ptr<clsOrvexApp> app;
};
