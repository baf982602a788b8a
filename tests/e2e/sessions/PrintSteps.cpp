// File > Print and Print Preview as a step: the preview shows the current frame on one page;
// the Print dialog is cancelled, or the frame printed to a PDF file the user names. The
// animation is not touched.

#include "UserSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTest>
#include <ostream>

namespace {

// The pages of a PDF file: its page objects, not its page tree's.
int PdfPages(const QByteArray& bytes) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int pages = 0;
    for (auto match = page.globalMatch(QString::fromLatin1(bytes)); match.hasNext(); match.next()) {
        ++pages;
    }
    return pages;
}

} // namespace

void UserSession::Print() {
    enum Way { kPreview, kCancelled, kToFile };
    const auto way = Way(Random(0, 2));
    const bool byKey = way != kPreview && Random(0, 1) == 1;
    static const char* const kWays[] = {"File > Print Preview", "File > Print, cancelled",
                                        "File > Print to a PDF file"};
    Log(std::string("  ") + kWays[way] + (byKey ? " by Ctrl+P" : ""));
    const auto choose = [&] {
        if (byKey) {
            Press(Qt::Key_P, Qt::ControlModifier);
        } else {
            Menu(QLatin1Char('f'), QString(way == kPreview ? u'v' : u'p'));
        }
    };
    if (way == kPreview) {
        int pages = -1;
        EXPECT_TRUE(WithDialog(
            [&pages](QDialog* dialog) {
                auto* preview = dialog->findChild<QPrintPreviewWidget*>();
                if (preview != nullptr) {
                    preview->updatePreview();
                    pages = preview->pageCount();
                }
                dialog->reject();
            },
            choose, QPrintPreviewDialog::staticMetaObject))
            << "Print Preview opens its window";
        EXPECT_EQ(pages, 1) << "the preview shows the frame on one page";
        return;
    }
    const QString path = m_folder->filePath(QStringLiteral("printed-%1.pdf").arg(m_steps.size()));
    const auto answer = [&](QDialog* dialog) {
        if (way == kCancelled) {
            dialog->reject();
            return;
        }
        // The printer list offers printing to a file; its name is typed over what it shows.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr) << "the Print dialog lists its printers";
        const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
        ASSERT_GE(toFile, 0) << "the Print dialog offers printing to a file";
        printers->setCurrentIndex(toFile);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr) << "the Print dialog asks for the file's name";
        name->selectAll();
        QTest::keyClicks(name, path);
        dialog->accept();
    };
    EXPECT_TRUE(WithDialog(answer, choose, QPrintDialog::staticMetaObject))
        << "Print opens its dialog";
    QApplication::processEvents();
    if (way == kToFile) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly))
            << "the frame is printed to " << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF")) << "a PDF file is printed";
        EXPECT_EQ(PdfPages(bytes), 1) << "the frame is printed on one page";
    }
}
