/*
 * Works out, when a meta row is attached, which value lookup the row's check constraint names, and
 * keeps the result in the members that the lookup getters read. parseConstraint must therefore run
 * before those getters mean anything. It sets only what it finds, and the rest keeps its defaults.
 */
#include "ObjAttrRowX.h"

#include <memory>

#include "QELRegExContext.h"

namespace {

// An underscore-prefixed column assigned an empty quoted text.
const char* const kEmptyValuePattern = "_[A-Za-z0-9_]*=['\"]['\"]";
// like 'SOURCE/CONTAINER/TARGET[/S|T[/attribute]]', sub-expressions: 1
// source, 2 container, 3 target, 4 the tail, 5 the side letter, 6 the
// slash and attribute, 7 the attribute.
const char* const kPathPattern =
    "like [\"']\\([A-Z0-9%][A-Z0-9%]*\\)/\\([A-Z0-9%][A-Z0-9%-]*\\)/\\([A-Z0-9%][A-Z0-9%-]*\\)"
    "\\(/\\([ST]\\)\\(/\\([A-Za-z0-9_][A-Za-z0-9_]*\\)\\)*\\)*[\"']";
constexpr unsigned kMatcherFlags = 0x102C6;

// The matcher hands out a heap copy that the caller must delete, hence the unique_ptr. A null copy
// becomes an empty text.
QELString subMatch(const QELRegExContext& re, int n)
{
    std::unique_ptr<char[]> copy(re[n]);
    return copy ? QELString(copy.get()) : QELString();
}

}  // namespace

void ObjAttrRowX::parseConstraint(const ObjAttrRow* row)
{
    m_row = row;
    if (!row)
        return;
    const QELString& constraint = row->expression;
    // The meta database gives no null texts: an empty constraint admits
    // anything, as no constraint does.
    if (constraint.empty()) {
        m_allowsEmpty = 1;
        return;
    }
    // For example _NAME='' matches and gives a count of 1, the whole match alone, as this pattern
    // has no sub-expressions.
    QELRegExContext empty;
    empty.compile(kEmptyValuePattern, kMatcherFlags);
    empty.exec(constraint.c_str(), 0);
    m_allowsEmpty = empty.count() == 1 ? 1 : 0;

    LONG type = 0;
    // Reads the type through m_row, so the row must be attached by now.
    get_Type(&type);
    if (type != 11 && type != 12)
        return;
    QELRegExContext path;
    path.compile(kPathPattern, kMatcherFlags);
    if (path.exec(constraint.c_str(), 0) != 0)
        return;
    // The count includes the whole match: the three required parts give 4, and all seven
    // sub-expressions give 8. So like 'AB/STCR-1/CD/T/NAME' has n 8, side 1, attribute NAME and
    // kind 1.
    const int n = path.count();
    if (n <= 3)
        return;
    // Once set, this bars kind 1 only; the parsed parts are still stored, and a path ending at its
    // side letter still gets kind 2.
    bool notSimple = false;
    m_sourceClass = subMatch(path, 1);
    if (m_sourceClass.find('%') != std::string::npos)
        notSimple = true;
    m_container = subMatch(path, 2);
    if (!notSimple && m_container != "STCR-1")
        notSimple = true;
    m_targetClass = subMatch(path, 3);
    if (n > 5) {
        size_t length = 0;
        const char* side = path(5, length);
        if (side && length > 0 && side[0] == 'S') {
            m_side = 0;
            notSimple = true;
        } else {
            m_side = 1;
        }
        if (n == 8) {
            m_attribute = subMatch(path, 7);
            if (m_attribute.empty())
                notSimple = true;
            if (!notSimple)
                m_lookupKind = 1;
        } else {
            m_lookupKind = 2;
        }
    }
}

HRESULT ObjAttrRowX::lookupText(BSTR* value, const QELString& field) const
{
    // The row is tested before the pointer, so without a row the answer is E_FAIL even for a null
    // pointer.
    if (!m_row)
        return E_FAIL;
    if (!value)
        return E_POINTER;
    *value = AnsiToBstr(std::string_view(field));
    return S_OK;
}

HRESULT ObjAttrRowX::get_LookupSide(SHORT* value)
{
    if (!value)
        return E_POINTER;
    *value = m_side;
    return S_OK;
}

HRESULT ObjAttrRowX::get_LookupKind(SHORT* value)
{
    if (!value)
        return E_POINTER;
    *value = static_cast<SHORT>(m_lookupKind);
    return S_OK;
}

HRESULT ObjAttrRowX::get_AllowsEmpty(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = m_allowsEmpty;
    return S_OK;
}
