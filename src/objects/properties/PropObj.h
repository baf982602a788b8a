#pragma once
// A property value: one editable field of a layout object while the Property Sheet (or a
// format-bar command) works on it. It keeps the field's address, a working copy (the
// current value) and the value the field held when it was made (the initial value).

#include <QString>
#include <concepts>
#include <type_traits>

class clsPropObj {
public:
    // In-place controls that edit a value.
    enum ControlId : unsigned {
        kColorCombo = 27649,
        kEditBox = 27650,
        kChoiceCombo = 27651,
        kBrowseButton = 27652,
    };
    enum Kind {
        kInt = 0,
        kLong = 1,
        kDouble = 2,
        kText = 3,
        kChoice = 4,
        kColor = 5,
        kFont = 6,
        kImage = 8,
        kLabelledColor = 13,
    };
    static constexpr unsigned kNoCaption = 0xFFFFFFFFu;

    virtual ~clsPropObj() = default;
    clsPropObj(const clsPropObj&) = delete;
    clsPropObj& operator=(const clsPropObj&) = delete;

    // The two current values are equal.
    virtual bool IsEqual(const clsPropObj& other) const = 0;
    // This current value := the other's current value.
    virtual void CopyValue(const clsPropObj& /*other*/) {}
    // Bound field := current value.
    virtual void Apply() = 0;
    // Bound field := the other's current value.
    virtual void ApplyValueOf(const clsPropObj& other) = 0;
    // Bound field := initial value.
    virtual void Revert() = 0;
    // When the bound field differs from the current value: current := field, true.
    virtual bool Refresh() { return false; }
    virtual void OnValueChanged() {}
    // The name text when set, else the string of the property id.
    virtual QString GetName() const;
    // The text of the value column.
    virtual QString GetValueText() const { return {}; }
    virtual int GetTab() const { return m_tab; }
    virtual bool HasPopup() const { return false; }
    // Stores an edited text into the current value: it must parse and, with the range
    // check on, lie in range (or fit the length). On failure the current value stays and
    // error gets the message.
    virtual bool StoreText(const QString& /*text*/, QString* /*error*/) { return false; }

    // Typed access to the bound field itself, for callers outside the sheet; false where
    // the class does not hold that type.
    virtual bool GetText(QString* out) const;
    virtual bool GetDouble(double* out) const;
    virtual bool GetLong(long* out) const;
    virtual bool GetInt(int* out) const;
    virtual bool SetText(const QString& /*text*/) { return false; }
    virtual bool SetDouble(double /*value*/) { return false; }
    virtual bool SetLong(long /*value*/) { return false; }
    virtual bool SetInt(int /*value*/) { return false; }

    unsigned GetPropertyId() const { return m_propertyId; }
    int GetKind() const { return m_kind; }
    unsigned GetControlId() const { return m_controlId; }
    unsigned GetBrowseCaptionId() const { return m_browseCaptionId; }
    bool HasRangeCheck() const { return m_rangeCheck; }

    QString m_nameText;
    bool m_editable = true;
    bool m_applyAtOnce = false;
    int m_tab = 0;

protected:
    clsPropObj(unsigned controlId, int kind, unsigned browseCaptionId, unsigned propertyId,
               bool rangeCheck)
        : m_controlId(controlId), m_kind(kind), m_browseCaptionId(browseCaptionId),
          m_propertyId(propertyId), m_rangeCheck(rangeCheck) {}

    unsigned m_controlId;
    int m_kind;
    unsigned m_browseCaptionId;
    unsigned m_propertyId;
    bool m_rangeCheck;
};

// The value handling shared by the typed properties: a bound field of type T, its
// current and initial values. Values of two properties compare only when both hold T.
template <typename T> class clsPropValue : public clsPropObj {
public:
    bool IsEqual(const clsPropObj& other) const override {
        const auto* o = dynamic_cast<const clsPropValue*>(&other);
        return o && Same(m_current, o->m_current);
    }
    void CopyValue(const clsPropObj& other) override {
        if (const auto* o = dynamic_cast<const clsPropValue*>(&other)) {
            Assign(m_current, o->m_current);
        }
    }
    void Apply() override {
        if (m_bound) {
            Assign(*m_bound, m_current);
        }
    }
    void ApplyValueOf(const clsPropObj& other) override {
        const auto* o = dynamic_cast<const clsPropValue*>(&other);
        if (o && m_bound) {
            Assign(*m_bound, o->m_current);
        }
    }
    void Revert() override {
        if (m_bound) {
            Assign(*m_bound, m_initial);
        }
    }
    bool Refresh() override {
        if (!m_bound || Same(*m_bound, m_current)) {
            return false;
        }
        Assign(m_current, *m_bound);
        return true;
    }

    const T& GetCurrent() const { return m_current; }
    void SetCurrent(const T& value) { Assign(m_current, value); }
    const T& GetInitial() const { return m_initial; }

protected:
    // An id of 0 makes an unbound value that reads nothing from the field.
    clsPropValue(T* bound, unsigned controlId, int kind, unsigned browseCaptionId,
                 unsigned propertyId, bool rangeCheck)
        : clsPropObj(controlId, kind, browseCaptionId, propertyId, rangeCheck), m_bound(bound) {
        if (propertyId != 0 && bound) {
            Assign(m_initial, *bound);
            Assign(m_current, m_initial);
        }
    }
    // Values that cannot be assigned (images) copy themselves with CopyFrom.
    static void Assign(T& to, const T& from) {
        if constexpr (std::is_copy_assignable_v<T>) {
            to = from;
        } else {
            to.CopyFrom(&from);
        }
    }
    virtual bool Same(const T& a, const T& b) const {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }

    T m_current{};
    T m_initial{};
    T* m_bound;
};

// A number edited in the edit box, validated against an inclusive range when the range
// check is on.
template <typename T> class clsPropNumber : public clsPropValue<T> {
public:
    bool StoreText(const QString& text, QString* error) override;
    T GetMinimum() const { return m_minimum; }
    T GetMaximum() const { return m_maximum; }

protected:
    clsPropNumber(T* bound, int kind, unsigned propertyId, bool rangeCheck, T minimum, T maximum)
        : clsPropValue<T>(bound, clsPropObj::kEditBox, kind, clsPropObj::kNoCaption, propertyId,
                          rangeCheck),
          m_minimum(minimum), m_maximum(maximum) {}

    T m_minimum;
    T m_maximum;
};

extern template class clsPropNumber<int>;
extern template class clsPropNumber<double>;
