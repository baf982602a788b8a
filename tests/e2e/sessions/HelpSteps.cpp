// The Help menu as a step, and the About box from there or from the frame's menu: the
// program shows its five steps or hands the help's pages and the maker's page to the
// browser; the animation is not touched.

#include "UserSession.h"

#include "app/AboutDlg.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <ostream>

namespace {

// What the user reads on the web page's button of the About box: its host and path.
QString AsShown(const QUrl& page) {
    QString text = page.host() + page.path();
    return text.endsWith(u'/') ? text.chopped(1) : text;
}

} // namespace

void UserSession::Help() {
    enum Item { kFiveSteps, kHelpFile, kIndex, kWebPage, kAbout };
    struct Entry {
        const char* name;
        const char* key; // the item's underlined key in the Help menu
    };
    static const Entry kItems[] = {{"5 Easy Steps to Create", "5"},
                                   {"Help File", "h"},
                                   {"Index", "i"},
                                   {"the maker on the Web", "w"},
                                   {"About Quillaret", "a"}};
    const auto item = Item(Random(0, 4));
    const bool byKey = item == kHelpFile && Random(0, 1) == 1;
    const char* const name = kItems[item].name;
    Log(std::string("  Help > ") + name + (byKey ? " by F1" : ""));
    const testsupport::RecordingOpener browser;
    const size_t promptsBefore = m_prompts->Prompts().size();
    if (item == kFiveSteps) {
        m_prompts->ExpectMessageBox(platform::IDOK);
    }
    const auto choose = [&] {
        if (byKey) {
            Press(Qt::Key_F1);
        } else {
            Menu(QLatin1Char('h'), QString::fromLatin1(kItems[item].key));
        }
    };
    if (item == kAbout) {
        About(choose);
        return;
    }
    choose();
    QApplication::processEvents();
    if (item == kFiveSteps) {
        EXPECT_TRUE(m_prompts->AllAnswered() && m_prompts->Prompts().size() == promptsBefore + 1 &&
                    m_prompts->Prompts().back().text.startsWith(u"5 Easy Steps to Create"))
            << "Help > 5 Easy Steps to Create shows the five steps";
        return;
    }
    ASSERT_EQ(browser.Opened().size(), 1) << "Help > " << name << " opens one page";
    const QUrl page = browser.Opened().front();
    if (item == kWebPage) {
        EXPECT_TRUE(page.scheme() == u"https" && !page.host().isEmpty())
            << "the maker's page is on the web: " << page.toString().toStdString();
        return;
    }
    // The help's contents or its index, from the pages the program comes with.
    const QFileInfo file(page.toLocalFile());
    EXPECT_TRUE(page.isLocalFile() && file.isFile() &&
                file.fileName() == (item == kIndex ? u"help-index.htm" : u"contents.htm"))
        << "Help > " << name << " opens " << page.toString().toStdString();
}

void UserSession::About(const std::function<void()>& choose) {
    // In the box the user may first press one of its buttons: the maker's page it names, the
    // help file, or the five steps; then OK.
    enum Button { kNone, kWebButton, kHelpButton, kStepsButton };
    const auto button = Button(Random(0, 3));
    static const char* const kButtons[] = {"OK", "the web page", "Help File", "5 Easy Steps"};
    Log(std::string("  About, ") + kButtons[button] + (button != kNone ? " then OK" : ""));
    const testsupport::RecordingOpener browser;
    const size_t promptsBefore = m_prompts->Prompts().size();
    QString named;
    const auto answer = [&](QDialog* dialog) {
        QPushButton* web = nullptr;
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
            web = candidate->text().contains(u'.') ? candidate : web;
        }
        ASSERT_NE(web, nullptr) << "the About box names the maker's page";
        named = web->text();
        if (button == kStepsButton) {
            m_prompts->ExpectMessageBox(platform::IDOK);
        }
        if (button == kWebButton) {
            QTest::mouseClick(web, Qt::LeftButton);
        } else if (button != kNone) {
            ClickButton(dialog, button == kHelpButton ? QStringLiteral("&Help File")
                                                      : QStringLiteral("&5 Easy Steps to Create"));
        }
        QApplication::processEvents();
        ClickButton(dialog, QStringLiteral("&OK"));
    };
    EXPECT_TRUE(WithDialog(answer, choose, clsAboutDlg::staticMetaObject)) << "the About box";
    QApplication::processEvents();
    EXPECT_EQ(m_prompts->Prompts().size(), promptsBefore + (button == kStepsButton ? 1 : 0))
        << "the five steps are shown once, when their button is pressed";
    EXPECT_TRUE(m_prompts->AllAnswered());
    const size_t pages = button == kWebButton || button == kHelpButton ? 1 : 0;
    ASSERT_EQ(size_t(browser.Opened().size()), pages)
        << "the About box's " << kButtons[button] << " opens " << pages << " page";
    if (button == kWebButton) {
        EXPECT_EQ(AsShown(browser.Opened().front()).toStdString(), named.toStdString())
            << "the page opened is the one the button names";
    } else if (button == kHelpButton) {
        EXPECT_EQ(QFileInfo(browser.Opened().front().toLocalFile()).fileName().toStdString(),
                  "contents.htm")
            << "the help file opens at its contents";
    }
}
