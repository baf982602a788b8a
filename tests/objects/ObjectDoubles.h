#pragma once
// Test doubles of what layout objects talk to: a page, a layout view and the
// application environment, plus a small rotatable shape with anchors of its own.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorHolder.h"
#include "objects/LayoutViewServices.h"
#include "objects/LineObj.h"
#include "objects/LumenDrawObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjArray.h"
#include "objects/OwnedObjArray.h"
#include "objects/UndoSnapshot.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Archive;
}

// A drawing object that rotates and owns its anchors, as the rectangle does.
class TestShape : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(TestShape)

public:
    bool IsRotatable() const override { return m_rotatable; }
    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }
    clsAnchorHolder m_anchors;
};

class FakePage : public LayoutPage {
public:
    FakePage() : root(std::make_unique<clsLumenViewObj>()) {}
    clsOwnedObjArray& GetObjects() override { return objects; }
    clsLumenViewObj* GetRootObject() override { return root.get(); }

    clsOwnedObjArray objects;
    std::unique_ptr<clsLumenViewObj> root;
};

class FakeView : public LayoutViewServices {
public:
    explicit FakeView(FakePage* p) : page(p) {}

    int GetZoom() const override { return zoom; }
    bool IsEditable() const override { return editable; }
    bool IsFreeRotateMode() const override { return freeRotate; }
    bool CanSnapHandles() const override { return canSnapHandles; }
    bool IsGridCellMode() const override { return gridCell; }
    int GetGridWidth() const override { return gridWidth; }
    int GetGridHeight() const override { return gridHeight; }
    bool GetSingleFocusState() const override { return true; }
    bool IsUndoEnabled() const override { return undoEnabled; }
    bool IsInBatchOperation() const override { return batch; }
    bool IsDrawingChain() const override { return drawingChain; }
    clsObjArray& GetSelectionList() override { return selection; }
    int GetFocusIndex() const override { return focus; }
    platform::COLORREF* GetCustomColors() override { return customColors; }
    clsLumenObj* FindObjectByName(const QString& name, const platform::RuntimeClass* cls) override;
    void ObjectsInRect(clsObjArray& out, const platform::Rect& rect) override;
    platform::Rect DocToClientRect(const platform::Rect& rect) const override { return rect; }
    platform::Point ClientToDoc(platform::Point point) const override { return point; }
    platform::Point DocToClient(platform::Point point) const override { return point; }
    platform::Point GetCanvasOrigin() const override { return canvasOrigin; }
    void InvalidateClientRect(const platform::Rect& rect) override { invalidated.push_back(rect); }
    void InvalidateAll() override { ++wholeInvalidations; }
    void RefitZoom() override { ++zoomRefits; }
    void ReportPosition(const platform::Rect& statusRect) override {
        reports.push_back(statusRect);
    }
    void ShowStatusHint(const QString& text) override { statusHint = text; }
    void PostOverlapNotice(clsLumenObj* object) override { overlapNotices.push_back(object); }
    void NotifyObjectChanged(int) override {}
    void SetUpdating(bool) override {}
    void RefreshThumbnails() override {}
    bool IsPointEditMode() const override { return pointEdit; }
    // Drops the vertex at the scripted point; without one the drag is cancelled.
    std::optional<platform::Point> DragVertex(const VertexDrag& drag) override {
        drags.push_back(drag);
        return drop;
    }
    void RefreshPropertySheet() override { ++sheetRefills; }
    // Gives the picture the scripted image; without one nothing changes.
    bool EditBitmapValue(clsExtDib& picture) override;

    FakePage* page;
    int zoom = 100;
    bool editable = true;
    bool freeRotate = false;
    bool canSnapHandles = true;
    bool gridCell = false;
    int gridWidth = 8;
    int gridHeight = 8;
    bool undoEnabled = true;
    bool batch = false;
    bool drawingChain = false;
    clsObjArray selection;
    int focus = -1;
    platform::COLORREF customColors[16] = {};
    platform::Point canvasOrigin;
    std::vector<platform::Rect> invalidated;
    std::vector<platform::Rect> reports;
    std::vector<clsLumenObj*> overlapNotices;
    int wholeInvalidations = 0;
    int zoomRefits = 0;
    bool pointEdit = false;
    QString statusHint; // the last hint shown
    std::optional<platform::Point> drop;
    std::vector<VertexDrag> drags;
    int sheetRefills = 0;
    const clsExtDib* editedPicture = nullptr;
};

// Installed for its lifetime: the fake page is current, the fake view active.
class FakeEnvironment : public ProgramEnvironment {
public:
    FakeEnvironment();
    ~FakeEnvironment() override;

    LayoutPage* GetCurrentPage() override { return currentPage; }
    LayoutViewServices* GetActiveLayoutView() override { return activeView; }
    bool IsPreviewPlaying() const override { return previewPlaying; }
    bool IsEditingBackground() const override { return editingBackground; }
    OrvexOptions& Options() override { return options; }
    const platform::LogFont& DefaultObjectFont() const override { return defaultFont; }
    platform::Document* ActiveFrameDocument() override { return activeDocument; }
    platform::Point ImportOrigin() const override { return importOrigin; }
    int ImportDelay() const override { return importDelay; }

    LayoutPage* currentPage = nullptr;
    LayoutViewServices* activeView = nullptr;
    bool previewPlaying = false;
    bool editingBackground = false;
    OrvexOptions options;
    platform::LogFont defaultFont;
    platform::Document* activeDocument = nullptr;
    platform::Point importOrigin;
    int importDelay = 0;
};

// The classes the tests read back from archives.
void RegisterTestClasses();

// Runs a storing routine on a new archive and returns the bytes.
QByteArray StoreWith(const std::function<void(platform::Archive&)>& store);
// Runs a loading routine over the bytes; fails the test unless every byte was read.
void LoadWith(const QByteArray& bytes, int version,
              const std::function<void(platform::Archive&)>& load);

// Stores through the archive: the object's record untagged, or tagged with writeObject.
QByteArray StoreRecord(platform::Serializable& object, bool tagged = false);
// Loads an untagged record into the object from the bytes at the file version; fails the
// test unless every byte was read.
void LoadRecord(platform::Serializable& object, const QByteArray& bytes, int version = 400);
// Reads one tagged object; the caller owns it.
std::unique_ptr<platform::Serializable> LoadTagged(const QByteArray& bytes, int version = 400);

// The same for an object list (count, then each object tagged).
QByteArray StoreList(clsOwnedObjArray& list);
void LoadList(clsOwnedObjArray& list, const QByteArray& bytes);

// A straight line on the page over the rectangle, corner code 0, not swapped.
clsLineObj* AddLine(FakePage& page, FakeView& view, const platform::Rect& rect,
                    const QString& name = QString());

// A shape on the page at the rectangle, initialised without option defaults.
TestShape* AddShape(FakePage& page, FakeView& view, const platform::Rect& rect,
                    const QString& name = QString());
