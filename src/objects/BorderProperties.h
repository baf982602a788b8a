#pragma once
// The rectangle and the ellipse call their line a border: Border Style, Border Color and
// Border Width stand in the place of the line properties, which they do not offer.

#include <memory>

class clsLumenDrawObj;
class clsPropList;
class clsPropObj;

enum BorderPropertyId : unsigned {
    kPropBorderColor = 27148,
    kPropBorderWidth = 27211,
    kPropBorderStyle = 27259,
};

// The answer for a border or line property id (null for the line ones); *handled false
// for every other id, which the drawing object answers.
std::unique_ptr<clsPropObj> CreateBorderProperty(clsLumenDrawObj& object, unsigned id, bool full,
                                                 bool* handled);
// Border Style, Border Color and Border Width, each through the object's CreateProperty.
void AddBorderProperties(clsLumenDrawObj& object, clsPropList& list, bool full);
