#pragma once
// Receivers of the layout framework's private messages that are not the layout view
// itself (the view receives its own as member calls).

#include "platform/CommandIds.h"

#include <QString>

// The layout frame window, told by its document after a successful save so that it
// tells its views and deletes the document's autosave file.
class LayoutFrameSink {
public:
    virtual ~LayoutFrameSink() = default;
    // The path saved to; empty for a Save As without a name.
    virtual void OnDocumentSaved(const QString& path) = 0;
    // The command id of the frame's current toolbox tool; the Select tool when it keeps
    // none.
    virtual unsigned GetCurrentTool() const { return cmd::kToolSelect; }
    // Makes a tool the current one.
    virtual void SelectTool(unsigned /*tool*/) {}
    // The document's file is read-only (told whenever the document takes a path of an
    // existing file).
    virtual void SetReadOnly(bool /*readOnly*/) {}
};
