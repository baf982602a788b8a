#pragma once
// The resizable dialog base of the dialogs shown in a docked dialog bar. It knows its
// template id and records its size under that id whenever it is resized after it was
// initialised (nothing reads the record back).

#include "controls/FlexDialog.h"

#include <cstdint>
#include <map>

class clsDockedDialog : public clsFlexDialog {
    Q_OBJECT

public:
    clsDockedDialog(int templateId, QWidget* parent);

    // Per template id: the height's low 16 bits in the high half, the width's in the low.
    static const std::map<int, uint32_t>& SizeTable();

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_initialised = false;
    QSize m_size{0, 0};
};
