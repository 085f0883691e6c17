#pragma once
// The schema generator: from the meta tables of the object model it writes
// the Transact-SQL scripts that build the object database (drops, tables,
// views, class triggers, procedures and, after all classes, the link-table
// triggers) and, on request, the C headers of the meta tables' flag bits.
//
//   SchemaGen gen(meta, derivedLinks, &mainConnection, incremental, "c");
//   gen.GenerateClasses(drops, procs, tables, triggers, views, "");   // every class
//
// One SchemaGen lives for one run: it remembers which classes turned out to
// have attributes and which link tables it has already created.
#include <iosfwd>
#include <set>
#include <vector>

#include "QELMetaDatabase.h"
#include "QELString.h"

class QELDBContext;

class SchemaGen {
public:
    // Class flag bits.
    enum ClassFlag : int32_t {
        ClassNoTables = 0x0001,
        ClassParentInColumns = 0x0004,
        ClassSkipped = 0x0100,
        ClassAutoCreated = 0x0800,
        ClassAttrsInClassTable = 0x4000,
        ClassDeleteAttrRow = 0x8000,
    };
    // Attribute flag bits.
    enum AttrFlag : int32_t {
        AttrNoColumn = 0x0002,
        AttrNotInViews = 0x0004,
        AttrNotCreateParam = 0x0008,
        AttrNotStored = 0x0100,
        AttrComputed = 0x0200,
        AttrBytes = 0x0400,
        AttrNotNull = 0x0800,
    };

    // The connections are not owned; the incremental one may be null.
    SchemaGen(const QELMetaDatabase& meta, const std::vector<ObjLinkRow>& derivedLinks, QELDBContext* mainConnection,
              QELDBContext* incremental, QELString tableOptions);

    // All scripts; the streams may all be one. An empty class list means
    // every class, with the ROOT class part.
    void GenerateClasses(std::ostream& drops, std::ostream& procs, std::ostream& tables, std::ostream& triggers,
                         std::ostream& views, const QELString& classList);
    void GenerateClass(std::ostream& drops, std::ostream& procs, std::ostream& tables, std::ostream& triggers,
                       std::ostream& views, const ObjClassRow& cls);

    void WriteRootClass(std::ostream& tables);
    void WriteDrops(std::ostream& drops, const ObjClassRow& cls);
    void WriteTables(std::ostream& tables, const ObjClassRow& cls);
    void WriteViews(std::ostream& views, const ObjClassRow& cls);
    void WriteProcedures(std::ostream& procs, const ObjClassRow& cls);
    void WriteClassTriggers(std::ostream& triggers, const ObjClassRow& cls);
    // The link-table triggers of every derived link, or only of those that
    // touch a chosen class.
    void WriteTriggerTrailer(std::ostream& triggers, const std::vector<QELString>* chosen);
    // The seventeen flag headers, in the current directory.
    static bool WriteFlagHeaders(QELDBContext& connection);

    // ---- shared by the script writers ----
    const QELMetaDatabase& meta() const { return m_meta; }
    const std::vector<ObjLinkRow>& derivedLinks() const { return m_derived; }
    QELDBContext* mainConnection() const { return m_main; }

    // The base of a class's table names: its table name, else its class id.
    static QELString Base(const ObjClassRow& cls);
    static QELString ClassTable(const ObjClassRow& cls) { return Base(cls) + "_C"; }
    static QELString ViewName(const ObjClassRow& cls) { return Base(cls) + "_V"; }
    static QELString AttrTable(const ObjClassRow& cls) { return Base(cls) + "_A"; }
    static QELString StaticsTable(const ObjClassRow& cls) { return Base(cls) + "_S"; }
    static QELString IdTable(const ObjClassRow& cls) { return cls.cid + "_ID"; }
    static QELString LinkTable(const QELString& src, const QELString& dst, const QELString& linkType)
    {
        return src + "_" + dst + "_" + linkType;
    }
    // Single quotes doubled.
    static QELString Quote(const QELString& text);
    // "%cid" and the character after it become the class id; "~" the class
    // id and an id expression ("V": of the view's alias a, else "-%").
    static QELString Substitute(const ObjClassRow& cls, const QELString& text, char mode);
    // x written left-justified in n characters (whole when longer).
    static QELString Pad(size_t n, const QELString& x);

    // True when the table exists in the incremental database.
    bool TableExists(const QELString& name);
    // The existence guard of a created table ("" without the option "c").
    QELString Guard(const QELString& table) const;

    bool HasAttributes(const ObjClassRow& cls) const { return m_hasAttrs.count(cls.cid) > 0; }
    // The class's own rows of the attribute (statics) table, in table order.
    std::vector<const ObjAttrRow*> Attributes(const QELString& cid) const;
    std::vector<const ObjAttrRow*> Statics(const QELString& cid) const;
    bool HasAttributeNamed(const QELString& cid, const char* name) const;
    const AttrTypeRow* AttrType(int32_t id) const;
    // The class of an id, null when it is none.
    const ObjClassRow* Class(const QELString& cid) const { return m_meta.objClass(cid.c_str()); }
    // True when the id is a class that carries the flag.
    bool ClassHasFlag(const QELString& cid, int32_t flag) const;
    // True when the is-a chain shows the class deriving from the ancestor.
    bool DerivesFrom(const QELString& cid, const char* ancestor) const;
    // The obj_link row of the keys, null when there is none.
    const ObjLinkRow* ObjLink(const char* linkType, const char* src, const char* dst) const;
    // Link tables created so far in this run; true when the name was new.
    bool NoteLinkTable(const QELString& name);

    // The four comment lines of source control that open views and triggers.
    static const char* const kSourceControlBlock;

private:
    const QELMetaDatabase& m_meta;
    const std::vector<ObjLinkRow>& m_derived;
    QELDBContext* m_main;
    QELDBContext* m_incremental;
    QELString m_tableOptions;
    std::set<QELString> m_hasAttrs;
    std::vector<QELString> m_linkTables;
};
