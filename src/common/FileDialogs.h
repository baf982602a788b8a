#pragma once
// The folder browser and the save prompt of the exports.

#include <QString>
#include <QStringList>

// The folder browser, starting in the initial folder when one is given. Chosen: the folder
// goes to out, true. Cancelled: out is emptied, false.
bool BrowseForFolder(QString& out, const QString& title, const QString& initialFolder = {});
// Asks for a file name to save to (new names are accepted), starting in the fixed picture
// folder or the last-used folder as the options say; with the last-used folder in force,
// the chosen file's folder becomes it. Chosen: the path goes to out, true; cancelled: out
// unchanged, false.
bool PromptSaveFileName(QString& out, const QStringList& filters, const QString& initialName);
