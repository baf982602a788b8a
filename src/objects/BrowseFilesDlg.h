#pragma once
// The Browse Files dialog: picks an existing file and answers with its path relative to
// the folder that was current when the dialog was made.

#include <QString>
#include <QStringList>

class clsBrowseFilesDlg {
public:
    // Filters in the form "Images (*.bmp *.png)"; the default extension without its dot.
    clsBrowseFilesDlg(const QString& defaultExtension, const QString& initialFileName,
                      const QStringList& filters);

    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();
    const QString& GetPathName() const { return m_path; }
    // Cancel reads as "&Default" to a caller that asks: this dialog offers no other way.
    bool IsDefaultPressed() const { return true; }
    // The chosen path relative to the current folder of construction (see MakeRelativePath).
    QString GetRelativePath() const;

    // The file name alone when the path's folder is the folder; the part below it when the
    // path lies in a sub-folder; otherwise the whole path. A folder contains a path only
    // at a separator boundary ("/work" does not contain "/workshop/a").
    static QString MakeRelativePath(const QString& path, const QString& folder);

private:
    QString m_defaultExtension;
    QString m_initialFileName;
    QStringList m_filters;
    QString m_currentFolder;
    QString m_path;
};
