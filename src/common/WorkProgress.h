#pragma once
// Work that can take longer than a second shows how far it has come in the main window's
// status bar, as the import and the export do: the progress appears at the first report
// (platform::ReportProgress) after a second of the work and follows the reports until the
// work ends. Work that ends sooner shows nothing.

#include "platform/Progress.h"

#include <QString>
#include <cstdint>

class WorkProgress : public platform::ProgressListener {
public:
    static constexpr uint32_t kShowAfterMs = 1000;

    // The text the status bar shows with the progress.
    explicit WorkProgress(QString text);
    ~WorkProgress() override;

    void OnProgress(double done) override;

private:
    QString m_text;
    uint32_t m_start;
    bool m_shown = false;
    int m_position = -1;
};
