#pragma once
// The general page of the product's own root objects: the line-of-business
// page under its own name.
#include "CPgLineOfBusiness.h"

class CPgVeltrixObject : public CPgLineOfBusiness {
    DECLARE_DYNCREATE(CPgVeltrixObject)
public:
    CPgVeltrixObject() = default;
};
