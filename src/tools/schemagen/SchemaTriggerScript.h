#pragma once
// The trigger script: the class triggers of one class (the root object
// refuses deletion, an object's attribute row goes with its class row), and
// after all classes the triggers of the link tables, which copy links into
// the general link and containment tables, hold the largest number of links
// per source, initialise LOB links, update file attributes, keep the
// deleted flags in step and queue notifications of changed links.
#include <iosfwd>
#include <vector>

#include "SchemaGen.h"

class SchemaTriggerScript {
public:
    explicit SchemaTriggerScript(SchemaGen& gen) : m_gen(gen) {}

    void WriteClassTriggers(std::ostream& os, const ObjClassRow& cls);
    // A link type missing from link_type ends the run with exit code 4
    // (SchemaGenExit) after its message on standard error.
    void WriteTrailer(std::ostream& os, const std::vector<QELString>* chosen);

private:
    static void Header(std::ostream& os, const QELString& table, const QELString& name, const char* event,
                       const QELString& comment);
    void WriteDeleteTrigger(std::ostream& os, const ObjClassRow& cls, bool attrRows, bool root);
    bool Containment(const QELString& linkType) const;
    void WriteInsertTrigger(std::ostream& os, const ObjLinkRow& link);
    void WriteOwnerInsertTrigger(std::ostream& os, const ObjLinkRow& link);
    void WriteLinkDeleteTrigger(std::ostream& os, const ObjLinkRow& link);
    void WriteUpdateTrigger(std::ostream& os, const ObjLinkRow& link);

    SchemaGen& m_gen;
};
