/*
 * Shows the option pages as tabs of one dialog, built from the options; accepting stores each page
 * back into that same object, which must outlive the dialog.
 */
#include "app/OptionSheetDlg.h"

#include "app/DialogButtons.h"
#include "app/OptionsDfltDirsDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/OptionsObjDfltsDlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

clsOptionSheet::clsOptionSheet(OrvexOptions& options, QWidget* parent)
    : QTabWidget(parent), m_general(new clsOptionsGeneralDlg(options, this)),
      m_objectDefaults(new clsOptionsObjDfltsDlg(options, this)),
      m_folders(new clsOptionsDfltDirsDlg(options, this)) {
    // Each page must have set its window title by now, as it becomes the tab's text.
    for (QWidget* page : std::initializer_list<QWidget*>{m_general, m_objectDefaults, m_folders}) {
        addTab(page, page->windowTitle());
    }
}

clsOptionSheetDlg::clsOptionSheetDlg(OrvexOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_sheet(new clsOptionSheet(options, this)) {
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet);
    layout->addWidget(MakeOkCancelButtons(this));
}

void clsOptionSheetDlg::accept() {
    // Storing precedes the base accept, so the options are current when exec returns.
    m_sheet->General()->Store(m_options);
    m_sheet->ObjectDefaults()->Store(m_options);
    m_sheet->Folders()->Store(m_options);
    QDialog::accept();
}
