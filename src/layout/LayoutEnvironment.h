#pragma once
// The program environment as the layout framework completes it: the page being edited,
// the frame view, the preview state and the default object font all follow from the
// active child frame's document, so they can never disagree with it. The application's
// environment and the tests' derive from it and answer only the document and the state.

#include "common/ProgramEnvironment.h"

class LayoutEnvironment : public ProgramEnvironment {
public:
    LayoutPage* GetCurrentPage() final;
    LayoutViewServices* GetActiveLayoutView() final;
    bool IsPreviewPlaying() const final;
    const platform::LogFont& DefaultObjectFont() const final;
};
