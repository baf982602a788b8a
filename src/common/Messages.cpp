/*
 * Turns string-table ids, paths and numbers into message texts and shows them through the prompt
 * service. The functions that return a QString show nothing themselves. The memory check asks the
 * system for its free memory and hands the amount to the overload that decides and shows the
 * message.
 */
#include "common/Messages.h"

#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <sys/sysinfo.h>

using platform::ShowMessage;
using platform::StringTable;

QString StringWithPath(unsigned stringId, const QString& path) {
    return StringTable::Text(stringId).replace(QLatin1String("%s"), path);
}

QString StringWithNumbers(unsigned stringId, int first, int second) {
    QString text = StringTable::Text(stringId);
    for (int number : {first, second}) {
        // Each pass fills the first "%d" still left, so 3 and 7 turn "%d of %d" into "3 of 7";
        // numbers without a place are dropped.
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0) {
            text.replace(at, 2, QString::number(number));
        }
    }
    return text;
}

void ShowOutOfMemoryMessage() {
    ShowMessage(StringTable::Text(CommonText::kOutOfMemory), platform::MB_ICONERROR);
}

// The same message: bringing it to the foreground is what set the two apart.
void ShowLowMemoryMessage() {
    ShowOutOfMemoryMessage();
}

void ShowCannotCreateTempFilesMessage() {
    ShowMessage(StringTable::Text(CommonText::kCannotCreateTempFiles), platform::MB_ICONERROR);
}

bool ShowStringMessage(unsigned stringId) {
    ShowMessage(StringTable::Text(stringId), platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}

void ShowCannotCreateFileMessage(const QString& path) {
    ShowMessage(StringWithPath(CommonText::kCannotCreateFile, path), platform::MB_ICONERROR);
}

QString UnreadableFileText(const QString& heading, const QString& path, const QString& why) {
    // One arg call fills all three places, so percent signs in a path or reason are not taken as
    // places.
    return QStringLiteral("%1\n%2\n\n%3").arg(heading, path, why);
}

void ShowUnreadableFileMessage(const QString& heading, const QString& path, const QString& why) {
    ShowMessage(UnreadableFileText(heading, path, why), platform::MB_OK | platform::MB_ICONERROR);
}

QString KeptAsideText(const QString& keptAs) {
    if (keptAs.isEmpty()) {
        return QStringLiteral("It could not be kept aside: it is replaced when the settings are "
                              "next saved.");
    }
    return QStringLiteral("The file as it was is kept as %1.").arg(keptAs);
}

void ShowFiveEasySteps() {
    ShowMessage(StringTable::Text(CommonText::kFiveEasySteps), platform::MB_ICONINFORMATION,
                StringTable::Text(CommonText::kFiveEasyStepsTitle));
}

bool CheckAvailableMemory() {
    struct sysinfo info {};
    // When the system gives no answer, the program goes on without a message.
    if (sysinfo(&info) != 0) {
        return true;
    }
    // freeram counts units of mem_unit bytes; widening it first forms the product in 64 bits.
    return CheckAvailableMemory(static_cast<uint64_t>(info.freeram) * info.mem_unit);
}

bool CheckAvailableMemory(uint64_t freeBytes) {
    // Whole kilobytes are compared: 4095 bytes give 3 and fail, 4096 give 4 and pass.
    if (freeBytes > 0 && freeBytes / 1024 < 4) {
        ShowLowMemoryMessage();
        return false;
    }
    return true;
}
