/*
 * Narrows the attribute listing by handing LoadRowsDeclaredBy the list of classes whose attributes
 * may appear.
 */
#include "CPgDerivedMNO2Attribs.h"

#include <algorithm>

#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"

IMPLEMENT_DYNCREATE(CPgDerivedMNO2Attribs, CPgGenericAttribs)

BOOL CPgDerivedMNO2Attribs::LoadAttributeListing()
{
    return LoadRowsDeclaredBy([](const ObjClassRow& cls) {
        std::vector<QELString> chain;
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        if (!model || !model->clientApp()) return chain;
        auto it = model->clientApp()->metaDatabase().isAChainIterator(cls.cid.c_str(), nullptr, nullptr);
        while (const IsAChainRow* row = it()) {
            // The class "MNO2" and what follows it are left out. Rows A, B, MNO2 give the chain A,
            // B, which is reversed to B, A.
            if (row->isaCid == "MNO2") break;
            chain.push_back(row->isaCid);
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    });
}
