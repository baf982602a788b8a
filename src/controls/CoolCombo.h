#pragma once
// A drop-down button: a face that shows a picture (the chosen item's or a fixed one) and an
// arrow that opens a grid popup of picture items, with an optional text button above the
// grid and extra buttons below it. What the user does in the popup comes back through the
// hooks and is passed on to the owner as Notified(code, value). Items bound to commands
// run them through the command router instead. A click on the face repeats or advances the
// choice without opening the popup.

#include "controls/CoolComboPopup.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class clsTrueColorImageList;

namespace platform {
class CommandRouter;
}

class clsCoolCombo : public QWidget {
    Q_OBJECT

public:
    using Code = clsCoolComboPopup::Code;

    explicit clsCoolCombo(QWidget* parent = nullptr);
    ~clsCoolCombo() override;

    // The selection: an item, kNoItem, the text button, an extra button, or nothing yet.
    int GetCurSel() const { return m_selection; }
    void SetCurSel(int index);
    void SetFlat(bool flat);
    bool IsFlat() const { return m_flat; }
    // The whole control acts as the arrow, a square one.
    void SetArrowOnly(bool arrowOnly);
    // Lays the face and the arrow out again for the control's size.
    void RecalcLayout();
    QRect FaceRect() const { return m_faceRect; }
    QRect ArrowRect() const { return m_arrowRect; }

    // A command per item (0: a separator line); the rest of the items get none. The
    // selection becomes the text button.
    void SetItemCommands(const std::vector<unsigned>& ids);
    const std::vector<unsigned>& ItemCommands() const { return m_itemCommands; }
    // One item per picture of the toolbar bitmap, at the width (square pictures).
    bool LoadItemImages(unsigned bitmapId, int imageWidth);
    // The face shows picture n of the bitmap; false, leaving no face picture, when the
    // bitmap or the picture is missing.
    bool SetFaceImage(unsigned bitmapId, int imageWidth, int index);
    bool SetFaceImage(std::shared_ptr<const clsTrueColorImageList> pictures, int index);
    bool HasFaceImage() const { return m_faceImages != nullptr; }

    void SetTextButton(const QString& text) { m_textButton = text; }
    const QString& TextButton() const { return m_textButton; }
    void SetExtraButtons(const QStringList& texts) { m_extraButtons = texts; }
    void SetItemCount(int count) { m_itemCount = count; }
    int ItemCount() const { return m_itemCount; }
    void SetColumns(int columns) { m_columns = columns; }
    int Columns() const { return m_columns; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetTearOff(bool tearOff) { m_tearOff = tearOff; }
    void SetChosenImageOnFace(bool on) { m_chosenImageOnFace = on; }
    void SetFaceClickAdvances(bool on) { m_faceClickAdvances = on; }
    void SetCommandRouter(platform::CommandRouter* router) { m_router = router; }

    // Repaints an open popup and the control.
    void RedrawAll();
    // The idle update: availability from the first item's command, and with
    // disableIfNoHandler the control is enabled as the router answers for its own id.
    void Update(bool disableIfNoHandler);
    // Enabled, and the first item's command enabled when there is a command table.
    bool IsAvailable() const;

    virtual void ClosePopup();
    virtual void OpenPopup();
    clsCoolComboPopup* Popup() const { return m_popup; }

signals:
    void Notified(int code, int value);

protected:
    virtual void DrawFace(QPainter& painter, const QRect& rect);
    virtual void OnFaceClick();
    // The hooks of the popup's notifications; each passes the code on to the owner.
    virtual void OnPopupOpened(int value);
    virtual void OnPopupClosed(int value);
    virtual void OnItemChosen(int index);
    virtual void OnTextButton(int value);
    virtual void OnExtraButton(int n);
    virtual void OnPopupCancelled(int value);
    virtual void OnHotItem(int index);
    virtual void OnTornOff(int value);
    // A notification from the popup (or the control itself): to its hook.
    void OnPopupNotify(int code, int value);
    // Connects the popup's notifications to the hooks.
    void AdoptPopup(clsCoolComboPopup* popup);

    bool IsChosenYet() const { return m_selection != clsCoolComboPopup::kNothingChosen; }
    // Fills the content rectangle as an untouched control shows it: every other pixel light.
    void DrawNothingChosen(QPainter& painter, const QRect& rect) const;
    std::shared_ptr<const clsTrueColorImageList> ItemImages() const { return m_itemImages; }
    std::shared_ptr<const clsTrueColorImageList> FaceImages() const { return m_faceImages; }
    int FaceIndex() const { return m_faceIndex; }
    const QStringList& ExtraButtons() const { return m_extraButtons; }
    const QString& Title() const { return m_title; }
    bool TearOffFlag() const { return m_tearOff; }
    platform::CommandRouter* Router() const { return m_router; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    int m_selection = clsCoolComboPopup::kNothingChosen;
    bool m_hot = false;
    bool m_arrowPressed = false;

private:
    void DrawArrow(QPainter& painter, QRect arrow, bool available) const;

    bool m_tearOff = false;
    QString m_textButton;
    QStringList m_extraButtons;
    bool m_faceClickAdvances = true;
    int m_itemCount = 20;
    int m_columns = 13;
    bool m_insideFace = false;
    bool m_facePressed = false;
    QRect m_arrowRect;
    QRect m_faceRect;
    std::shared_ptr<const clsTrueColorImageList> m_itemImages;
    std::shared_ptr<const clsTrueColorImageList> m_faceImages;
    int m_faceIndex = 0;
    QString m_title;
    bool m_flat = true;
    bool m_arrowOnly = false;
    bool m_arrowClickedWhileOpen = false;
    std::vector<unsigned> m_itemCommands;
    bool m_chosenImageOnFace = false;
    bool m_available = false;
    QPointer<clsCoolComboPopup> m_popup;
    platform::CommandRouter* m_router = nullptr;
};
