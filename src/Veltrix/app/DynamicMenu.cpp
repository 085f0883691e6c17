/*
 * Keeps one object's menu in step with the server by sending the version held and rebuilding the
 * items when a higher one comes back. Refresh looks up the server method, sends the parameters and
 * hands the answer to ApplyResult, which turns table rows into items with ReadRow and stores them
 * with AddItem. m_items owns the items in order while m_byCommand holds plain pointers to the same
 * items, so the two must change together.
 */
#include "DynamicMenu.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CVeltrixApp.h"
#include "ProgramFileVersion.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// Gives null when the global application is not set or is of another type; Refresh then returns
// FALSE.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Frees a method result when it goes out of scope.
struct ResultHolder {
    tagMETHOD_PARAMS* p = nullptr;
    ~ResultHolder() { XCMETHOD_PARAMS::release(p); }
};

std::optional<QELString> TextCell(const QELMethodParam& table, uint32_t row, uint32_t col)
{
    const QELVariant v = table.cell(row, col);
    // An absent value becomes nullopt, which keeps it distinct from a text that is present but
    // empty.
    if (v.isNull() || v.type() == QELV_NONE) return std::nullopt;
    return v.asString();
}

// A whole number of a value; false when it holds something else. No value
// is 0.
bool WholeNumber(const QELVariant& v, int64_t& out)
{
    out = 0;
    if (v.isNull() || v.type() == QELV_NONE) return true;
    switch (v.type()) {
    case QELV_BYTE:
    case QELV_SHORT:
    case QELV_USHORT:
    case QELV_LONG:
        out = v.asLong();
        return true;
    case QELV_ULONG:
        out = v.asULong();
        return true;
    default:
        return false;
    }
}

bool NumberCell(const QELMethodParam& table, uint32_t row, uint32_t col, int64_t& out)
{
    return WholeNumber(table.cell(row, col), out);
}

QELString WithTabs(QELString text)
{
    // Replaces the two characters backslash and t with one real tab, so a 12-character
    // "Open\tCtrl+O" becomes 11 characters long. The search resumes behind the inserted tab.
    for (size_t at = text.find("\\t"); at != QELString::npos; at = text.find("\\t", at + 1)) text.replace(at, 2, "\t");
    return text;
}

// The item of a row, or null (with the reason) when the row cannot be one.
std::unique_ptr<DynamicMenuItem> ReadRow(const QELMethodParam& table, uint32_t row, QELString& reason)
{
    auto item = std::make_unique<DynamicMenuItem>();
    int64_t n[5] = {};
    // The array n follows the order of this list, not the column numbers: n[1] is column 3, the
    // item id, and n[4] is column 10, the flags. An empty cell reads as 0, so a row without an
    // item id passes with id 0.
    const uint32_t numberColumns[5] = {1, 3, 4, 9, 10};
    for (int i = 0; i < 5; ++i) {
        if (!NumberCell(table, row, numberColumns[i], n[i])) {
            reason = "column " + std::to_string(numberColumns[i]) + " holds no whole number";
            return nullptr;
        }
    }
    if (n[1] < 0 || n[1] > DynamicMenuItem::kMaxItemId) {
        reason = "item id " + std::to_string(n[1]) + " is outside 0 to 4095";
        return nullptr;
    }
    // Checked while still 64 bits wide, because the cast to uint32_t below would silently wrap a
    // negative or larger number into a different flag word.
    if (n[4] < 0 || n[4] > 0xFFFFFFFFll) {
        reason = "flags " + std::to_string(n[4]) + " are not a flag word";
        return nullptr;
    }
    item->text0 = TextCell(table, row, 0);
    item->number1 = static_cast<int32_t>(n[0]);
    item->name = TextCell(table, row, 2);
    item->itemId = static_cast<int32_t>(n[1]);
    item->number4 = static_cast<int32_t>(n[2]);
    if (auto label = TextCell(table, row, 5)) item->label = WithTabs(*label);
    item->parentName = TextCell(table, row, 6);
    item->action = TextCell(table, row, 7);
    item->permission = TextCell(table, row, 8);
    item->number9 = static_cast<int32_t>(n[3]);
    item->flags = static_cast<uint32_t>(n[4]);
    return item;
}

}  // namespace

DynamicMenu::DynamicMenu(const ObjID& id) : m_id(id)
{
    m_byCommand.reserve(64);
    m_items.reserve(64);
}

