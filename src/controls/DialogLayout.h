#pragma once
// The anchor layout of resizable dialogs: each anchored control keeps the place it had in the
// dialog's first layout and moves or stretches by a share of the dialog's growth, its left
// and right (top and bottom) edges each by their own factor.

#include <QRect>
#include <memory>
#include <vector>

class QWidget;

// How a control follows one dimension of the dialog: its near edge (left or top) moves by
// near x growth, its far edge (right or bottom) by far x growth. Self is the direction.
template <typename Self> class clsAnchor {
public:
    clsAnchor(float nearFactor, float farFactor) : m_near(nearFactor), m_far(farFactor) {}
    virtual ~clsAnchor() = default;
    virtual std::unique_ptr<Self> Clone() const {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    // Told the dialog and its base width (height) when the layout first finds the control.
    virtual void Init(QWidget*, int) {}

    float Near() const { return m_near; }
    float Far() const { return m_far; }

private:
    float m_near;
    float m_far;
};

// Follows the dialog's width: left and right edges.
class clsHorzAnchor : public clsAnchor<clsHorzAnchor> {
public:
    using clsAnchor::clsAnchor;
};

// Follows the dialog's height: top and bottom edges.
class clsVertAnchor : public clsAnchor<clsVertAnchor> {
public:
    using clsAnchor::clsAnchor;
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

private:
    QWidget* m_dialog;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    std::vector<clsDialogLayoutItem> m_items;
    bool m_initialised = false;
};
