/*
 * Stamps notes, guards their attributes and keeps the ownership flag of the objects they annotate,
 * all by attribute name through the store, with no state of its own. Annotated supplies the list
 * that UpdateOwnership works on. It answers nothing for a note the store no longer finds, so for a
 * deletion the list has to be taken beforehand, while UpdateOwnership has to run after the change
 * because it reads links and notes as they then stand.
 */
#include "NoteMethods.h"

#include <strings.h>

#include <algorithm>

#include "QELDate.h"
#include "QELTime.h"
#include "ServerRights.h"

namespace NoteMethods {
namespace {

constexpr const char* kLinkType = "ATRC";

std::optional<int32_t> AttrId(const ReqSvrStore& store, const char* name) { return store.stringToId(name); }

std::string Text(const ReqSvrStore& store, StoreObjId obj, const char* name) {
    auto id = AttrId(store, name);
    auto v = id ? store.objAttr(obj, *id) : std::nullopt;
    return v ? v->asText() : std::string();
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool IsOpenOwnershipNote(const ReqSvrStore& store, StoreObjId note) {
    auto o = store.findObj(note);
    return o && o->cid == kNoteClass && Same(Text(store, note, "Type"), "Ownership") &&
           Same(Text(store, note, "Status"), "Open");
}

// A name the store does not know arrives here as nullopt, and its field is left out without an
// error.
void Put(std::vector<StoreField>& fields, std::optional<int32_t> attr, StoreValue value) {
    if (!attr) return;
    auto it = std::find_if(fields.begin(), fields.end(), [&](const StoreField& f) { return f.attrId == *attr; });
    if (it == fields.end()) fields.push_back({*attr, std::move(value)});
    else it->value = std::move(value);
}

}  // namespace

void StampNewNote(const ReqSvrStore& store, const std::string& user, std::vector<StoreField>& fields) {
    Put(fields, AttrId(store, "UserID"), StoreValue::ofText(user));
    Put(fields, AttrId(store, "Date"), StoreValue::ofLong(QELDate().julian(), StoreValue::Date));
    Put(fields, AttrId(store, "Time"), StoreValue::ofLong(QELTime().seconds(), StoreValue::Time));
}

// The stamped attributes are refused first, so neither the author nor a holder of the right gets
// past that rule. The author's name is compared without regard to case: "anna" may write a note
// stamped "ANNA".
bool MayWrite(const ReqSvrStore& store, StoreObjId note, int32_t attrId, const std::string& user, int level) {
    for (const char* stamped : {"UserID", "Date", "Time"})
        if (AttrId(store, stamped) == attrId) return false;
    return Same(Text(store, note, "UserID"), user.c_str()) || ServerRights::grants(level, "object_delete");
}

std::vector<StoreObjId> Annotated(const ReqSvrStore& store, StoreObjId note) {
    std::vector<StoreObjId> objects;
    auto o = store.findObj(note);
    if (!o || o->cid != kNoteClass) return objects;
    for (const StoreLink& l : store.findLinks(kLinkType, std::nullopt, note)) objects.push_back(l.src);
    return objects;
}

void UpdateOwnership(ReqSvrStore& store, const std::vector<StoreObjId>& annotated) {
    // Nothing read when there is nothing to update: a read after the change
    // would hold the answer until later changes are durable too.
    if (annotated.empty()) return;
    auto flag = AttrId(store, "HasOwnershipNote");
    if (!flag) return;
    // The flag is worked out afresh from the object's notes instead of being switched: when one of
    // two open ownership notes is closed, the other still gives 1.
    for (StoreObjId obj : annotated) {
        auto current = store.objAttr(obj, *flag);
        if (!current) continue;  // a class without the flag
        bool owned = false;
        for (const StoreLink& l : store.findLinks(kLinkType, obj, std::nullopt))
            if (IsOpenOwnershipNote(store, l.dst)) {
                owned = true;
                break;
            }
        // Taking the type of the current value lets the comparison below see equal flags as equal,
        // so that an unchanged flag causes no write.
        const StoreValue wanted = StoreValue::ofLong(owned ? 1 : 0, current->type);
        if (!(*current == wanted)) store.setObjAttr(obj, {*flag, wanted});
    }
}

}  // namespace NoteMethods
