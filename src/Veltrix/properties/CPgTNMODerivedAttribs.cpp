/*
 * Lists the attributes of the sheet's object as rows of m_listing, which OnInitDialog must create
 * before LoadPage fills it. LoadPage goes through Refill, which calls back into AddAttributeRow to
 * add a row, with uuid values turned into hex text.
 */
#include "CPgTNMODerivedAttribs.h"

#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"

namespace {
void Build(DialogTemplate& t)
{
    t.Caption("TNG Attributes");
    t.BeginColumn();
    AttributeListing::BuildGroup(t);
    t.End();
}
const DialogTemplate::Registrar s_template(CPgTNMODerivedAttribs::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgTNMODerivedAttribs, CQELPropertyPage)

CPgTNMODerivedAttribs::CPgTNMODerivedAttribs() : CQELPropertyPage(IDD, 0) {}

BOOL CPgTNMODerivedAttribs::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    m_listing.Create(*this);
    return TRUE;
}

BOOL CPgTNMODerivedAttribs::LoadPage()
{
    if (!CQELPropertyPage::LoadPage() || !GetSheetObj()) return FALSE;
    LoadAttributeListing();
    return TRUE;
}

BOOL CPgTNMODerivedAttribs::LoadAttributeListing()
{
    // The first callback names the classes whose attributes are wanted, "TNMO" and the object's
    // own class; the second adds a row and tells whether that worked.
    m_listing.Refill(
        GetSheetTarget(), [](const ObjClassRow& cls) { return std::vector<QELString>{"TNMO", cls.cid}; },
        [this](QELLOBObj& obj, const ObjAttrRow& row, int index) { return AddAttributeRow(obj, row, index) != FALSE; });
    return TRUE;
}

QELString CPgTNMODerivedAttribs::UuidText(const QELString& bytes, int32_t length)
{
    return AttributeListing::HexText(bytes, length);
}

BOOL CPgTNMODerivedAttribs::AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index)
{
    return m_listing.AddRow(obj, row, index, "PgTNMODerivedAttribs",
                            [](const ObjAttrRow& r, const QELVariant& value, QELString& text) {
                                // The text is changed through the reference; for attributes other
                                // than uuid it stays as AddRow passed it in.
                                if (r.name == "uuid") text = UuidText(value.asString(), r.length);
                            });
}
