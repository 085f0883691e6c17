/*
 * Builds a fixed set of meta tables in memory and feeds them to a meta database, so that tests run
 * against a known model. Literal rows are packed into transmit tables by a builder, and the loader
 * passes the resulting vector to the database before releasing the tables. A table class is the
 * position in the outer vector at each of these stages, so the slot index is what ties rows,
 * columns and tables together.
 */
#include "SampleMeta.h"

#include "QELDBTableBuilder.h"

namespace SampleMeta {

namespace {
using MD = QELMetaDatabase;
using V = QELVariant;
// Makes a 32-bit integer; columns that hold 16-bit numbers are written out below with
// V(uint16_t(...)) or V(int16_t(...)).
V L(int32_t v) { return V(v); }
V S(const char* s) { return V(s); }
} // namespace

// The rows of a small mainframe model, one table per table class, in the
// standard column order.
std::vector<std::vector<std::vector<V>>> rows()
{
    std::vector<std::vector<std::vector<V>>> t(MD::kSlots);
    t[MD::AttrType] = {{L(1), S("int"), S("whole number"), S("int"), L(4), S(""), S(""), L(0)},
                       {L(2), S("text"), S("text"), S("varchar"), L(255), S(""), S(""), L(0)}};
    t[MD::LinkType] = {{S("CONT"), S("containment"), V(uint16_t(1)), L(10)}, {S("LOBL"), S("business view"), V(uint16_t(0)), L(5)}};
    // The 16-bit number becomes the second part of an object's id: with 3 for MVSS, the first such
    // object in the store tests is ObjID(1, 3).
    t[MD::ObjClass] = {{S("ROOT"), V(uint16_t(0)), S("root"), S(""), S(""), L(0), S("Root"), L(1)},
                       {S("MVSS"), V(uint16_t(3)), S("mvs_system"), S(""), S(""), L(1), S("MVS System"), L(0)},
                       {S("CICS"), V(uint16_t(4)), S("cics_region"), S(""), S(""), L(1), S("CICS Region"), L(0x800)},
                       {S("CICT"), V(uint16_t(5)), S(""), S(""), S(""), L(1), S("CICS TS Region"), L(0)},
                       {S("STTP"), V(uint16_t(6)), S("state_type"), S(""), S(""), L(1), S("State"), L(0)}};
    t[MD::ObjLink] = {{S("CONT"), S("ROOT"), S("MVSS"), V(uint16_t(0)), V(uint16_t(1)), L(0), L(3)},
                      {S("CONT"), S("MVSS"), S("CICS"), V(uint16_t(0)), V(uint16_t(2)), L(0), L(3)},
                      {S("LOBL"), S("MVSS"), S("CICS"), V(uint16_t(8)), V(uint16_t(0)), L(1), L(0)}};
    t[MD::ObjAttr] = {{S("MVSS"), L(100), S("name"), L(2), L(64), S(""), S("Name"), S(""), S(""), L(0)},
                      {S("MVSS"), L(101), S("State"), L(1), L(0), S(""), S("State"), S("State in (1,2,3)"), S("1"), L(1)},
                      {S("CICS"), L(102), S("applid"), L(2), L(8), S(""), S("APPLID"), S(""), S(""), L(0x800)},
                      {S("CICT"), L(103), S("tsversion"), L(2), L(8), S(""), S("TS version"), S(""), S(""), L(0)}};
    t[MD::ObjStatic] = {{S("MVSS"), L(200), S("LargeIcon"), L(2), L(-1), S(""), S(""), S(""), S(""), L(0x400)}};
    t[MD::Method] = {{L(1073741824), S("GetMetaData"), S(""), S(""), L(0)},
                     {L(17), S("GetAddressSpaces"), S("list address spaces"), S("Address spaces"), L(0)}};
    // Parameter 2 stands before parameter 1, so row order and parameter number disagree here.
    t[MD::MethodParam] = {{L(17), V(int16_t(2)), S("jobname"), S(""), S("text"), L(1), S("*")},
                          {L(17), V(int16_t(1)), S("system"), S(""), S("text"), L(1), S("")}};
    t[MD::MethodParamType] = {{S("text"), L(9)}, {S("long"), L(4)}};
    t[MD::ObjMethod] = {{S("MVSS"), L(17), S(""), L(0)}, {S("CICS"), L(17), S(""), L(2)}};
    t[MD::Enumeration] = {{L(7), S("AlertState"), S(""), S(""), S(""), L(0)}};
    t[MD::EnumValue] = {{L(7), S("green"), L(1), S(""), L(1), S("Green"), S("G"), S(""), L(0)},
                        {L(7), S("red"), L(3), S(""), L(3), S("Red"), S("R"), S(""), L(0)}};
    t[MD::MethodParamRange] = {{L(17), V(int16_t(1)), L(7), L(0)}};
    t[MD::ObjAttrRange] = {{S("MVSS"), L(101), L(7), L(0)}};
    t[MD::ObjStaticRange] = {{S("MVSS"), L(200), L(7), L(1)}};
    t[MD::IsA] = {{S("CICT"), S("CICS"), L(0)}, {S("CICS"), S("MVSS"), L(0)}};
    // Spells out the climb from CICT that IsA gives one step at a time: step 1 reaches CICS, step
    // 2 MVSS. Change both together.
    t[MD::IsAChain] = {{S("CICT"), V(int16_t(1)), S("CICS"), S("MVSS")}, {S("CICT"), V(int16_t(2)), S("MVSS"), S("MVSS")}};
    return t;
}

tagQELDBTABLE* table(int tableClass, const std::vector<std::vector<V>>& rows, bool withColumns)
{
    QELDBTableBuilder b(0);
    // All columns get the same code 39, also those whose rows hold integers.
    if (withColumns)
        for (const char* name : MD::columnNames(tableClass))
            b.column(name, 39);
    for (const auto& r : rows)
        b.row(r);
    // The caller takes over the table and has to release it, as load does.
    return b.take();
}

void load(QELMetaDatabase& db)
{
    auto r = rows();
    std::vector<tagQELDBTABLE*> t(MD::kSlots, nullptr);
    // Slot 0 is no table class and stays null, also when the vector is released below.
    for (int c = 1; c < MD::kSlots; ++c)
        t[c] = table(c, r[c]);
    db.initialize(t);
    for (auto* x : t)
        QELXmit::release(x);
}

} // namespace SampleMeta
