// The library's lock count and its type library (QELModelCTypeLib.h).
#include "ComModule.h"
#include "QELModelCTypeLib.h"

ComModule& QELModelCModule()
{
    static ComModule module;
    return module;
}
