#pragma once
// The Options dialog's "Default Folders" page: whether the file dialogs start in the
// folder picked last or in three fixed folders, and those folders, each with the history
// of the folders typed or browsed for it.

#include <QWidget>
#include <array>

class QComboBox;
class QRadioButton;
struct OrvexOptions;

class clsOptionsDfltDirsDlg : public QWidget {
    Q_OBJECT

public:
    enum ControlId : int {
        kLastPicked = 4139,
        kFixedFolders = 4140,
        kBookFolder = 1569,
        kPictureFolder = 1570,
        kLibraryFolder = 4138,
        kBrowseBook = 4006,
        kBrowsePicture = 4007,
        kBrowseLibrary = 4008,
    };
    enum Folder { kBook, kPicture, kLibrary };

    // The controls show the options' folders; a folder typed or browsed goes into the
    // options' history list at once, whatever the dialog's end.
    explicit clsOptionsDfltDirsDlg(OrvexOptions& options, QWidget* parent = nullptr);
    ~clsOptionsDfltDirsDlg() override;

    // The mode and the three folders shown go to the options.
    void Store(OrvexOptions& options) const;

    QComboBox* FolderCombo(Folder folder) const { return m_rows[folder].combo; }
    // Leaving a folder's combo: its text joins the history list, refilling the combo when
    // it was added.
    void AddToHistory(Folder folder);
    // The browse button: the folder browser from the combo's text; a chosen folder becomes
    // the combo's text (its case kept) and takes the focus; leaving it adds it to the
    // history.
    void Browse(Folder folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QStringList* history;
        QComboBox* combo;
        std::array<QWidget*, 3> others; // label, icon and browse button
    };
    // The folder rows are enabled only with "Use the following folders".
    void ApplyMode();

    QRadioButton* m_lastPicked;
    QRadioButton* m_fixedFolders;
    std::array<Row, 3> m_rows{};
};
