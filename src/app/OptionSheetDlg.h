#pragma once
// The "Options" dialog: a sheet of three pages (General, Default New Object Values, Default
// Folders) over the options record. Each page shows the options' values from the start;
// only OK writes them back, every page's values at once (a page never shown gives back what
// it showed).

#include <QDialog>
#include <QTabWidget>

class clsOptionsDfltDirsDlg;
class clsOptionsGeneralDlg;
class clsOptionsObjDfltsDlg;
struct OrvexOptions;

class clsOptionSheet : public QTabWidget {
    Q_OBJECT

public:
    explicit clsOptionSheet(OrvexOptions& options, QWidget* parent = nullptr);

    clsOptionsGeneralDlg* General() const { return m_general; }
    clsOptionsObjDfltsDlg* ObjectDefaults() const { return m_objectDefaults; }
    clsOptionsDfltDirsDlg* Folders() const { return m_folders; }

private:
    clsOptionsGeneralDlg* m_general;
    clsOptionsObjDfltsDlg* m_objectDefaults;
    clsOptionsDfltDirsDlg* m_folders;
};

class clsOptionSheetDlg : public QDialog {
    Q_OBJECT

public:
    explicit clsOptionSheetDlg(OrvexOptions& options, QWidget* parent = nullptr);

    clsOptionSheet* Sheet() const { return m_sheet; }

    // Every page's values go to the options, then the dialog closes.
    void accept() override;

private:
    OrvexOptions& m_options;
    clsOptionSheet* m_sheet;
};
