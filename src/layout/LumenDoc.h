#pragma once
// The document of one layout page: the page's root layout object and its drawing objects
// (index 0 front-most), their archive, the layout view that shows them, the window title
// and the save rules of the layout editor (no saving while the preview plays, scratch
// files deleted with the document).

#include "objects/LayoutViewServices.h"
#include "objects/OwnedObjArray.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Document.h"
#include "platform/Serializable.h"

#include <memory>
#include <vector>

class LayoutFrameSink;
class clsLumenView;

class clsLumenDoc : public platform::Document,
                    public platform::Serializable,
                    public platform::CommandTarget,
                    public LayoutPage {
    QUILLARET_DECLARE_SERIAL(clsLumenDoc)

public:
    // String ids of the document's texts.
    enum : unsigned {
        kStrExtension = 313,    // "qlr"
        kStrUnsavedTitle = 342, // "Unsaved Quillaret File"
    };
    // Commands the document handles.
    enum Command : unsigned {
        kFileClose = cmd::kFileClose,
        kFileSave = cmd::kFileSave,
    };

    clsLumenDoc();
    ~clsLumenDoc() override;

    // The page archive: the root object's record, then the object count and one record
    // per object, front-most first. Loading is all or nothing: a damaged archive raises
    // an archive error and leaves the page as it was.
    void Serialize(platform::Archive& ar) override;

    // The title comes from the path: "name (folder)", or "Unsaved Quillaret File".
    void SetTitle(const QString& ignored) override;
    // Scratch files and paths with '~' stay out of the recent-file list.
    void SetPathName(const QString& path, bool addToRecent = true) override;
    // The class library's save; after a success the frame is told the path saved to.
    bool DoSave(const QString& path, bool replace = true) override;
    // The save prompt, skipped (answering true) while the preview plays.
    bool SaveModified() override;

    // Deletes the root object (the animation document empties the object array).
    virtual void DeleteContents();
    // Replaces the root object with a new frame root object bound to the active page
    // view.
    virtual void CreateRootObject();

    // LayoutPage.
    clsOwnedObjArray& GetObjects() override { return m_arrObjects; }
    clsLumenViewObj* GetRootObject() override { return m_pRootObject.get(); }
    // The slot of the root object, which an undo record replaces.
    std::unique_ptr<clsLumenViewObj>& GetRootSlot() { return m_pRootObject; }

    // The first layout view among the document's views, null when none; the further ones
    // in GetMoreViews. Both follow the view list, so a view that left is never answered.
    clsLumenView* GetLumenView() const;
    std::vector<clsLumenView*> GetMoreViews() const;
    // The frame of the layout view; null when there is none.
    LayoutFrameSink* GetLayoutFrame() const;

    // File Save: adds the document extension when the path lacks it; saves (Save As for a
    // document without a path) unless the preview plays. True when the document was saved.
    bool OnFileSave();
    // Enabled exactly while the layout view is editable.
    bool CanFileSave();
    // File Close: the layout frame is asked to close once the command is done.
    void OnFileClose();

    // File Save and File Close.
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // Whether the page shows the background page beneath it; pages of an animation answer.
    virtual bool ShowsBackgroundPage() const { return false; }
    // Redraws the navigator thumbnail of the page being edited; pages of an animation do.
    virtual void RefreshThumbnail() {}

protected:
    // Saves (Save As when asked, or when the document has no path or a read-only file)
    // with the framework's working folder as the current folder; the title follows.
    bool SaveFromWorkFolder(bool saveAs);

private:
    // The document's layout views in the order of its view list.
    std::vector<clsLumenView*> LayoutViews() const;

    clsOwnedObjArray m_arrObjects;
    std::unique_ptr<clsLumenViewObj> m_pRootObject;
};
