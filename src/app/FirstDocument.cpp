#include "app/FirstDocument.h"

#include "platform/AppPaths.h"

namespace {

// "-x" and "/x" with letters only are switches; absolute paths also start with '/', but
// go on with a folder or carry an extension.
bool IsSwitch(const QString& argument) {
    if (argument.startsWith(u'-')) {
        return true;
    }
    if (argument.size() < 2 || argument.front() != u'/') {
        return false;
    }
    for (qsizetype i = 1; i < argument.size(); ++i) {
        if (!argument[i].isLetter()) {
            return false;
        }
    }
    return true;
}

} // namespace

FirstDocumentPlan PlanFirstDocument(const QStringList& arguments, bool firstRun,
                                    const QString& programFolder, bool shiftHeld) {
    if (arguments.size() == 1 && arguments.front().toUpper() == QLatin1String("/C")) {
        return {};
    }
    FirstDocumentPlan plan;
    for (const QString& argument : arguments) {
        if (!IsSwitch(argument)) {
            plan.fileToOpen = argument;
            break;
        }
    }
    if (firstRun) {
        plan.fileToOpen = programFolder + QLatin1String(platform::kSampleAnimation);
        plan.isSample = true;
    }
    plan.newAnimationOtherwise = !shiftHeld;
    return plan;
}
