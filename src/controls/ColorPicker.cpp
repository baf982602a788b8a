/*
 * Keeps the picker's colours and paints its face, while a clsColorPickerPopup lets the user
 * choose. A popup opened for the picker itself is adopted, so its notices come back to
 * OnItemChosen and OnTextButton, which store the colour and pass it on through Notified. A popup
 * opened for another owner gets the same table and buttons but is not adopted. m_color is the
 * colour last set or chosen, and m_chosenColor changes with a choice in the popup alone.
 */
#include "controls/ColorPicker.h"

#include "controls/BarColors.h"
#include "controls/TrueColorImageList.h"
#include "platform/StringTable.h"

#include <QPainter>

clsColorPicker::clsColorPicker(QWidget* parent) : clsCoolCombo(parent) {
    m_selection = clsCoolComboPopup::kNoItem;
    SetTitle(QStringLiteral("Choose Color"));
    SetTearOff(false);
    SetTextButton(platform::StringTable::Text(kTransparent));
    SetExtraButtons({platform::StringTable::Text(kMoreColors)});
    SetColorTable(nullptr);
}

void clsColorPicker::SetColor(platform::COLORREF color) {
    // The first call must redraw even for the colour already held: m_color starts as kColorNone,
    // but m_selection is still kNoItem.
    if (color != m_color || m_selection != 0) {
        update();
    }
    m_selection = 0;
    m_color = color;
    if (auto* popup = qobject_cast<clsColorPickerPopup*>(Popup())) {
        popup->SetColor(color);
    }
}

void clsColorPicker::SetColorTable(const std::vector<ColorTableEntry>* entries) {
    // A popup that is already open keeps the colours it was made with.
    m_table = entries ? *entries : ColorTable::BuiltIn();
    SetItemCount(static_cast<int>(m_table.size()));
    update();
}

std::vector<platform::COLORREF> clsColorPicker::TableColors() const {
    std::vector<platform::COLORREF> colors;
    colors.reserve(m_table.size());
    for (const ColorTableEntry& entry : m_table) {
        colors.push_back(entry.Color());
    }
    return colors;
}

QStringList clsColorPicker::TableNames() const {
    QStringList names;
    for (const ColorTableEntry& entry : m_table) {
        names.append(QString::fromLatin1(entry.name.data()));
    }
    return names;
}

