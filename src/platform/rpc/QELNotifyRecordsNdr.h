#pragma once
// NDR form of the records of the notification interfaces, one write/read
// pair per record. Writers take the model's transmit records; readers build
// them in an arena that the caller keeps until it is done with the records
// (the server stubs free it after the handler returns).
//
// Layouts: texts are [string, unique] char*; every "count, then count
// items" record is a conformant structure (conformance, count, items, then
// the items' pointees); a QELVariant is an encapsulated union (16-bit type,
// arm at the next 8-byte boundary), types 1 to 13 only; the counted text of
// types 9, 11 and 12 is a conformant structure of count characters.
#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELXmitArena.h"
#include "QELXmitRecords.h"

namespace QELNotifyNdr {

// A [string, unique] text: `out` is set when the pointees are read, to a
// copy in the arena (or to the text in the stub data, when the reader keeps
// texts in place).
void readText(NdrReader& r, QELXmitArena& a, char*& out);
// The text itself, its pointer already read.
void readTextBody(NdrReader& r, QELXmitArena& a, char*& out);

void writeObjId(NdrWriter& w, const tagSTRUCT_OBJID& id);
tagSTRUCT_OBJID readObjId(NdrReader& r);

// The variant body (what a pointer to a QELVariant transmit value points
// to). Writing a type outside 1 to 13 raises NdrError.
void writeVariant(NdrWriter& w, const tagQELVARIANT& v);
void readVariant(NdrReader& r, QELXmitArena& a, tagQELVARIANT& v);

// Bodies of the records (what the reference or unique pointer points to).
void writeOrigin(NdrWriter& w, const tagNOTIFYORIGIN& o);
void readOrigin(NdrReader& r, QELXmitArena& a, tagNOTIFYORIGIN& o);
void writeLinkV(NdrWriter& w, const tagLINKV& v);
void readLinkV(NdrReader& r, QELXmitArena& a, tagLINKV& v);
void writeVFieldV(NdrWriter& w, const tagQELVFIELDV& v);
void readVFieldV(NdrReader& r, QELXmitArena& a, tagQELVFIELDV& v);
void writeLob(NdrWriter& w, const tagLOB& l);
void readLob(NdrReader& r, QELXmitArena& a, tagLOB& l);
void writeCreateObjNotifyV(NdrWriter& w, const tagCREATEOBJNOTIFYV& v);
void readCreateObjNotifyV(NdrReader& r, QELXmitArena& a, tagCREATEOBJNOTIFYV& v);
void writeObjIdV(NdrWriter& w, const tagOBJIDV& v);
void readObjIdV(NdrReader& r, QELXmitArena& a, tagOBJIDV& v);
void writeRenameObjNotifyV(NdrWriter& w, const tagRENAMEOBJNOTIFYV& v);
void readRenameObjNotifyV(NdrReader& r, QELXmitArena& a, tagRENAMEOBJNOTIFYV& v);
void writeCopyObjNotifyV(NdrWriter& w, const tagCOPYOBJNOTIFYV& v);
void readCopyObjNotifyV(NdrReader& r, QELXmitArena& a, tagCOPYOBJNOTIFYV& v);
void writeMoveObjNotifyV(NdrWriter& w, const tagMOVEOBJNOTIFYV& v);
void readMoveObjNotifyV(NdrReader& r, QELXmitArena& a, tagMOVEOBJNOTIFYV& v);
void writeObjAttrChangeV(NdrWriter& w, const tagOBJATTRCHANGEV& v);
void readObjAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJATTRCHANGEV& v);
void writeObjTypeAttrChangeV(NdrWriter& w, const tagOBJTYPEATTRCHANGEV& v);
void readObjTypeAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJTYPEATTRCHANGEV& v);

}  // namespace QELNotifyNdr
