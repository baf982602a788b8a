// The typed property values: value texts and access to the bound fields.

#include "common/ProgramEnvironment.h"
#include "objects/properties/PropBitmap.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropDbl.h"
#include "objects/properties/PropFont.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropLong.h"
#include "objects/properties/PropStr.h"
#include "platform/StringTable.h"

namespace {
constexpr unsigned kTransparentText = 26631; // "Transparent"
constexpr unsigned kNoFontText = 26625;      // "(None)"
} // namespace

// The getters and setters work on the bound field, while the value texts, StoreText and EditImage
// work on m_current; nothing here carries one over to the other. Without a bound field a getter
// like this yields 0 and still returns true, so its result does not tell whether a field is bound.
bool clsPropInt::GetInt(int* out) const {
    *out = m_bound ? *m_bound : 0;
    return true;
}

bool clsPropInt::SetInt(int value) {
    if (m_bound) {
        *m_bound = value;
    }
    return true;
}

bool clsPropLong::GetLong(long* out) const {
    *out = m_bound ? *m_bound : 0;
    return true;
}

// The bound field is an int, so a value must fit into one to come back unchanged from GetLong.
bool clsPropLong::SetLong(long value) {
    if (m_bound) {
        *m_bound = static_cast<int>(value);
    }
    return true;
}

// %g keeps six significant digits and drops trailing zeros: 2.50 shows as "2.5", 1234567 as
// "1.23457e+06".
QString clsPropDbl::GetValueText() const {
    return QString::asprintf("%g", m_current);
}

bool clsPropDbl::GetDouble(double* out) const {
    *out = m_bound ? *m_bound : 0.0;
    return true;
}

bool clsPropDbl::SetDouble(double value) {
    if (m_bound) {
        *m_bound = value;
    }
    return true;
}

// A refused text leaves m_current as it was and puts the reason into error. A text of exactly
// m_maxLength characters still passes, and without the range check the length does not matter.
bool clsPropStr::StoreText(const QString& text, QString* error) {
    if (m_rangeCheck && text.size() > m_maxLength) {
        *error = QStringLiteral("Please enter no more than %1 characters.").arg(m_maxLength);
        return false;
    }
    m_current = text;
    return true;
}

bool clsPropStr::GetText(QString* out) const {
    *out = m_bound ? *m_bound : QString();
    return true;
}

bool clsPropStr::SetText(const QString& text) {
    if (m_bound) {
        *m_bound = text;
    }
    return true;
}

// A value that matches no choice gives an empty text, although GetInitialChoice then falls back to
// the first entry.
QString clsPropCombo::GetValueText() const {
    for (const auto& choice : m_choices) {
        if (choice.value == m_current) {
            return choice.text;
        }
    }
    return {};
}

bool clsPropCombo::GetLong(long* out) const {
    *out = m_bound ? *m_bound : 0;
    return true;
}

bool clsPropCombo::SetLong(long value) {
    if (m_bound) {
        *m_bound = static_cast<int>(value);
    }
    return true;
}

// Returns an index into m_choices, not a value; -1 tells the caller that the list is empty.
int clsPropCombo::GetInitialChoice() const {
    for (int i = 0; i < m_choices.GetSize(); ++i) {
        if (m_choices[i].value == m_current) {
            return i;
        }
    }
    return m_choices.GetSize() > 0 ? 0 : -1;
}

// A real colour reads as its three decimal parts, so red 255, green 128, blue 0 gives "255.128.0".
QString clsPropColor::GetValueText() const {
    if (m_current != platform::kColorNone) {
        return QStringLiteral("%1.%2.%3")
            .arg(platform::GetRValue(m_current))
            .arg(platform::GetGValue(m_current))
            .arg(platform::GetBValue(m_current));
    }
    return m_noneLabel.isEmpty() ? platform::StringTable::Text(kTransparentText) : m_noneLabel;
}

// Going through int32_t keeps the sign where long has 64 bits: the bits 0xFFFFFFFF come out as -1,
// and SetLong turns -1 back into the same bits.
bool clsPropColor::GetLong(long* out) const {
    *out = m_bound ? static_cast<long>(static_cast<int32_t>(*m_bound)) : 0;
    return true;
}

bool clsPropColor::SetLong(long value) {
    if (m_bound) {
        *m_bound = static_cast<platform::COLORREF>(value);
    }
    return true;
}

// The kind changes even for an empty label, for which GetValueText keeps showing the string
// table's text.
void clsPropColor::SetNoneLabel(const QString& label) {
    m_noneLabel = label;
    m_kind = kLabelledColor;
}

QString clsPropFont::GetValueText() const {
    return m_current.IsEmpty() ? platform::StringTable::Text(kNoFontText)
                               : m_current.LogFont().FaceName();
}

bool clsPropFont::GetText(QString* out) const {
    *out = m_bound ? clsFontDesc::ToText(m_bound->LogFont()) : QString();
    return true;
}

bool clsPropFont::SetText(const QString& text) {
    if (m_bound) {
        m_bound->SetText(text);
    }
    return true;
}

QString clsPropBitmap::GetValueText() const {
    return QStringLiteral("...");
}

// Kind 3 marks an image held as a link to its file.
bool clsPropBitmap::GetText(QString* out) const {
    if (!m_bound || m_bound->GetSourceKind() != clsExtDib::kindFileOther) {
        out->clear();
        return false;
    }
    *out = m_bound->GetFileName();
    return true;
}

// Setting the source kind along with the name is what lets GetText return the name afterwards.
bool clsPropBitmap::SetText(const QString& text) {
    if (m_bound) {
        m_bound->SetFileName(text);
        m_bound->SetSourceKind(clsExtDib::kindFileOther);
    }
    return true;
}

// The editor works on a copy, so m_current stays untouched when the edit is given up.
bool clsPropBitmap::EditImage() {
    clsExtDib edited;
    edited.CopyFrom(&m_current);
    if (!ProgramEnvironment::Get().EditImage(edited)) {
        return false;
    }
    m_current.CopyFrom(&edited);
    return true;
}

// Returns the first match; the list keeps ownership of it.
clsPropObj* clsPropList::Find(unsigned propertyId) const {
    for (const auto& value : m_items) {
        if (value->GetPropertyId() == propertyId) {
            return value.get();
        }
    }
    return nullptr;
}
