#pragma once
// One item of an object's server-supplied menu: a row of the table that
// the server method "GetMenuItems" answers. The flags say what choosing the
// item does; the texts are the server's, absent texts stay absent. The
// console command of an item is its item id with 0x9000 set; item ids run
// from 0 to 4095 so that commands stay within 0x9000 to 0x9FFF.
//
// Besides the row, an item remembers what the last build of a menu learned
// about it (whether its right was refused, whether its program was found),
// so that the menus' update handlers need not ask the server again.
#include <cstdint>
#include <optional>

#include "QELString.h"
#include "UiDefs.h"

class QMenu;

class DynamicMenuItem {
public:
    enum Flag : uint32_t {
        kSeparator = 0x1,
        kStartProgram = 0x2,
        kActiveXDialog = 0x4,
        kSubmenu = 0x8,
        kNamedCommand = 0x10,
        kNamedBuilder = 0x20,
        kGrayWhenRefused = 0x40,
        kWebView = 0x100,
        kMethodView = 0x200,
        kActiveXView = 0x400,
        kHyperView = 0x800,
        kMethod = 0x1000,
        kKeepWithoutProgram = 0x2000,
        kGraphView = 0x4000,
        kNotInContextMenu = 0x8000,
        kMethodTextView = 0x10000,
    };
    static constexpr UINT kFirstCommand = 0x9000;
    static constexpr UINT kLastCommand = 0x9FFF;
    static constexpr int32_t kMaxItemId = 0xFFF;

    std::optional<QELString> text0;
    int32_t number1 = 0;
    std::optional<QELString> name;
    int32_t itemId = 0;
    int32_t number4 = 0;
    std::optional<QELString> label;  // "\t" of the server already a TAB
    std::optional<QELString> parentName;
    std::optional<QELString> action;
    std::optional<QELString> permission;
    int32_t number9 = 0;
    uint32_t flags = 0;

    // The popup that receives the item's children or a builder's entries.
    QMenu* popup = nullptr;
    // Learned by the last build.
    bool refused = false;
    bool programMissing = false;

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    UINT CommandId() const { return kFirstCommand | static_cast<UINT>(itemId); }
    QELString Name() const { return name.value_or(QELString()); }
    QELString Label() const { return label.value_or(QELString()); }
    // The label as a message names the item: without its accelerator text,
    // its "&" marks and a trailing "..." ("Echo Name" for "&Echo Name...\tF5").
    static QELString ShownText(const QELString& label)
    {
        QELString text = label.substr(0, label.find('\t'));
        for (const char* cut : {"...", "&"})
            for (size_t at = text.find(cut); at != QELString::npos; at = text.find(cut))
                text.erase(at, std::char_traits<char>::length(cut));
        return text;
    }
    QELString Parent() const { return parentName.value_or(QELString()); }
    QELString Action() const { return action.value_or(QELString()); }
    QELString Permission() const { return permission.value_or(QELString()); }
};
