#pragma once
// The input parameters of a server method in a two-column grid: a row per
// parameter whose flag bit 0 is set, its label at the left and at the right
// a value cell whose editor follows the parameter's server-side type (a
// list for an enumerated parameter). The grid is filled from the meta data
// and from a call text of default values, and it writes the call text of
// what the operator entered.
#include <cstdint>
#include <functional>
#include <vector>

#include "CGridWnd.h"
#include "QELString.h"

class QELLOBApp;
class QELLOBObj;
class QELMetaDatabase;
struct MethodRow;
struct MethodParamRow;

class CMethodGridWnd : public CGridWnd {
public:
    // The server's type number of a parameter (method id, position); -1
    // when the server knows none.
    using NativeTypeLookup = std::function<int32_t(int32_t, int16_t)>;

    CMethodGridWnd();

    // Where the meta data and the native types come from; without a call
    // of either, the model of the application that runs.
    void SetMetaData(const QELMetaDatabase* db, NativeTypeLookup nativeType);
    void SetModel(QELLOBApp* model);

    // Takes the place of the dialog item id of parent; sets up the header
    // row, the column widths and the tooltips.
    BOOL InitFromDlgItem(int id, CWnd* parent);

    // Shows the method's input parameters and fills them from the default
    // call text. The method already shown: nothing changes.
    void SetMethod(const MethodRow* method, const char* defaultText = nullptr);
    const MethodRow* GetMethod() const { return m_pMethod; }
    // The value cell of the parameter of that name (exact); false when the
    // method has no such input parameter.
    bool SetParamValue(const QELString& name, const QELString& value);

    // The call text of the current method on the object with the grid's
    // values; empty without a method.
    QELString BuildMethodCall(const QELLOBObj* obj);
    QELString BuildMethodCall(const QELString& typeCode, uint32_t objNum);

    static QELString CommandTextToCallText(const QELString& commandText, const QELLOBObj* obj);
    static QELString CallTextToCommandText(const QELString& callText);

    // The editor of a value cell for a native type number.
    static GridCellKind KindOfNativeType(int32_t nativeType);
    // The native type recorded for grid row r (0 for an enumerated one).
    int32_t NativeTypeOfRow(int row) const;

private:
    const QELMetaDatabase* MetaData() const;
    int32_t NativeType(int32_t methodID, int16_t position) const;
    // The enumeration values of a parameter: (code, text), in order.
    std::vector<std::pair<int32_t, QELString>> EnumValues(const MethodParamRow& param) const;
    void ReportInvalidParam(const MethodParamRow& param) const;
    void ApplyDefaultText(const QELString& text);

    const QELMetaDatabase* m_pDB = nullptr;
    NativeTypeLookup m_nativeType;
    const MethodRow* m_pMethod = nullptr;
    std::vector<const MethodParamRow*> m_params;
    std::vector<int32_t> m_nativeTypes;
};
