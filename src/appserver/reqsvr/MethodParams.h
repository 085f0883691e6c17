#pragma once
// Parameters and results of server methods as the request server builds
// them: numbered parameters that hold a single value, a result table (named,
// typed columns and rows of values) or a meta table of a given table class.
// The RPC layer turns them into the model's method-parameter records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StoreTypes.h"

struct MethodColumn {
    std::string name;
    int variantType = StoreValue::String;  // value type of the column's cells
    int dbType = 39;                       // DB-Library type code
    int length = 255;
    // The column's id on the wire: the attribute the column holds (0: the
    // reader looks it up by the column's name); -1, the column's position.
    int32_t id = -1;
};

// A column of values of the type: texts, short numbers or long numbers.
inline MethodColumn valueColumn(const char* name, int variantType) {
    MethodColumn c;
    c.name = name;
    c.variantType = variantType;
    c.dbType = variantType == StoreValue::String ? 39 : variantType == StoreValue::Short ? 52 : 56;
    c.length = variantType == StoreValue::String ? 255 : variantType == StoreValue::Short ? 2 : 4;
    return c;
}

// A column whose DB-Library type and length are given.
inline MethodColumn typedColumn(const char* name, int variantType, int dbType, int length) {
    MethodColumn c;
    c.name = name;
    c.variantType = variantType;
    c.dbType = dbType;
    c.length = length;
    return c;
}

struct MethodTable {
    std::vector<MethodColumn> columns;
    std::vector<std::vector<StoreValue>> rows;  // a cell of type None is empty
};

struct MethodParamValue {
    enum Kind { Empty = 0, Value = 1, ResultTable = 2, MetaTable = 3 };
    int number = 0;
    int kind = Value;
    StoreValue value;    // Value
    MethodTable table;   // ResultTable, MetaTable
    int tableClass = 0;  // MetaTable

    static MethodParamValue ofValue(int number, StoreValue v) {
        MethodParamValue p;
        p.number = number;
        p.value = std::move(v);
        return p;
    }
    static MethodParamValue ofTable(int number, MethodTable t, int kind = ResultTable) {
        MethodParamValue p;
        p.number = number;
        p.kind = kind;
        p.table = std::move(t);
        return p;
    }
};

using MethodParams = std::vector<MethodParamValue>;

// The single value of parameter `number`, when present.
std::optional<StoreValue> findParamValue(const MethodParams& params, int number);
