/*
 * Converts store values to transmit records and back. Going out, fill and newValue turn one
 * StoreValue into a variant, and the field, table and parameter builders rest on them. Coming in,
 * value is the gate: a variant type it does not know gives nullopt, and table, fields and params
 * pass that up, so a list is converted whole or refused whole. Null input lists and tables read as
 * empty ones. Nothing is kept between calls.
 */
#include "ReqSvrXmit.h"

#include <cstring>

#include "ObjTypeID.h"

namespace ReqSvrXmit {
namespace {
char* text(const std::string& s) { return QELXmit::newText(s.data(), s.size()); }

// Packs the eight 16-bit members low byte first, whatever the host's byte order: the year 2024
// (0x07E8) becomes E8 07. systemTime reads the same layout back.
std::string systemTimeBytes(const tagQELSYSTEMTIME& t) {
    const int16_t v[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    std::string out(16, '\0');
    for (int k = 0; k < 8; ++k) {
        out[2 * k] = static_cast<char>(v[k] & 0xff);
        out[2 * k + 1] = static_cast<char>((v[k] >> 8) & 0xff);
    }
    return out;
}

tagQELSYSTEMTIME systemTime(const std::string& s) {
    int16_t v[8] = {};
    // Stops before an incomplete pair, and members not reached stay 0: of five bytes, four fill
    // two members and the fifth is ignored.
    for (size_t k = 0; k < 8 && 2 * k + 1 < s.size(); ++k)
        v[k] = static_cast<int16_t>(static_cast<uint8_t>(s[2 * k]) | (static_cast<uint8_t>(s[2 * k + 1]) << 8));
    // The braces assign by declaration order, so the record must declare its members in the order
    // systemTimeBytes packs them.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

std::string counted(const tagQELSTRING* s) {
    if (!s || s->count == 0 || !s->text) return {};
    // The count includes the terminating zero; a sender that left it out
    // still gets all its characters.
    size_t n = s->count;
    // At most one zero is dropped: a count of 5 over "ABCD" and its zero gives four characters, as
    // does a count of 4 without it.
    if (s->text[n - 1] == '\0') --n;
    return std::string(s->text, n);
}

// Dates and times sit behind a pointer in the variant. A value beyond 32 bits loses its high bits
// here.
int32_t* newInt(int64_t v) {
    int32_t* p = QELXmit::alloc<int32_t>();
    *p = static_cast<int32_t>(v);
    return p;
}

std::optional<MethodTable> table(const tagQELDBTABLE* t) {
    MethodTable out;
    if (!t) return out;
    if (t->columns)
        for (uint32_t c = 0; c < t->columns->count; ++c) {
            const tagQELCOLUMNDESC& d = t->columns->descs[c];
            MethodColumn mc;
            mc.name = d.name ? d.name : "";
            mc.dbType = d.type;
            mc.length = d.size;
            out.columns.push_back(mc);
        }
    for (uint32_t r = 0; r < t->rowCount; ++r) {
        std::vector<StoreValue> row;
        // A null row pointer still adds an empty row, which keeps the positions of later rows.
        if (const tagQELDBROW* x = t->rows[r])
            for (uint32_t v = 0; v < x->count; ++v) {
                // Reverse of newValue: a null pointer becomes a default StoreValue that holds the
                // cell's place in the row.
                if (!x->values[v]) {
                    row.emplace_back();
                    continue;
                }
                auto val = value(*x->values[v]);
                if (!val) return std::nullopt;
                row.push_back(*val);
            }
        out.rows.push_back(std::move(row));
    }
    return out;
}
}  // namespace

StoreObjId id(const tagSTRUCT_OBJID& x) { return {x.objNum, x.classNum}; }
tagSTRUCT_OBJID id(StoreObjId id) { return {id.no, id.cls}; }

std::optional<StoreValue> value(const tagQELVARIANT& x) {
    StoreValue v;
    v.type = x.type;
    // Integers, dates and times land in i, floating values in d, texts and system times in s. A
    // null pointer arm keeps its type and reads as 0, no text or 16 zero bytes.
    switch (x.type) {
    case QELV_NONE: break;
    case QELV_BYTE: v.i = x.u.byteVal; break;
    case QELV_SHORT: v.i = x.u.shortVal; break;
    case QELV_USHORT: v.i = x.u.ushortVal; break;
    case QELV_LONG: v.i = x.u.longVal; break;
    case QELV_ULONG: v.i = x.u.ulongVal; break;
    case QELV_FLOAT: v.d = x.u.floatVal; break;
    case QELV_DOUBLE: v.d = x.u.doubleVal; break;
    case QELV_QELDate: v.i = x.u.date ? *x.u.date : 0; break;
    case QELV_QELTime: v.i = x.u.time ? *x.u.time : 0; break;
    case QELV_QELString: v.s = counted(x.u.string); break;
    case QELV_QELLinkAttribute: v.s = counted(x.u.link); break;
    case QELV_QELLinkVAttribute: v.s = counted(x.u.linkV); break;
    case QELV_QELSystemTime:
        v.s = x.u.systemTime ? systemTimeBytes(*x.u.systemTime) : std::string(16, '\0');
        break;
    default: return std::nullopt;
    }
    return v;
}

// The arm written must agree with x.type, because value reads by type. Integers are cut to the
// width of their arm: 300 as QELV_BYTE is sent as 44.
void fill(tagQELVARIANT& x, const StoreValue& v) {
    x.type = static_cast<tagQELVARIANT_TYPE>(v.type);
    switch (v.type) {
    case QELV_BYTE: x.u.byteVal = static_cast<uint8_t>(v.i); break;
    case QELV_SHORT: x.u.shortVal = static_cast<int16_t>(v.i); break;
    case QELV_USHORT: x.u.ushortVal = static_cast<uint16_t>(v.i); break;
    case QELV_LONG: x.u.longVal = static_cast<int32_t>(v.i); break;
    case QELV_ULONG: x.u.ulongVal = static_cast<uint32_t>(v.i); break;
    case QELV_FLOAT: x.u.floatVal = static_cast<float>(v.d); break;
    case QELV_DOUBLE: x.u.doubleVal = v.d; break;
    case QELV_QELDate: x.u.date = newInt(v.i); break;
    case QELV_QELTime: x.u.time = newInt(v.i); break;
    case QELV_QELString: x.u.string = QELXmit::newString(v.s.data(), v.s.size()); break;
    case QELV_QELLinkAttribute: x.u.link = QELXmit::newString(v.s.data(), v.s.size()); break;
    case QELV_QELLinkVAttribute: x.u.linkV = QELXmit::newString(v.s.data(), v.s.size()); break;
    case QELV_QELSystemTime:
        x.u.systemTime = QELXmit::alloc<tagQELSYSTEMTIME>();
        *x.u.systemTime = systemTime(v.s);
        break;
    // None ends up here too. Unlike in value, an unknown type does not fail but is sent as
    // QELV_NONE, with the union left as the caller zeroed it.
    default: x.type = QELV_NONE; break;
    }
}

tagQELVARIANT* newValue(const StoreValue& v) {
    // The wire has no arm for "no value": a null pointer says it.
    if (v.isNone()) return nullptr;
    tagQELVARIANT* x = QELXmit::alloc<tagQELVARIANT>();
    fill(*x, v);
    return x;
}

StoreLink link(const tagLINK& x) {
    return {x.linkType ? x.linkType : "", id(x.src), id(x.dst), x.flags};
}

void fill(tagLINK& x, const StoreLink& l) {
    x.linkType = text(l.type);
    x.src = id(l.src);
    x.dst = id(l.dst);
    x.flags = l.flags;
}

tagLINKV* newLinkV(const std::vector<StoreLink>& links) {
    tagLINKV* v = QELXmit::alloc<tagLINKV>();
    // An empty list still yields a record, with count 0 and the pointer as alloc left it;
    // newFieldV, newLobList and newTable do likewise.
    if (!links.empty()) v->links = QELXmit::alloc<tagLINK>(links.size());
    v->count = static_cast<uint32_t>(links.size());
    for (size_t i = 0; i < links.size(); ++i) fill(v->links[i], links[i]);
    return v;
}

tagQELVFIELDV* newFieldV(const std::vector<StoreField>& fields) {
    tagQELVFIELDV* v = QELXmit::alloc<tagQELVFIELDV>();
    if (!fields.empty()) v->fields = QELXmit::alloc<tagQELVFIELD>(fields.size());
    v->count = static_cast<uint32_t>(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        // A field without a value keeps its attribute id and gets a null value pointer, which
        // fields turns back into None.
        v->fields[i].attrID = fields[i].attrId;
        v->fields[i].value = newValue(fields[i].value);
    }
    return v;
}

std::optional<std::vector<StoreField>> fields(const tagQELVFIELDV* x) {
    std::vector<StoreField> out;
    if (!x) return out;
    for (uint32_t i = 0; i < x->count; ++i) {
        StoreField f;
        f.attrId = x->fields[i].attrID;
        if (x->fields[i].value) {
            auto v = value(*x->fields[i].value);
            if (!v) return std::nullopt;
            f.value = *v;
        }
        out.push_back(std::move(f));
    }
    return out;
}

void fill(tagLOB& x, const StoreObject& o, const std::vector<StoreField>* fields) {
    x.name = text(o.name);
    x.id = id(o.id);
    x.objTypeID = static_cast<int32_t>(ObjTypeID::codeToID(o.cid.c_str()));
    x.reserved = 0;
    // Without a list the pointer is left alone, whereas an empty list gives a record with count 0,
    // so fields not given differ from no fields.
    if (fields) x.fields = newFieldV(*fields);
}

tagLOB* newLob(const StoreObject& o, const std::vector<StoreField>* fields) {
    tagLOB* x = QELXmit::alloc<tagLOB>();
    fill(*x, o, fields);
    return x;
}

tagLOBLIST* newLobList(const std::vector<StoreObject>& objects, const std::vector<std::vector<StoreField>>* fields) {
    tagLOBLIST* l = QELXmit::alloc<tagLOBLIST>();
    if (!objects.empty()) l->lobs = QELXmit::alloc<tagLOB>(objects.size());
    l->count = static_cast<uint32_t>(objects.size());
    // The fields list may be shorter than objects: with three objects and two lists, the third
    // goes out without a fields record.
    for (size_t i = 0; i < objects.size(); ++i)
        fill(l->lobs[i], objects[i], fields && i < fields->size() ? &(*fields)[i] : nullptr);
    return l;
}

tagQELDBTABLE* newTable(const MethodTable& t, int tableClass) {
    tagQELDBTABLE* x = QELXmit::alloc<tagQELDBTABLE>();
    x->tableClass = tableClass;
    x->columns = QELXmit::alloc<tagQELCOLUMNDESCV>();
    if (!t.columns.empty()) x->columns->descs = QELXmit::alloc<tagQELCOLUMNDESC>(t.columns.size());
    x->columns->count = static_cast<uint32_t>(t.columns.size());
    for (size_t c = 0; c < t.columns.size(); ++c) {
        tagQELCOLUMNDESC& d = x->columns->descs[c];
        // A negative id means none was set, and the column is numbered from 1 by position: the
        // third column (c = 2) gets 3. An id of 0 counts as set.
        d.id = t.columns[c].id >= 0 ? t.columns[c].id : static_cast<int32_t>(c + 1);
        d.name = text(t.columns[c].name);
        d.type = t.columns[c].dbType;
        d.size = t.columns[c].length;
    }
    if (!t.rows.empty()) x->rows = QELXmit::alloc<tagQELDBROW*>(t.rows.size());
    x->rowCount = static_cast<uint32_t>(t.rows.size());
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        tagQELDBROW* xr = QELXmit::alloc<tagQELDBROW>();
        x->rows[r] = xr;
        if (!row.empty()) xr->values = QELXmit::alloc<tagQELVARIANT*>(row.size());
        xr->count = static_cast<uint32_t>(row.size());
        for (size_t v = 0; v < row.size(); ++v)
            xr->values[v] = newValue(row[v]);
    }
    return x;
}

tagMETHOD_PARAMS* newParams(const MethodParams& params) {
    // The block comes from new and not from QELXmit::alloc like the other records, hence its
    // separate release. The braces zero it, so an empty list leaves params null.
    auto* x = new tagMETHOD_PARAMS{};
    if (!params.empty()) x->params = QELXmit::alloc<tagMETHOD_PARAM>(params.size());
    x->count = static_cast<uint32_t>(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const MethodParamValue& p = params[i];
        tagMETHOD_PARAM& xp = x->params[i];
        // Narrowed to 16 bits, so a number must lie in 0..65535 to come back unchanged from
        // params.
        xp.id = static_cast<uint16_t>(p.number);
        if (p.kind == MethodParamValue::Empty) {
            xp.type = METHOD_PARAM_NONE;
        } else if (p.kind == MethodParamValue::Value) {
            xp.type = METHOD_PARAM_VALUE;
            fill(xp.value, p.value);
        } else {
            xp.type = p.kind == MethodParamValue::MetaTable ? METHOD_PARAM_DBTABLE : METHOD_PARAM_ROWS;
            xp.table = newTable(p.table, p.tableClass);
        }
    }
    return x;
}

std::optional<MethodParams> params(const tagMETHOD_PARAMS* x) {
    MethodParams out;
    if (!x) return out;
    for (uint32_t i = 0; i < x->count; ++i) {
        const tagMETHOD_PARAM& xp = x->params[i];
        MethodParamValue p;
        p.number = xp.id;
        if (xp.type == METHOD_PARAM_DBTABLE || xp.type == METHOD_PARAM_ROWS) {
            auto t = table(xp.table);
            if (!t) return std::nullopt;
            p.kind = xp.type == METHOD_PARAM_DBTABLE ? MethodParamValue::MetaTable : MethodParamValue::ResultTable;
            p.table = std::move(*t);
            p.tableClass = xp.table ? xp.table->tableClass : 0;
        } else {
            // METHOD_PARAM_NONE comes this way too: its variant is read like any other and kind
            // keeps its default.
            auto v = value(xp.value);
            if (!v) return std::nullopt;
            p.value = *v;
        }
        out.push_back(std::move(p));
    }
    return out;
}
}  // namespace ReqSvrXmit
