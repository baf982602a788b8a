/*
 * Builds the whole box in the constructor: a picture beside the version, a note and the web
 * button, over a row with the remaining buttons. The helpers create each label or button and give
 * it its control number at once. Every widget is a child of the dialog, so none is deleted by
 * hand. The web, help and steps buttons call free functions and leave the box open, while OK
 * closes it as accepted.
 */
#include "app/AboutDlg.h"

#include "common/HtmlHelp.h"
#include "common/Messages.h"
#include "controls/ControlId.h"
#include "controls/IconSet.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Starts from the label's own font, so the family is kept and just size and weight change. The
// weight arrives as an int and is cast, so callers pass a QFont::Weight value.
QLabel* MakeText(int id, const QString& text, int points, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    SetControlId(label, id);
    QFont font = label->font();
    font.setPointSize(points);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id);
    return button;
}

// The address as the button shows it: host and path, without the scheme or a final slash.
QString WebButtonText(const QUrl& address) {
    // The host h with the path /c/ gives h/c; host() and path() leave out a port and a query.
    QString text = address.host() + address.path();
    if (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

} // namespace

clsAboutDlg::clsAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Quillaret"));
    auto* picture = new QLabel(this);
    picture->setPixmap(clsIconSet::ProgramIcon().pixmap(64, 64));
    // The version keeps its text exactly, spaces included.
    auto* version =
        MakeText(kVersion, platform::StringTable::Text(kStrVersion), 10, QFont::Bold, this);
    // The default AutoText format could take the string for rich text, which collapses runs of
    // spaces.
    version->setTextFormat(Qt::PlainText);
    auto* note = MakeText(kNote, QStringLiteral("An editor of animated GIF pictures"), 7,
                          QFont::Normal, this);
    // Used for the button's caption alone; the click handler passes no address on.
    const QUrl web(platform::StringTable::Text(CommonText::kMakerWebAddress));
    QPushButton* webButton = MakeButton(kWebPage, WebButtonText(web), this);
    QPushButton* help = MakeButton(kHelpFile, QStringLiteral("&Help File"), this);
    QPushButton* steps =
        MakeButton(kFiveEasySteps, QStringLiteral("&5 Easy Steps to Create"), this);
    connect(webButton, &QPushButton::clicked, this, [] { OpenMakerWebPage(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    connect(steps, &QPushButton::clicked, this, [] { ShowFiveEasySteps(); });
    auto* buttons = new QDialogButtonBox(this);
    // The AcceptRole is what makes the button box emit accepted when this button is clicked.
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(note);
    texts->addWidget(webButton, 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(steps);
    row->addWidget(help);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
}
