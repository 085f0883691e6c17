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
    m_listing.Refill(
        GetSheetObj(), [](const ObjClassRow& cls) { return std::vector<QELString>{"TNMO", cls.cid}; },
        [this](QELLOBObj& obj, const ObjAttrRow& row, int index) { return AddAttributeRow(obj, row, index) != FALSE; });
    return TRUE;
}

QELString CPgTNMODerivedAttribs::UuidText(const QELString& bytes, int32_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    const size_t n = length > 0 ? std::min(bytes.size(), static_cast<size_t>(length)) : 0;
    QELString text;
    text.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

BOOL CPgTNMODerivedAttribs::AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index)
{
    return m_listing.AddRow(obj, row, index, "PgTNMODerivedAttribs",
                            [](const ObjAttrRow& r, const QELVariant& value, QELString& text) {
                                if (r.name == "uuid") text = UuidText(value.asString(), r.length);
                            });
}
