#pragma once
// The base of the resizable dialogs: controls placed where the dialog puts them keep their
// place or follow the dialog's growth by their anchors; the dialog cannot be made smaller
// than it was when initialised; OK and the Apply button (control 12321) hand the dialog's
// data to a hook that may refuse it.

#include "controls/DialogLayout.h"

#include <QDialog>
#include <memory>

class clsFlexDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kApplyId = 12321;

    clsFlexDialog(int templateId, QWidget* parent, void* data = nullptr);
    ~clsFlexDialog() override;

    int TemplateId() const { return m_templateId; }
    // The control follows the dialog's size by the anchors.
    void AddAnchor(int id, const clsHorzAnchor& horz, const clsVertAnchor& vert);
    // Records the flag and enables the Apply button when there is one.
    void SetApplyEnabled(bool enabled);
    bool IsApplyEnabled() const { return m_applyEnabled; }
    virtual void* SetData(void* data);
    void* Data() const { return m_data; }
    // The dialog's values go to the data; false refuses them and the dialog stays open.
    virtual bool ApplyData(void* data);
    // Moves the values between the controls and the dialog's members; false when a value
    // is refused.
    virtual bool UpdateData(bool saveAndValidate);
    // The smallest size the user can give the dialog: its client size when initialised.
    QSize MinimumTrackingSize() const { return m_minTrack; }

    // Runs the initialisation now unless it has run (a dialog handed to a bar is initialised
    // before the bar sizes it).
    void EnsureInitDialog();

    void accept() override;
    // The Apply button: the values go to the data, and Apply is disabled again.
    void Apply();

protected:
    // Runs once, before the dialog is first shown: the minimum size (for a dialog that is a
    // window of its own) and the base size are taken and Apply is disabled. Derived dialogs call it
    // first, then add their anchors.
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_templateId;
    std::unique_ptr<clsDialogLayout> m_layout;
    QSize m_minTrack{0, 0};
    bool m_applyEnabled = false;
    void* m_data;
    bool m_initDone = false;
};
