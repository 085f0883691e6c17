/*
 * Builds a grid row for each input parameter of a server method and turns the entered values back
 * into a call text. SetMethod reads the parameters from the meta data, picks each cell's editor
 * from the enumeration or native type, and has the default text fill the cells; BuildMethodCall
 * later reads the cells by the recorded types. Both rely on m_params and m_nativeTypes running
 * parallel: entry i belongs to grid row i + 1. The parameter rows are held as plain pointers, so
 * the meta data must outlive the method shown.
 */
#include "CMethodGridWnd.h"

#include <QTableView>

#include <algorithm>
#include <charconv>

#include "MethodCallText.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

const StringTable::Entries kStrings{
    {IDS_METHODGRID_PARAMETER, "Parameter"},
    {IDS_METHODGRID_VALUE, "Value"},
    {IDS_INVALID_METHOD_PARAM, "Invalid method parameter: %s.%s"},
    {IDS_INVALID_METHOD_PARAM_CAPTION, "Invalid Method Parameter"},
};

constexpr int32_t kUnknownType = -1;
// SetMethod records 0 for a parameter that has enumeration values; SetParamValue and
// BuildMethodCall then translate between code and text.
constexpr int32_t kEnumerated = 0;

bool Among(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Numbers, bit and money: written as they stand when well formed.
bool IsNumericType(int32_t t) {
    return Among(t, {0x26, 0x30, 0x32, 0x34, 0x38, 0x3B, 0x3C, 0x3E, 0x6A, 0x6C, 0x6D, 0x6E, 0x7A});
}

// The grid's update lock for the life of the scope, whatever leaves it.
class UpdateLock {
public:
    // Keeps the state LockUpdate returns and puts that back at the end, so an inner lock does not
    // undo an outer one.
    explicit UpdateLock(CGridWnd& grid) : m_grid(grid), m_was(grid.LockUpdate(TRUE)) {}
    ~UpdateLock() { m_grid.LockUpdate(m_was); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    CGridWnd& m_grid;
    BOOL m_was;
};

// The whole text has to be a decimal number that fits 32 bits: "12" gives 12, while "12 ", "+12"
// and an empty text give false.
bool ReadInt(const QELString& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

QELLOBApp* RunningModel() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

}  // namespace

CMethodGridWnd::CMethodGridWnd() {
    m_params.reserve(64);
    m_nativeTypes.reserve(64);
}

void CMethodGridWnd::SetMetaData(const QELMetaDatabase* db, NativeTypeLookup nativeType) {
    m_pDB = db;
    m_nativeType = std::move(nativeType);
}

void CMethodGridWnd::SetModel(QELLOBApp* model) {
    if (!model) {
        SetMetaData(nullptr, nullptr);
        return;
    }
    // The lambda keeps the bare model pointer, so the model has to live until another source is
    // set.
    SetMetaData(&model->metaDatabase(), [model](int32_t methodID, int16_t position) {
        return model->methodParamNativeType(static_cast<uint32_t>(methodID), static_cast<uint32_t>(position));
    });
}

const QELMetaDatabase* CMethodGridWnd::MetaData() const {
    if (m_pDB) return m_pDB;
    QELLOBApp* model = RunningModel();
    return model ? &model->metaDatabase() : nullptr;
}

int32_t CMethodGridWnd::NativeType(int32_t methodID, int16_t position) const {
    // Falls back separately from MetaData: a database set with an empty lookup still gets its type
    // numbers from the running model.
    if (m_nativeType) return m_nativeType(methodID, position);
    QELLOBApp* model = RunningModel();
    return model ? model->methodParamNativeType(static_cast<uint32_t>(methodID), static_cast<uint32_t>(position))
                 : kUnknownType;
}

BOOL CMethodGridWnd::InitFromDlgItem(int id, CWnd* parent) {
    if (!ReplaceDlgItem(id, parent)) return FALSE;
    UpdateLock lock(*this);
    SetRowCount(0);
    SetColCount(1);
    SetHeaderText(0, LoadString(IDS_METHODGRID_PARAMETER));
    SetHeaderText(1, LoadString(IDS_METHODGRID_VALUE));
    SetColumnWeights({4, 6});
    View()->setWordWrap(true);
    return TRUE;
}

// Chooses the editor only; quoting goes by IsNumericType. Types 0x25 and 0x38 both get a plain
// edit cell, but a well-formed number is written unquoted only for 0x38.
GridCellKind CMethodGridWnd::KindOfNativeType(int32_t t) {
    if (Among(t, {0x25, 0x26, 0x27, 0x2D, 0x2F, 0x30, 0x32, 0x34, 0x38, 0x3B, 0x3E, 0x6A, 0x6C, 0x6D}))
        return GridCellKind::Edit;
    if (Among(t, {0x3A, 0x3D, 0x6F})) return GridCellKind::DateTime;
    if (Among(t, {0x3C, 0x6E, 0x7A})) return GridCellKind::Currency;
    return GridCellKind::Default;
}

int32_t CMethodGridWnd::NativeTypeOfRow(int row) const {
    // Parameter rows count from 1, so row 1 reads entry 0; the header row and rows past the end
    // give -1.
    return row >= 1 && row <= static_cast<int>(m_nativeTypes.size()) ? m_nativeTypes[row - 1] : kUnknownType;
}

std::vector<std::pair<int32_t, QELString>> CMethodGridWnd::EnumValues(const MethodParamRow& param) const {
    std::vector<std::pair<int32_t, QELString>> values;
    const QELMetaDatabase* db = MetaData();
    if (!db) return values;
    auto ranges = db->methodParamRangeIterator(param.methodID);
    while (const MethodParamRangeRow* range = ranges()) {
        // The iterator yields the ranges of the whole method, so those of its other parameters are
        // passed over.
        if (range->position != param.position) continue;
        auto items = db->enumValueTableIterator(range->enumID);
        while (const EnumValueRow* v = items()) values.emplace_back(v->value, v->label.empty() ? v->name : v->label);
    }
    return values;
}

void CMethodGridWnd::ReportInvalidParam(const MethodParamRow& param) const {
    const QELString method = m_pMethod ? m_pMethod->name : QELString();
    PromptService::MessageBox(View(), FormatStringV(IDS_INVALID_METHOD_PARAM, method.c_str(), param.name.c_str()),
                              LoadString(IDS_INVALID_METHOD_PARAM_CAPTION), MB_ICONHAND | MB_OK);
}

void CMethodGridWnd::SetMethod(const MethodRow* method, const char* defaultText) {
    if (method == m_pMethod) return;
    m_pMethod = method;
    UpdateLock lock(*this);
    SetRowCount(0);
    m_params.clear();
    m_nativeTypes.clear();
    const QELMetaDatabase* db = MetaData();
    if (!method || !db) return;

    auto params = db->methodParamIterator(method->id);
    while (const MethodParamRow* p = params()) {
        if (!(p->flags & 1)) continue;
        m_params.push_back(p);
        const int row = static_cast<int>(m_params.size());
        SetRowCount(row);
        // The meta data gives parameters no label of their own: the name.
        SetRowLabel(row, p->name);

        // The combo list takes its texts one per line. Only when there are none is the native type
        // looked up.
        QELString choices;
        for (const auto& [code, text] : EnumValues(*p)) choices += (choices.empty() ? "" : "\n") + text;
        const int32_t type = choices.empty() ? NativeType(method->id, p->position) : kEnumerated;
        // Recorded for an unknown type as well, or the later entries would no longer match their
        // rows.
        m_nativeTypes.push_back(type);
        if (!choices.empty()) SetCellKind(row, 1, GridCellKind::ComboList, choices);
        else SetCellKind(row, 1, KindOfNativeType(type));
        SetTooltip(row, 1, p->descr);
        if (type == kUnknownType) ReportInvalidParam(*p);
    }
    // Comes last, because SetParamValue needs the rows and their types in place.
    if (defaultText) ApplyDefaultText(defaultText);
}

void CMethodGridWnd::ApplyDefaultText(const QELString& text) {
    MethodCallParts call;
    MethodCallText::Parse(text, call);
    // Stops at the first name the method does not have: values set before it stay, later ones are
    // not applied.
    for (const auto& arg : call.args)
        if (!SetParamValue(arg.name, arg.value)) break;
}

bool CMethodGridWnd::SetParamValue(const QELString& name, const QELString& value) {
    for (size_t i = 0; i < m_params.size(); ++i) {
        const MethodParamRow& p = *m_params[i];
        if (p.name != name) continue;
        QELString shown = value;
        int32_t code = 0;
        // A default for an enumerated parameter may come as its code while the cell shows the
        // text: if code 2 is labelled Held, "2" appears as Held. A value that is no number or no
        // known code is shown unchanged.
        if (m_nativeTypes[i] == kEnumerated && ReadInt(value, code))
            for (const auto& [c, text] : EnumValues(p))
                if (c == code) {
                    shown = text;
                    break;
                }
        SetValue(static_cast<int>(i) + 1, 1, shown);
        return true;
    }
    return false;
}

QELString CMethodGridWnd::BuildMethodCall(const QELLOBObj* obj) {
    if (!obj || !obj->objType()) return QELString();
    return BuildMethodCall(obj->objType()->asString(), obj->objID().objNum());
}

QELString CMethodGridWnd::BuildMethodCall(const QELString& typeCode, uint32_t objNum) {
    const QELMetaDatabase* db = MetaData();
    if (!m_pMethod || !db) return QELString();
    CommitEdit();
    QELString head;
    // With type code T1 and method Restart, the head is T1_Restart if bit 0 of the type's binding
    // is set, otherwise _Restart.
    if (const ObjMethodRow* om = db->objMethod(typeCode.c_str(), m_pMethod->id); om && (om->flags & 1))
        head = typeCode;
    head += "_" + m_pMethod->name;

    std::vector<MethodCallArg> args;
    for (size_t i = 0; i < m_params.size(); ++i) {
        const QELString cell = GetValue(static_cast<int>(i) + 1, 1);
        // An empty cell leaves its parameter out of the call altogether, rather than passing an
        // empty text.
        if (cell.empty()) continue;
        const MethodParamRow& p = *m_params[i];
        const int32_t type = m_nativeTypes[i];
        MethodCallArg arg{p.name, cell, true};
        if (type == kEnumerated) {
            // The reverse of SetParamValue: the text becomes its code, unquoted. A text that
            // matches no value stays as typed, in quotes.
            for (const auto& [code, text] : EnumValues(p))
                if (text == cell) {
                    arg.value = std::to_string(code);
                    arg.quoted = false;
                    break;
                }
        } else if (IsNumericType(type)) {
            arg.quoted = !MethodCallText::IsNumber(cell);
        } else if (type == kUnknownType) {
            // The operator is told, but the argument still goes into the call, quoted.
            ReportInvalidParam(p);
        }
        args.push_back(std::move(arg));
    }
    return MethodCallText::Build(head, typeCode, objNum, args);
}

QELString CMethodGridWnd::CommandTextToCallText(const QELString& commandText, const QELLOBObj* obj) {
    if (!obj || !obj->objType()) return commandText;
    return MethodCallText::CommandTextToCallText(commandText, obj->objType()->asString(), obj->objID().objNum());
}

QELString CMethodGridWnd::CallTextToCommandText(const QELString& callText) {
    return MethodCallText::CallTextToCommandText(callText);
}
