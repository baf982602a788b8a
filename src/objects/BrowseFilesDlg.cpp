/*
 * Asks for an existing file and expresses its path relative to a folder. The constructor notes the
 * current folder, DoModal starts the prompt there and keeps the chosen path, and GetRelativePath
 * compares the two. Before a choice the path is empty, and so is the relative one.
 */
#include "objects/BrowseFilesDlg.h"

#include "common/PathUtil.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QDir>

namespace {

constexpr unsigned kBrowseFilesTitle = 26630; // "Browse Files"

// Gives -1 when there is no separator, so that separator + 1 is 0 and the whole path counts as the
// file name.
qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathSeparator(path[i])) {
            return i;
        }
    }
    return -1;
}

// Stops at one character so that the root "/" is not cut down to an empty string.
QString WithoutTrailingSeparators(QString folder) {
    while (folder.size() > 1 && IsPathSeparator(folder.back())) {
        folder.chop(1);
    }
    return folder;
}

} // namespace

clsBrowseFilesDlg::clsBrowseFilesDlg(const QString& defaultExtension,
                                     const QString& initialFileName, const QStringList& filters)
    : m_defaultExtension(defaultExtension), m_initialFileName(initialFileName), m_filters(filters),
      m_currentFolder(QDir::currentPath()) {}

int clsBrowseFilesDlg::DoModal() {
    platform::FileDialogRequest request;
    request.title = platform::StringTable::Text(kBrowseFilesTitle);
    request.directory = m_currentFolder;
    request.fileName = m_initialFileName;
    request.filters = m_filters;
    request.defaultExtension = m_defaultExtension;
    const auto chosen = platform::PromptService::Get().GetOpenFileName(request);
    if (!chosen) {
        // A cancelled prompt leaves m_path as it was.
        return platform::IDCANCEL;
    }
    m_path = *chosen;
    return platform::IDOK;
}

QString clsBrowseFilesDlg::GetRelativePath() const {
    return MakeRelativePath(m_path, m_currentFolder);
}

QString clsBrowseFilesDlg::MakeRelativePath(const QString& path, const QString& folder) {
    const qsizetype separator = LastSeparator(path);
    const QString fileName = path.mid(separator + 1);
    const QString fileFolder = WithoutTrailingSeparators(path.left(separator + 1));
    const QString current = WithoutTrailingSeparators(folder);
    if (fileFolder == current) {
        return fileName;
    }
    // The second separator test serves a root folder, which keeps its own: for "/a/b.png" in "/",
    // fileFolder is "/a", its character at 1 is 'a', and the result is "a/b.png".
    if (fileFolder.size() > current.size() && fileFolder.startsWith(current) &&
        (IsPathSeparator(fileFolder[current.size()]) || IsPathSeparator(current.back()))) {
        qsizetype start = current.size();
        while (start < fileFolder.size() && IsPathSeparator(fileFolder[start])) {
            ++start;
        }
        return fileFolder.mid(start) + u'/' + fileName;
    }
    return path;
}
