#pragma once
// The paint control: the window in which an image is edited pixel by pixel. It shows its
// image store at 10 to 1000 per cent inside a margin, with scroll bars, a pixel grid, a
// frame round the image and the selection frame; keeps 50 whole-image undo copies;
// serves Undo, Redo, Cut, Copy and Paste; runs the image effects for the effect dialogs;
// and runs the fourteen paint tools from the mouse and the keyboard. Changes are told
// through signals. Mouse handling is press, move and release state; nothing runs an
// event loop of its own.

#include "paint/DIBSection.h"
#include "platform/Color.h"
#include "platform/EveryMouseMove.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class clsDib;
class clsSelectionTracker;
class PaintTextEditor;
class QTimer;

// The paint tools; 2 is the state while selected pixels are moved, 3 is not used.
enum PaintTool : int {
    kToolNone = 0,
    kToolAreaSelection = 1,
    kToolMoving = 2,
    kToolFloodFill = 4,
    kToolPen = 5,
    kToolEraser = 6,
    kToolSelectColor = 7,
    kToolLineArrow = 8,
    kToolAddText = 9,
    kToolAirbrush = 10,
    kToolRectangle = 11,
    kToolRoundRectangle = 12,
    kToolEllipse = 13,
    kToolFilledRectangle = 14,
    kToolFilledRoundRectangle = 15,
    kToolFilledEllipse = 16,
};

class clsPaintCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kUndoLimit = 50;
    static constexpr int kMargin = 8;
    static constexpr int kGridMinZoom = 400;

    explicit clsPaintCtrl(QWidget* parent = nullptr);
    ~clsPaintCtrl() override;

    // The image. SetImage copies a stored bitmap; none empties the store (false).
    bool SetImage(const clsDib* image);
    bool CreateBlankImage(int width, int height, int planes, int bitCount,
                          const std::vector<QRgb>* palette = nullptr);
    // Asks for the size of a new white image in the Resize Image dialog (32 by 32 pixels
    // of 8 bits where a value is negative) and makes it; false when cancelled.
    bool NewImage(int width, int height, int bitCount);
    // Crops to the selection or resizes as the Resize Image dialog says, as one undo step,
    // and stores the dialog's choices in the options; false when cancelled or failed.
    // Without an image it asks for a new one.
    bool ResizeImage();
    clsDIBSection& GetImage() { return m_image; }
    const clsDIBSection& GetImage() const { return m_image; }
    // Forgets the modified flag, the undo list and the selection, and lays out again.
    void ResetState();
    platform::Size GetImageSize() const { return m_image.GetSize(); }
    platform::Rect GetSelectionRect() const { return m_selection; }
    bool IsModified() const { return m_modified; }

    // Zoom, layout and display.
    void SetZoomPercent(int percent);
    int GetZoomPercent() const;
    // The next level of the zoom table above (up) or below the percent, -1 for the
    // current zoom; -1 when there is none.
    int NextZoomLevel(int percent, bool up) const;
    void SetCentered(bool on);
    void UpdateLayout();
    void SetGrid(bool on);
    void SetSmoothZoom(bool on);
    void SetTransparentMode(bool on);
    void SetSelectionVisible(bool on);
    void SetTransparentColor(platform::COLORREF key);
    platform::Point ImageToClient(platform::Point image) const;
    platform::Point ClientToImage(platform::Point client) const;
    // The part of the rectangle (image pixels) that the control shows, in screen
    // coordinates; empty when none of it shows.
    QRect ScreenRectOf(const platform::Rect& image) const;
    // The Add Text tool's text box on the screen; while a new box is begun, the point
    // where it begins.
    QRect TextBoxOnScreen() const;

    // The selection (image pixels).
    void ResetSelection();
    // Takes the rectangle (normalised) as the selection; with apply the tool redraws what
    // it carries at the rectangle as passed.
    void SetSelectionRect(const platform::Rect& rect, bool apply);
    // The selection as it was, without a status text (the tracker's end).
    void RestoreSelection(const platform::Rect& rect) { m_selection = rect; }
    void CopySelectionImage(const platform::Rect& rect);
    void DrawSelectionAt(const platform::Rect& rect);
    // Fills the rectangle (the selection when null) with the key colour, or white.
    bool FillSelection(const platform::Rect* rect, bool undoable);
    // The snapshot is a copy of the image; restoring it puts back what the image's
    // changes since then wrote.
    void TakeSnapshot();
    bool RestoreSnapshot(bool discard);
    // RestoreSnapshot (discarding it), then SaveUndoState: the snapshot, which the image
    // then equals, is the undo record, so the image is not copied again.
    bool RestoreSnapshotAsUndoState();

    // Undo and redo of whole images. The records share the image's pixels until the
    // image is written to.
    void SaveUndoState();
    // Puts back the image of the undo record at the undo position (the state saved last)
    // without moving the position: no record is added or dropped.
    bool RevertToUndoState();
    bool Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ClearUndo();
    void SetModified(bool modified);

    // The Edit commands and their enabled states.
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    bool CanCopyOrCut() const;
    bool CanPaste() const;

    // Effects for the dialogs. The first three start again from the state saved before
    // the dialog opened (they take one undo step back first).
    bool ApplyBrightnessContrast(int brightness, int contrast);
    bool ApplyHueSaturation(int hue, int saturation);
    bool ApplySmoothness(int level);
    bool ApplyNegative();
    bool ApplyGrayScale();
    // Rotates or flips by the rotation options, then takes the display's depth (32 bits).
    bool ApplyRotation();

    // Tools and their settings.
    void SetTool(int tool);
    int GetTool() const { return m_tool; }
    static QString GetToolDescription(int tool);
    void SetDrawColor(platform::COLORREF color);
    platform::COLORREF GetDrawColor() const { return m_color; }
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_lineWidth; }
    void SetArrowStyle(int style);
    int GetArrowStyle() const { return m_arrowStyle; }
    void SetEraserWidth(int width) { m_eraserWidth = width; }
    int GetEraserWidth() const { return m_eraserWidth; }
    void SetText(const QString& text);
    void SetTextFormat(unsigned format);
    unsigned GetTextFormat() const { return m_textFormat; }
    void SetTextFont(const platform::LogFont& font);
    const platform::LogFont& GetTextFont() const { return m_textFont; }
    void SetTextEditor(std::unique_ptr<PaintTextEditor> editor);
    // The airbrush's random numbers (the C library's rand by default).
    void SetRandomSource(std::function<unsigned()> source);

    void DrawShape(int x1, int y1, int x2, int y2);
    void Spray(platform::Point point, int radius);
    void ApplyTrackedRect(const platform::Rect& rect);
    void RenderText(const QString& text);

