#pragma once
// The output parameters of a server method as automation objects:
// - a single value: a named value (CNamedValueX) with the parameter's name;
// - a table of model objects (it has "cid" and "id" columns): a named value
//   whose value is a collection of LOB object wrappers, one per row whose
//   object could be had (VT_NULL when none could);
// - any other table: a result table (CResultTableX) named after the parameter.
// The VARIANT holds one reference (VT_DISPATCH); VT_EMPTY for other kinds.
#include "QELMethodParam.h"
#include "Variant.h"

class CLOBObjX;

VARIANT CvtMethodParamToVariant(const tagMETHOD_PARAM* parameter, const char* name);
// A new wrapper (count 0) of the model object a result row describes, or null.
IDispatch* CvtMethodResultRowToLOBObjX(const QELMethodParam& parameter, uint32_t row);
