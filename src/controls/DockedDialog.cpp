#include "controls/DockedDialog.h"

#include <QResizeEvent>

namespace {
std::map<int, uint32_t>& Table() {
    static std::map<int, uint32_t> table;
    return table;
}
} // namespace

clsDockedDialog::clsDockedDialog(int templateId, QWidget* parent)
    : clsFlexDialog(templateId, parent, nullptr) {}

const std::map<int, uint32_t>& clsDockedDialog::SizeTable() {
    return Table();
}

bool clsDockedDialog::OnInitDialog() {
    clsFlexDialog::OnInitDialog();
    // A dialog on its own is held at its own size (its minimum before any resize); one in a
    // bar has its size from the bar.
    if (isWindow() && m_size.width() >= 0) {
        resize(m_size);
    }
    m_initialised = true;
    return true;
}

void clsDockedDialog::resizeEvent(QResizeEvent* event) {
    if (m_initialised && !isMinimized()) {
        m_size = event->size();
        Table()[TemplateId()] = (static_cast<uint32_t>(m_size.height()) & 0xFFFF) << 16 |
                                (static_cast<uint32_t>(m_size.width()) & 0xFFFF);
    }
    clsFlexDialog::resizeEvent(event);
}