clsColorPickerPopup*
clsColorPicker::MakePopup(QWidget* owner, clsCoolComboPopup::Setup setup, platform::COLORREF color,
                          platform::COLORREF* customColors,
                          const std::function<void(clsColorPickerPopup*)>& prepare) {
    setup.columns = Columns();
    setup.textButton = TextButton();
    setup.extraButtons = ExtraButtons();
    setup.toolTips = TableNames();
    auto* popup = new clsColorPickerPopup(owner);
    // Runs before creation so that a connection made here also catches what the popup reports
    // while it is being created.
    prepare(popup);
    if (!popup->CreateColor(setup, TableColors(), color, customColors)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

clsColorPickerPopup* clsColorPicker::OpenColorPopup(const QPoint& at, QWidget* owner, int notifyId,
                                                    platform::COLORREF color, bool tearOff,
                                                    const QString& title,
                                                    platform::COLORREF* customColors,
                                                    bool placeAbove) {
    SetTearOff(tearOff);
    clsCoolComboPopup::Setup setup;
    setup.at = at;
    setup.notifyId = notifyId;
    setup.tearOff = tearOff;
    setup.title = title;
    setup.placeAbove = placeAbove;
    return MakePopup(owner, setup, color, customColors, [this](clsColorPickerPopup* popup) {
        // The popup gets its own copy of the query, so one set on the picker later does not reach
        // it.
        popup->SetCustomColorsQuery(m_customColorsQuery);
    });
}

void clsColorPicker::OpenPopup() {
    // Unlike the base version, which stops after closing, this closes an open popup and goes on to
    // make a new one.
    if (Popup()) {
        ClosePopup();
    }
    clsCoolComboPopup::Setup setup;
    setup.at = mapToGlobal(QPoint(0, height()));
    setup.tearOff = TearOffFlag();
    setup.title = Title();
    MakePopup(this, setup, m_color, m_customColors, [this](clsColorPickerPopup* popup) {
        // Going through the virtual method lets a derived picker answer, and the picker's query is
        // looked up at the time of the request.
        popup->SetCustomColorsQuery([this](platform::COLORREF) { return OnCustomColors(); });
        AdoptPopup(popup);
    });
}

platform::COLORREF* clsColorPicker::OnCustomColors() {
    return m_customColorsQuery ? m_customColorsQuery(0) : nullptr;
}

void clsColorPicker::OnItemChosen(int color) {
    // The value is the colour itself, not a cell index, as the colour popup sends it.
    const auto chosen = static_cast<platform::COLORREF>(color);
    SetColor(chosen);
    m_chosenColor = chosen;
    emit Notified(clsCoolComboPopup::kItemChosen, color);
}

void clsColorPicker::OnTextButton(int /*value*/) {
    // The popup sends 0 with this notice; the picker reports kColorNone in its place.
    SetColor(platform::kColorNone);
    m_chosenColor = platform::kColorNone;
    emit Notified(clsCoolComboPopup::kTextButton, static_cast<int>(platform::kColorNone));
}

void clsColorPicker::OnFaceClick() {
    // Without the flag a face click does nothing; the base version's step to the next item is
    // replaced.
    if (m_faceAppliesChosenColor) {
        emit Notified(clsCoolComboPopup::kItemChosen, static_cast<int>(m_chosenColor));
    }
}

void clsColorPicker::DrawSwatch(QPainter& painter, const QRect& rect) {
    const BarColors colors = BarColors::FromPalette(palette());
    const bool nothingChosen = !m_faceAppliesChosenColor && !IsChosenYet();
    // With the flag set the face shows the last choice, even after SetColor has set another
    // colour.
    const platform::COLORREF shown = m_faceAppliesChosenColor ? m_chosenColor : m_color;
    const bool noneLook = nothingChosen || shown == platform::kColorNone;
    if (!IsAvailable()) {
        painter.fillRect(rect, colors.highlight);
        // One pixel of the light colour stays along the right and bottom edges.
        painter.fillRect(rect.adjusted(0, 0, -1, -1), colors.shadow);
        return;
    }
    painter.fillRect(rect, noneLook ? colors.face : platform::ToQColor(shown));
    Draw3dRect(painter, rect, noneLook ? colors.shadow : QColor(Qt::black),
               noneLook ? colors.shadow : QColor(Qt::black));
}

void clsColorPicker::DrawFace(QPainter& painter, const QRect& area) {
    const BarColors colors = BarColors::FromPalette(palette());
    const QRect rect = area.adjusted(1, 1, -1, -1);
    painter.fillRect(rect, IsChosenYet() ? colors.face : colors.highlight);
    if (const auto images = FaceImages()) {
        const QSize size = images->ImageSize();
        const QRect image(rect.topLeft() + QPoint((rect.width() - size.width()) / 2,
                                                  (rect.height() - size.height()) / 2),
                          size);
        // The swatch goes first so that the picture lies over it.
        DrawSwatch(painter, m_swatchOnFaceImage
                                ? image
                                : QRect(rect.left(), rect.bottom() - 1, rect.width(), 2));
        if (IsAvailable()) {
            images->Draw(painter, FaceIndex(), image.topLeft());
        } else {
            images->DrawEmbossed(painter, FaceIndex(), image.topLeft(), colors.highlight,
                                 colors.shadow);
        }
    } else {
        DrawSwatch(painter, rect);
    }
    if (!IsChosenYet() && isEnabled()) {
        DrawNothingChosen(painter, rect);
    }
}