signals:
    void ImageChanged();
    void MagChanged();
    void ColorSampled();
    void ModeChanged();
    // The two status lines of the bitmap edit dialog.
    void ImageStatusChanged(const QString& text);
    void SelectionStatusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NotifyImageChanged() { emit ImageChanged(); }
    void ShowImageStatus();
    void ShowSelectionStatus();
    void ShowStatusText(const QString& text);
    void DrawImage(QPainter& painter);
    void DrawGrid(QPainter& painter, const QRect& imageRect);
    platform::Rect ImageClientRect() const;
    platform::Size Extent() const;
    void UpdateCursor(platform::Point client);
    // The viewport's pointer: the Qt shape, or the program's own cursor of the id (not 0).
    void SetPointer(Qt::CursorShape shape, unsigned id);
    // The text of the progress that work on the whole image shows when it lasts.
    static QString ImageWorkText();
    // An effect of a preview dialog, from the state saved when the dialog opened; an
    // effect applied to the image as it is. Each shows its progress when it lasts.
    bool ApplyPreview(const std::function<bool(clsDIBSection&)>& effect);
    bool ApplyInPlace(const std::function<bool(clsDIBSection&)>& effect);
    bool IsFigureTool() const;
    // Appends the record to the undo list as SaveUndoState does with its copy.
    void PushUndoRecord(std::unique_ptr<clsDIBSection> record);
    // Forgets the states past the one undone to: a new change leaves nothing to redo.
    void DropRedoSteps();

    // The steps of the tools (PaintCtrlTools.cpp).
    void OnLButtonDown(platform::Point client, Qt::KeyboardModifiers modifiers);
    void OnLButtonUp(platform::Point client);
    void OnEscape();
    void OnArrowKey(int key, Qt::KeyboardModifiers modifiers);
    void OnAirbrushTimer();
    void BeginTrackSelection(bool copy);
    bool EndTrackSelection(bool tracked);
    void BeginTrackTextBox();
    bool EndTrackTextBox(bool tracked);
    void EndTracking(bool tracked);
    // Takes back the latest change while the selection stays where it is.
    void UndoKeepingSelection();

    clsDIBSection m_image;
    std::vector<std::unique_ptr<clsDIBSection>> m_undoList;
    int m_undoPosition = -1; // none
    std::unique_ptr<clsDIBSection> m_snapshot;
    clsDIBSection m_selectionPixels;

    int m_tool = kToolNone;
    int m_previousTool = kToolNone;
    platform::COLORREF m_color;
    platform::COLORREF m_keyColor;
    int m_eraserWidth;
    int m_arrowStyle;
    int m_lineWidth;
    bool m_selectionShown = false;
    bool m_savedSelectionShown = false;
    bool m_transparentDisplay = false;
    bool m_smoothZoom = true;
    bool m_grid = true;
    bool m_centered = false;
    platform::Point m_imageOffset{kMargin, kMargin};
    double m_zoom = 1.0;
    bool m_modified = false;
    platform::Rect m_selection;

    platform::Point m_startPoint;
    platform::Point m_lastPoint;
    platform::Point m_mouseClient;
    bool m_cancelled = false;
    bool m_strokeUnderWay = false;
    // While a stroke of the pen, eraser or airbrush is drawn: each of its moves is drawn.
    std::optional<platform::EveryMouseMove> m_everyMove;
    bool m_placed = false;
    platform::Rect m_sourceRect;
    bool m_moveMode = false;

    QString m_text;
    unsigned m_textFormat = DT_WORDBREAK | DT_NOPREFIX;
    platform::LogFont m_textFont;
    std::unique_ptr<PaintTextEditor> m_editor;

    QTimer* m_airbrushTimer = nullptr;
    // The pointer the viewport shows, as SetPointer last set it.
    Qt::CursorShape m_pointerShape = Qt::ArrowCursor;
    unsigned m_pointerId = 0;
    qreal m_pointerRatio = 0;
    std::function<unsigned()> m_random;

    // The selection drag under way, and what it drags.
    std::unique_ptr<clsSelectionTracker> m_tracker;
    bool m_trackingText = false;
    bool m_trackingMove = false;
    bool m_wasPlaced = false;
    int m_savedTool = kToolNone;
};
