/*
 * Builds the folder page and keeps a history list for each of three kinds of file. The constructor
 * fills one Row per folder with its combo, the widgets enabled along with it and a pointer into
 * the options' history; the other methods work through those rows. Focus events reach eventFilter,
 * which has AddToHistory record the text of a combo being left, and Browse relies on that same
 * path. Histories therefore change while the page is open, whereas the mode and the folders wait
 * for Store.
 */
#include "app/OptionsDfltDirsDlg.h"

#include "common/ControlUtil.h"
#include "common/FileDialogs.h"
#include "common/OrvexOptions.h"
#include "common/StringListUtil.h"
#include "controls/ControlId.h"
#include "controls/IconSet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The rows keep pointers to the options' history lists, so the options must outlive the page.
clsOptionsDfltDirsDlg::clsOptionsDfltDirsDlg(OrvexOptions& options, QWidget* parent)
    : QWidget(parent),
      m_lastPicked(new QRadioButton(QStringLiteral("&Use the last picked folder"), this)),
      m_fixedFolders(new QRadioButton(QStringLiteral("Use the &following folders"), this)) {
    setWindowTitle(QStringLiteral("Default Folders"));
    SetControlId(m_lastPicked, kLastPicked);
    SetControlId(m_fixedFolders, kFixedFolders);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_lastPicked);
    modes->addButton(m_fixedFolders);
    (options.OptionsDefaultDirType != 0 ? m_fixedFolders : m_lastPicked)->setChecked(true);

    // The order must follow enum Folder: the loop index is cast to Folder and Store reads m_rows
    // by its names, so row 1 has to be kPicture.
    const struct {
        const char* label;
        int comboId;
        int buttonId;
        QStringList* history;
        const QString* folder;
        const char* icon;
    } rows[] = {
        {"Quillaret file folder", kBookFolder, kBrowseBook, &options.BookDirHistory,
         &options.OptionsBookFileDir, "open"},
        {"Image file folder", kPictureFolder, kBrowsePicture, &options.PictureDirHistory,
         &options.OptionsPictureFileDir, "tool-image"},
        {"Library file folder", kLibraryFolder, kBrowseLibrary, &options.LibraryDirHistory,
         &options.OptionsLibraryFileDir, "library"},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const auto& row = rows[i];
        auto* icon = new QLabel(this);
        icon->setPixmap(clsIconSet::NamedIcon(QString::fromLatin1(row.icon)).pixmap(18, 18));
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        // Otherwise Enter would make Qt put the typed text into the combo's list itself, past
        // AddToHistory and the options' history.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumWidth(320);
        SetControlId(combo, row.comboId);
        FillComboFromStrings(combo, *row.history, *row.folder);
        // The combo or its edit field, whichever has the focus, tells that it is left.
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        auto* label = new QLabel(QString::fromLatin1(row.label), this);
        label->setBuddy(combo);
        auto* browse =
            new QPushButton(clsIconSet::NamedIcon(QStringLiteral("open")), QString(), this);
        SetControlId(browse, row.buttonId);
        browse->setToolTip(QStringLiteral("Select a folder"));
        connect(browse, &QPushButton::clicked, this, [this, i] { Browse(Folder(i)); });
        // Each folder takes two grid rows, the label above its controls: i = 2 uses rows 4 and 5.
        grid->addWidget(label, 2 * i, 1, 1, 2);
        grid->addWidget(icon, 2 * i + 1, 0);
        grid->addWidget(combo, 2 * i + 1, 1);
        grid->addWidget(browse, 2 * i + 1, 2);
        m_rows[size_t(i)] = Row{row.history, combo, {label, icon, browse}};
    }
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lastPicked);
    layout->addWidget(m_fixedFolders);
    layout->addLayout(grid);
    layout->addStretch();
    for (QRadioButton* mode : {m_lastPicked, m_fixedFolders}) {
        connect(mode, &QRadioButton::toggled, this, &clsOptionsDfltDirsDlg::ApplyMode);
    }
    // The mode was checked before toggled was connected, so the first enabling is done by hand,
    // once every row has its widgets.
    ApplyMode();
}

// The combos are children, deleted by the QWidget destructor after m_rows is gone; the filters
// come off while the rows can still be read.
clsOptionsDfltDirsDlg::~clsOptionsDfltDirsDlg() {
    for (const Row& row : m_rows) {
        row.combo->removeEventFilter(this);
        row.combo->lineEdit()->removeEventFilter(this);
    }
}

void clsOptionsDfltDirsDlg::ApplyMode() {
    const bool fixed = m_fixedFolders->isChecked();
    for (const Row& row : m_rows) {
        row.combo->setEnabled(fixed);
        for (QWidget* other : row.others) {
            other->setEnabled(fixed);
        }
    }
}

bool clsOptionsDfltDirsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const QComboBox* combo = m_rows[i].combo;
            QWidget* focus = QApplication::focusWidget();
            // Qt has already set the new focus widget when FocusOut arrives, so moving between the
            // combo and its edit field does not count as leaving. With no focus widget at all it
            // does.
            const bool stillInside = focus == combo || combo->isAncestorOf(focus);
            if ((watched == combo || watched == combo->lineEdit()) && !stillInside) {
                AddToHistory(Folder(i));
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void clsOptionsDfltDirsDlg::AddToHistory(Folder folder) {
    const Row& row = m_rows[size_t(folder)];
    const QString text = row.combo->currentText();
    if (AddUniqueString(*row.history, text)) {
        // The text is passed along so that the refilled combo goes on showing it.
        FillComboFromStrings(row.combo, *row.history, text);
    }
}

void clsOptionsDfltDirsDlg::Browse(Folder folder) {
    const Row& row = m_rows[size_t(folder)];
    QString chosen;
    if (!BrowseForFolder(chosen, QStringLiteral("Select a folder"), row.combo->currentText())) {
        return;
    }
    row.combo->setEditText(chosen);
    // The focus matters beyond convenience: the chosen folder enters the history only when the
    // combo later loses it.
    row.combo->setFocus();
}

void clsOptionsDfltDirsDlg::Store(OrvexOptions& options) const {
    // The histories are not written here, since AddToHistory has already changed them in place.
    options.OptionsDefaultDirType = m_fixedFolders->isChecked() ? 1 : 0;
    options.OptionsBookFileDir = m_rows[kBook].combo->currentText();
    options.OptionsPictureFileDir = m_rows[kPicture].combo->currentText();
    options.OptionsLibraryFileDir = m_rows[kLibrary].combo->currentText();
}
