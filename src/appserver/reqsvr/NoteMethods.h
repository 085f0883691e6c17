#pragma once
// What the request server keeps of notes ("NOTE" objects linked by "ATRC"
// from the object they concern), whatever the console writes:
//
// - a new note is stamped by the server: "UserID" is the session's user,
//   "Date" and "Time" the server's clock, in place of what the client sent;
// - "UserID", "Date" and "Time" of a note never change afterwards;
// - any other attribute of an existing note ("Status" above all) is changed
//   only by the note's author or by a user who holds "object_delete";
// - "HasOwnershipNote" of an annotated object follows its notes: 1 while
//   one of them is an open ownership note, else 0.
#include <string>
#include <vector>

#include "ReqSvrStore.h"

namespace NoteMethods {

constexpr const char* kNoteClass = "NOTE";

// Replaces (or adds) the stamped fields of a new note.
void StampNewNote(const ReqSvrStore& store, const std::string& user, std::vector<StoreField>& fields);

// Whether the user (with the rights of its level) may write the attribute
// of the existing note.
bool MayWrite(const ReqSvrStore& store, StoreObjId note, int32_t attrId, const std::string& user, int level);

// The objects the note is linked from (none for an object of another class).
std::vector<StoreObjId> Annotated(const ReqSvrStore& store, StoreObjId note);
// Sets "HasOwnershipNote" of the objects from their notes.
void UpdateOwnership(ReqSvrStore& store, const std::vector<StoreObjId>& annotated);

}  // namespace NoteMethods
