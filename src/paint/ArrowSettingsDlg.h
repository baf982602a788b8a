#pragma once
// The "Arrow Settings" dialog: where the paint editor's arrow tool puts its heads (start,
// end or both ends) and how wide and long they are (1 to 50). It works on the options
// ArrowPointType, ArrowLength and ArrowWidth directly, so its preview and the paint
// control see every change at once, and puts the old values back on Cancel.

#include <QDialog>
#include <array>

class QRadioButton;
class clsSpinNumberEdit;

class clsArrowSettingsDlg : public QDialog {
    Q_OBJECT

public:
    explicit clsArrowSettingsDlg(QWidget* parent = nullptr);

    // Modal run: QDialog::Accepted or Rejected.
    int DoModal();
    void reject() override;

    int GetPosition() const { return m_position; }
    int GetLength() const { return m_length; }
    int GetWidth() const { return m_width; }
    clsSpinNumberEdit* WidthBox() const { return m_widthBox; }
    clsSpinNumberEdit* LengthBox() const { return m_lengthBox; }
    QRadioButton* PositionButton(int position) const { return m_positions[size_t(position)]; }
    QWidget* PreviewArea() const { return m_preview; }

private:
    void OnChange();
    // Writes the fields into the options, then draws the line with its heads.
    void PaintPreview(QPainter& painter, const QRect& area);

    int m_width;
    int m_length;
    int m_position;
    int m_savedWidth;
    int m_savedLength;
    int m_savedPosition;
    bool m_ready = false;
    clsSpinNumberEdit* m_widthBox;
    clsSpinNumberEdit* m_lengthBox;
    std::array<QRadioButton*, 3> m_positions;
    QWidget* m_preview;
};

// Runs the dialog from the arrow-style drop-down; after OK the options hold its values.
bool RunArrowSettingsDlg(QWidget* parent);
