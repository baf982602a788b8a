/*
 * Ties a dialog's initialisation, resizing and OK/Apply handling together. Initialisation runs
 * once, on the first show or through an earlier EnsureInitDialog, and takes the base size that the
 * layout is given ahead of later resizes. OK and Apply share one path: UpdateData(true), then
 * ApplyData with the stored pointer. That pointer is only kept and passed on, never deleted here.
 */
#include "controls/FlexDialog.h"

#include "controls/ControlId.h"

#include <QAbstractButton>
#include <QResizeEvent>

clsFlexDialog::clsFlexDialog(int templateId, QWidget* parent, void* data)
    : QDialog(parent), m_templateId(templateId), m_layout(std::make_unique<clsDialogLayout>(this)),
      m_data(data) {}

clsFlexDialog::~clsFlexDialog() = default;

void clsFlexDialog::AddAnchor(int id, const clsHorzAnchor& horz, const clsVertAnchor& vert) {
    m_layout->AddAnchor(id, horz, vert);
}

void clsFlexDialog::SetApplyEnabled(bool enabled) {
    m_applyEnabled = enabled;
    if (QWidget* apply = FindControlById(this, kApplyId)) {
        apply->setEnabled(enabled);
    }
}

void* clsFlexDialog::SetData(void* data) {
    m_data = data;
    return data;
}

bool clsFlexDialog::ApplyData(void*) {
    return true;
}

bool clsFlexDialog::UpdateData(bool) {
    return true;
}

bool clsFlexDialog::OnInitDialog() {
    m_minTrack = size();
    if (isWindow()) {
        setMinimumSize(size());
    }
    m_layout->SetBaseSize(width(), height());
    SetApplyEnabled(false);
    if (auto* apply = qobject_cast<QAbstractButton*>(FindControlById(this, kApplyId))) {
        // The unique connection keeps a click from running Apply twice should OnInitDialog be
        // called again.
        connect(apply, &QAbstractButton::clicked, this, &clsFlexDialog::Apply,
                Qt::UniqueConnection);
    }
    return true;
}

void clsFlexDialog::EnsureInitDialog() {
    if (!m_initDone) {
        // Set before the call, so that initialisation code which shows the dialog does not start
        // it a second time.
        m_initDone = true;
        OnInitDialog();
    }
}

void clsFlexDialog::showEvent(QShowEvent* event) {
    EnsureInitDialog();
    QDialog::showEvent(event);
}

void clsFlexDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isMinimized()) {
        m_layout->Relayout(event->size().width(), event->size().height());
    }
}

void clsFlexDialog::accept() {
    // UpdateData has to come first, as ApplyData relies on the values it has read; a refusal by
    // either leaves the dialog open.
    if (!UpdateData(true) || !ApplyData(m_data)) {
        return;
    }
    QDialog::accept();
}

void clsFlexDialog::Apply() {
    if (UpdateData(true) && ApplyData(m_data)) {
        SetApplyEnabled(false);
    }
}