QELString DynamicMenu::ClientVersionText(const QELString& fileVersion)
{
    const QELString text = fileVersion.empty() ? QELString() : fileVersion.substr(1);
    size_t at = 0;
    // The next field ending at the separator; separators in front of it
    // are skipped. None at the end of the text.
    auto next = [&](char separator) -> std::optional<QELString> {
        while (at < text.size() && text[at] == separator) ++at;
        if (at >= text.size()) return std::nullopt;
        size_t end = text.find(separator, at);
        if (end == QELString::npos) end = text.size();
        QELString field = text.substr(at, end - at);
        at = end < text.size() ? end + 1 : end;
        return field;
    };
    int fields[4] = {};
    for (int f = 0; f < 4; ++f) {
        // The first field ends at a dot and the other three at a dash. When the text runs out, the
        // remaining fields stay 0.
        const std::optional<QELString> field = next(f == 0 ? '.' : '-');
        if (!field) break;
        // The field is never empty, since next skips leading separators, so reading its first
        // character is valid. A field that starts with a non-digit counts as 0, and atoi stops at
        // the first non-digit, so "17b" gives 17.
        fields[f] = std::isdigit(static_cast<unsigned char>((*field)[0])) ? std::atoi(field->c_str()) : 0;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03d.%03d.%03d.%03d", fields[0], fields[1], fields[2], fields[3]);
    return buf;
}

BOOL DynamicMenu::Refresh(QELLOBObj* obj)
{
    QELLOBApp* model = Model();
    if (!obj || !model) return FALSE;
    int32_t methodId = 0;
    int16_t clientVerNo = 0;
    {
        // The lock covers only the meta data lookup. The id and the position are copied out of the
        // rows so that it is released before the call to the server.
        QELLOBAppLock lock;
        const MethodRow* method = model->method("GetMenuItems");
        if (!method) return FALSE;
        methodId = method->id;
        if (const MethodParamRow* p = model->methodParam(methodId, "ClientVerNo")) clientVerNo = p->position;
    }
    // Worked out on the first call and shared by all menus, as the running program's version does
    // not change.
    static const QELString clientVersion = ClientVersionText(GetProgramFileVersion());
    const long sent = m_version;
    QELMethodParamV params(static_cast<uint32_t>(methodId));
    params.append(1, QELVariant(static_cast<int32_t>(sent)));
    // The position stays 0 when the method has no "ClientVerNo" parameter, and the text is then
    // not sent.
    if (clientVerNo > 0) params.append(static_cast<uint16_t>(clientVerNo), QELVariant(clientVersion));
    tagMETHOD_PARAMS* in = params.toXmit();
    // Holding the input as well releases it even when invokeMethod raises an exception.
    ResultHolder inHolder{in};
    ResultHolder result;
    obj->invokeMethod(static_cast<uint32_t>(methodId), in, &result.p);
    return ApplyResult(sent, result.p);
}

BOOL DynamicMenu::ApplyResult(long sentVersion, const tagMETHOD_PARAMS* result)
{
    // The answer needs two entries: the table of rows, then the menu version as a single value.
    if (!result || result->count < 2) return FALSE;
    const QELMethodParam table(result, 0);
    const QELMethodParam version(result, 1);
    int64_t received = 0;
    if (version.isTable() || !WholeNumber(version.value(), received)) return FALSE;
    m_version = static_cast<long>(received);
    // The version sent comes in as an argument because m_version has just been overwritten. If 5
    // was sent and 5 comes back, the present items stay; if 7 comes back, they are replaced.
    if (m_version <= sentVersion) return TRUE;
    // Destroys the old items, so pointers obtained earlier from the Find methods or GetItem must
    // not be used after this.
    RemoveAllItems();
    if (table.entries() == 0) return FALSE;
    for (uint32_t row = 0; row < table.entries(); ++row) {
        QELString reason;
        auto item = ReadRow(table, row, reason);
        const QELString where = "DynamicMenu: row " + std::to_string(row) + " of the menu of " + m_id.asString();
        if (!item) {
            CVeltrixApp::Log(3, __LINE__, where + " left out: " + reason + ".");
            continue;
        }
        // The id is copied first because the move leaves item empty before the log text is built.
        // ReadRow has already checked the range, so a refusal here means a duplicate command.
        const int32_t id = item->itemId;
        if (!AddItem(std::move(item)))
            CVeltrixApp::Log(3, __LINE__, where + " left out: item id " + std::to_string(id) + " is used twice.");
    }
    return TRUE;
}

DynamicMenuItem* DynamicMenu::FindItemByCommand(UINT id) const
{
    auto it = m_byCommand.find(id);
    return it == m_byCommand.end() ? nullptr : it->second;
}

DynamicMenuItem* DynamicMenu::FindItemByName(const QELString& name) const
{
    // Items without a name are skipped, so an empty search text matches only a name that is
    // present and empty.
    for (const auto& item : m_items)
        if (item->name && *item->name == name) return item.get();
    return nullptr;
}

DynamicMenuItem* DynamicMenu::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

BOOL DynamicMenu::AddItem(std::unique_ptr<DynamicMenuItem> item)
{
    if (!item || item->itemId < 0 || item->itemId > DynamicMenuItem::kMaxItemId) return FALSE;
    // Entering the command first lets a duplicate be refused before the list changes; the rejected
    // item is destroyed on return. The stored pointer stays valid as the vector grows, because
    // only the owning pointers move.
    if (!m_byCommand.emplace(item->CommandId(), item.get()).second) return FALSE;
    m_items.push_back(std::move(item));
    return TRUE;
}

void DynamicMenu::RemoveAllItems()
{
    // The lookup is emptied before the items are destroyed, so it never refers to a deleted item.
    m_byCommand.clear();
    m_items.clear();
}

void DynamicMenu::ResetPopups()
{
    // Clears only the popup field; the items, their order and the command lookup stay.
    for (auto& item : m_items) item->popup = nullptr;
}
