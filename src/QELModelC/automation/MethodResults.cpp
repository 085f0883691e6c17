/*
 * Converts one output parameter of a server method into a VARIANT for automation clients.
 * CvtMethodParamToVariant chooses the form by the parameter's type and, for rows, by their
 * columns. Rows that describe model objects go one by one through CvtMethodResultRowToLOBObjX,
 * which builds the object from the row's fields and wraps it.
 */
#include "MethodResults.h"

#include "AutomationApp.h"
#include "CCollectionX.h"
#include "CLOBObjX.h"
#include "CNamedValueX.h"
#include "CResultTableX.h"
#include "ComBSTR.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "QELLOBObj.h"
#include "QELMethodResultRowAttributeSet.h"

IDispatch* CvtMethodResultRowToLOBObjX(const QELMethodParam& parameter, uint32_t row)
{
    QELLOBApp* app = AutomationApp();
    if (!app || !parameter.param())
        return nullptr;
    QELMethodResultRowAttributeSet fields(parameter, row);
    RPQELLOBObj object = app->createObjFromAttributes(fields);
    // The local object keeps its reference until the return value is made, so the raw pointer is
    // valid while the wrapper is created.
    return object.get() ? CLOBObjX::CreateDispatch(object.get()) : nullptr;
}

VARIANT CvtMethodParamToVariant(const tagMETHOD_PARAM* parameter, const char* name)
{
    VARIANT result;
    VariantInit(&result);
    if (!parameter)
        return result;
    const ComBSTR bname = name ? ComBSTR::FromAnsi(name) : ComBSTR();
    const QELMethodParam param(parameter);
    switch (param.type()) {
    case METHOD_PARAM_VALUE: {
        ComVariant value;
        // Assigns only the VARIANT part, which would not release earlier content; value is still
        // fresh here, so there is none.
        static_cast<VARIANT&>(value) = CvtXmitToVariant(param.xmitValue());
        auto* named = new CNamedValueX(bname, &value);
        named->AddRef();
        return DispatchVariant(named);
    }
    case METHOD_PARAM_ROWS:
        // Both columns are needed to identify an object. If either is missing, the rows are
        // treated as a plain table further down.
        if (param.columnDescriptionIndex("cid") != -1 && param.columnDescriptionIndex("id") != -1) {
            ComPtr<CCollectionX> objects(new CCollectionX);
            for (uint32_t r = 0; r < param.entries(); ++r) {
                IDispatch* wrapper = CvtMethodResultRowToLOBObjX(param, r);
                // A row without an object is left out, so the collection can be shorter than
                // entries(): three rows with one failure give two items. Positions in it need not
                // match row numbers.
                if (!wrapper)
                    continue;
                wrapper->AddRef();
                VARIANT item = DispatchVariant(wrapper);
                objects->Add(&item);
            }
            ComVariant value;
            if (objects->size() == 0) {
                value.vt = VT_NULL;
            } else {
                value.vt = VT_DISPATCH;
                // QueryInterface hands out a reference of its own, separate from the one that the
                // local pointer drops at the end of the block.
                objects->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&value.pdispVal));
            }
            auto* named = new CNamedValueX(bname, &value);
            named->AddRef();
            return DispatchVariant(named);
        }
        // Reached only by rows lacking "cid" or "id", which become a result table just like
        // METHOD_PARAM_DBTABLE.
        [[fallthrough]];
    case METHOD_PARAM_DBTABLE: {
        auto* table = new CResultTableX;
        table->Init(param);
        table->put_Name(bname);
        table->AddRef();
        return DispatchVariant(static_cast<ITableX*>(table));
    }
    default: return result;
    }
}
