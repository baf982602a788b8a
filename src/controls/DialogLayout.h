#pragma once
// The anchor layout of resizable dialogs: each anchored control keeps the place it had in the
// dialog's first layout and moves or stretches by a share of the dialog's growth, its left
// and right (top and bottom) edges each by their own factor.

#include <QRect>
#include <memory>
#include <vector>

class QWidget;

// How a control follows the dialog's width: the left edge moves by near x growth, the right
// edge by far x growth.
class clsHorzAnchor {
public:
    constexpr clsHorzAnchor(float nearFactor, float farFactor)
        : m_near(nearFactor), m_far(farFactor) {}
    virtual ~clsHorzAnchor() = default;
    virtual std::unique_ptr<clsHorzAnchor> Clone() const {
        return std::make_unique<clsHorzAnchor>(*this);
    }
    // Told the dialog and its base width when the layout first finds the control.
    virtual void Init(QWidget*, int) {}

    float Near() const { return m_near; }
    float Far() const { return m_far; }

private:
    float m_near;
    float m_far;
};

// The same for the height: top and bottom edges.
class clsVertAnchor {
public:
    constexpr clsVertAnchor(float nearFactor, float farFactor)
        : m_near(nearFactor), m_far(farFactor) {}
    virtual ~clsVertAnchor() = default;
    virtual std::unique_ptr<clsVertAnchor> Clone() const {
        return std::make_unique<clsVertAnchor>(*this);
    }
    virtual void Init(QWidget*, int) {}

    float Near() const { return m_near; }
    float Far() const { return m_far; }

private:
    float m_near;
    float m_far;
};

extern const clsHorzAnchor HorzFixed;   // stays at its left position and width
extern const clsHorzAnchor HorzMove;    // moves with the right side
extern const clsHorzAnchor HorzStretch; // left edge stays, the width grows
extern const clsVertAnchor VertFixed;
extern const clsVertAnchor VertMove;
extern const clsVertAnchor VertStretch;

struct clsDialogLayoutItem {
    int id = 0;
    QRect initial; // in the dialog's client coordinates
    std::unique_ptr<clsHorzAnchor> horz;
    std::unique_ptr<clsVertAnchor> vert;
};

class clsDialogLayout {
public:
    explicit clsDialogLayout(QWidget* dialog) : m_dialog(dialog) {}
    virtual ~clsDialogLayout() = default;

    void AddAnchor(int id, const clsHorzAnchor& horz, const clsVertAnchor& vert);
    void SetBaseSize(int width, int height);
    // Takes every control's place; false, to be tried again, while one is missing.
    bool InitItems();
    // Places the controls for the client size; smaller than the base size, they keep their
    // first places.
    void Relayout(int width, int height);
    bool IsInitialised() const { return m_initialised; }

private:
    QWidget* m_dialog;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    std::vector<clsDialogLayoutItem> m_items;
    bool m_initialised = false;
};
