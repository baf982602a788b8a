/*
 * Shows integer options as check boxes and turns them back into integers. MakeSwitch makes each
 * box already set from its option, the constructor sorts the boxes into titled groups, and Store
 * reads them back. Nothing is written to the options in between, so a page dropped without Store
 * leaves them as they were.
 */
#include "app/OptionsGeneralDlg.h"

#include "common/OrvexOptions.h"
#include "controls/ControlId.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// A nonzero value counts as on: an option holding 2 shows a checked box, and Store later writes it
// back as 1.
QCheckBox* MakeSwitch(int id, const QString& text, int value, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    SetControlId(box, id);
    box->setChecked(value != 0);
    return box;
}

// A group box holding the one switch.
QGroupBox* MakeGroup(const QString& title, QCheckBox* box, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    // The layout makes the box a child of the group, replacing the parent MakeSwitch gave it.
    layout->addWidget(box);
    return group;
}

} // namespace

// The options are only read here and no reference is kept, which is why Store takes them again.
clsOptionsGeneralDlg::clsOptionsGeneralDlg(const OrvexOptions& options, QWidget* parent)
    : QWidget(parent),
      m_returnToSelection(MakeSwitch(
          kReturnToSelection,
          QStringLiteral("&Return to the Selection tool (Hand) after a new object is created"),
          options.ReturnToSelection, this)),
      m_noAutoOutline(MakeSwitch(
          kNoAutoOutline,
          QStringLiteral("Show editing &points right after a polyline or brush object is created"),
          options.NoAutoOutline, this)),
      m_backup(MakeSwitch(
          kBackup,
          QStringLiteral("&Automatically take a backup of the original .QLR file before saving"),
          options.Backup, this)),
      m_doubleClickEdit(MakeSwitch(kDoubleClickEdit,
                                   QStringLiteral("&Edit image when double-clicked"),
                                   options.IsDoubleClickingEdit, this)),
      m_deleteWarning(MakeSwitch(kDeleteWarning,
                                 QStringLiteral("Show &warning when deleting frames"),
                                 options.ShowDeleteWarning, this)) {
    setWindowTitle(QStringLiteral("General"));
    auto* toolbox = new QGroupBox(QStringLiteral("Toolbox"), this);
    auto* toolboxLayout = new QVBoxLayout(toolbox);
    toolboxLayout->addWidget(m_returnToSelection);
    toolboxLayout->addWidget(m_noAutoOutline);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbox);
    layout->addWidget(MakeGroup(QStringLiteral("Saving File"), m_backup, this));
    layout->addWidget(MakeGroup(QStringLiteral("Image Editing"), m_doubleClickEdit, this));
    layout->addWidget(MakeGroup(QStringLiteral("Warning"), m_deleteWarning, this));
    // Takes the spare height, so the groups stay together at the top of a taller sheet.
    layout->addStretch();
}

// Touches these five fields alone, so the pages can store one after another into the same record.
void clsOptionsGeneralDlg::Store(OrvexOptions& options) const {
    options.ReturnToSelection = m_returnToSelection->isChecked() ? 1 : 0;
    options.NoAutoOutline = m_noAutoOutline->isChecked() ? 1 : 0;
    options.Backup = m_backup->isChecked() ? 1 : 0;
    options.IsDoubleClickingEdit = m_doubleClickEdit->isChecked() ? 1 : 0;
    options.ShowDeleteWarning = m_deleteWarning->isChecked() ? 1 : 0;
}
