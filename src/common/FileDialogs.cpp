/*
 * Asks the user for a folder or a save path through the prompt service and reports a cancelled
 * prompt as false. The save prompt takes its starting folder from the shared options record and
 * may write the last-used folder back there.
 */
#include "common/FileDialogs.h"

#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/ProgramEnvironment.h"
#include "platform/PromptService.h"

bool BrowseForFolder(QString& out, const QString& title, const QString& initialFolder) {
    const auto chosen = platform::PromptService::Get().BrowseForFolder(title, initialFolder);
    if (!chosen) {
        out.clear();
        return false;
    }
    out = *chosen;
    return true;
}

bool PromptSaveFileName(QString& out, const QStringList& filters, const QString& initialName) {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    // Taken once before the prompt, so the starting folder and the update afterwards follow the
    // same choice.
    const bool lastUsed = options.OptionsDefaultDirType == 0;
    platform::FileDialogRequest request;
    request.directory = lastUsed ? options.OptionsLastUsedDir : options.OptionsPictureFileDir;
    request.fileName = initialName;
    request.filters = filters;
    const auto chosen = platform::PromptService::Get().GetSaveFileName(request);
    if (!chosen) {
        return false;
    }
    out = *chosen;
    if (lastUsed) {
        options.OptionsLastUsedDir = GetFolderOfPath(out);
    }
    return true;
}
