#pragma once
// The object model's view of the running program, answered by the layout framework's
// accessors: the page being edited, the active frame view, the preview and background
// states and the framework's default object font. The option values come from whoever
// owns the options.

#include "objects/ObjectEnvironment.h"

class LayoutObjectEnvironment : public ObjectEnvironment {
public:
    LayoutPage* GetCurrentPage() override;
    LayoutViewServices* GetActiveLayoutView() override;
    bool IsPreviewPlaying() const override;
    bool IsEditingBackground() const override;
    const platform::LogFont& DefaultObjectFont() const override;
};
