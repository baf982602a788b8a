#pragma once
// What start-up opens once the main window is shown, decided from the command line.

#include <QString>
#include <QStringList>

struct FirstDocumentPlan {
    // The file to open first; empty for none.
    QString fileToOpen;
    // Whether a new animation is started when there is no file or it cannot be opened.
    bool newAnimationOtherwise = false;
    // The file is the first run's sample, which may not have been installed: when it is
    // missing, the new animation starts without a message.
    bool isSample = false;
};

// arguments: the command line without the program name. A command line of just "/C" (any
// case) leaves the program without a document. Otherwise the first argument that is not a
// switch ("-..." or "/" and letters only) names the file; on the first run of this version the
// sample "Samples400/Sample.qlr" in the program folder (which ends in a separator) replaces it.
// Holding Shift starts no new animation.
FirstDocumentPlan PlanFirstDocument(const QStringList& arguments, bool firstRun,
                                    const QString& programFolder, bool shiftHeld);
