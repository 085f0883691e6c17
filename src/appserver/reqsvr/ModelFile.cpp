/*
 * Fills a store from SQL text files, completes it with default values, checks it, and can multiply
 * it into a larger model. load() puts temporary views over the store's tables, runs the files'
 * statements under an authorizer, removes the views, then calls fillDefaults() and checkValues(),
 * all inside one transaction. The order is binding: the authorizer denies CREATE and DROP, so the
 * views are made before it is set and dropped after it is lifted, and the defaults come before the
 * check so that they are checked as well. scale() is a separate step on a store already loaded.
 */
#include "ModelFile.h"

#include <algorithm>
#include <filesystem>

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "LinkPathResolver.h"
#include "MetaSchema.h"
#include "ModelCatalog.h"
#include "QELLinkPath.h"
#include "ReqSvrStore.h"

namespace {
// The helper views of model files: each row inserted into one is turned into
// rows of the store's own tables, its names looked up. Only our own text.
const char* const kHelpers = R"SQL(
CREATE TEMP TABLE attr_name(name TEXT PRIMARY KEY, id INTEGER NOT NULL UNIQUE);

CREATE TEMP VIEW class AS SELECT '' AS cid, 0 AS cno, '' AS label, '' AS isa, 0 AS flags WHERE 0;
CREATE TEMP TRIGGER class_ins INSTEAD OF INSERT ON class BEGIN
  SELECT RAISE(ABORT, 'class: unknown base class')
   WHERE NEW.isa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.isa);
  INSERT INTO meta_obj_class(cid, cno, table_name, descr, icon, has_attrs, display_name, flags)
    VALUES (NEW.cid, NEW.cno, lower(NEW.cid), NEW.label, '', 1, NEW.label, coalesce(NEW.flags, 0));
  INSERT INTO meta_isa(cid, base_cid, flags) SELECT NEW.cid, NEW.isa, 0 WHERE NEW.isa IS NOT NULL;
  INSERT INTO meta_isa_chain(cid, depth, base_cid, root_cid)
    SELECT NEW.cid, 1, NEW.isa,
           coalesce((SELECT root_cid FROM meta_isa_chain WHERE cid = NEW.isa LIMIT 1), NEW.isa)
     WHERE NEW.isa IS NOT NULL;
  INSERT INTO meta_isa_chain(cid, depth, base_cid, root_cid)
    SELECT NEW.cid, depth + 1, base_cid, root_cid FROM meta_isa_chain WHERE cid = NEW.isa;
END;

CREATE TEMP VIEW attribute AS
  SELECT '' AS cid, '' AS name, '' AS type, 0 AS length, '' AS defval, 0 AS flags WHERE 0;
CREATE TEMP TRIGGER attribute_ins INSTEAD OF INSERT ON attribute BEGIN
  SELECT RAISE(ABORT, 'attribute: unknown class') WHERE NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.cid);
  SELECT RAISE(ABORT, 'attribute: name without an id in attr_name') WHERE NOT EXISTS (SELECT 1 FROM attr_name WHERE name = NEW.name);
  SELECT RAISE(ABORT, 'attribute: unknown type') WHERE NOT EXISTS (SELECT 1 FROM meta_attr_type WHERE name = NEW.type);
  INSERT INTO meta_obj_attr(cid, attr_id, name, attr_type, length, descr, label, check_expr, default_value, flags)
    VALUES (NEW.cid, (SELECT id FROM attr_name WHERE name = NEW.name), NEW.name,
            (SELECT attr_type FROM meta_attr_type WHERE name = NEW.type), coalesce(NEW.length, 0), words(NEW.name),
            words(NEW.name), '', coalesce(NEW.defval, ''), coalesce(NEW.flags, 0));
END;

CREATE TEMP VIEW static AS SELECT '' AS cid, '' AS name, '' AS type, 0 AS length, '' AS defval WHERE 0;
CREATE TEMP TRIGGER static_ins INSTEAD OF INSERT ON static BEGIN
  SELECT RAISE(ABORT, 'static: unknown class') WHERE NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.cid);
  SELECT RAISE(ABORT, 'static: name without an id in attr_name') WHERE NOT EXISTS (SELECT 1 FROM attr_name WHERE name = NEW.name);
  SELECT RAISE(ABORT, 'static: unknown type') WHERE NOT EXISTS (SELECT 1 FROM meta_attr_type WHERE name = NEW.type);
  INSERT INTO meta_obj_static(cid, attr_id, name, attr_type, length, descr, label, check_expr, default_value, flags)
    VALUES (NEW.cid, (SELECT id FROM attr_name WHERE name = NEW.name), NEW.name,
            (SELECT attr_type FROM meta_attr_type WHERE name = NEW.type), coalesce(NEW.length, 0), NEW.name,
            NEW.name, '', coalesce(NEW.defval, ''), 0);
END;

CREATE TEMP VIEW type_value AS SELECT '' AS cid, '' AS name, '' AS value WHERE 0;
CREATE TEMP TRIGGER type_value_ins INSTEAD OF INSERT ON type_value BEGIN
  SELECT RAISE(ABORT, 'type_value: not an attribute of the class')
   WHERE NOT EXISTS (SELECT 1 FROM meta_obj_static s WHERE s.name = NEW.name
                     AND s.cid IN (SELECT NEW.cid UNION SELECT base_cid FROM meta_isa_chain WHERE cid = NEW.cid));
  INSERT OR REPLACE INTO objtype_attrs(cid, attr_id, vtype, value)
    SELECT NEW.cid, s.attr_id, t.native_type, NEW.value
      FROM meta_obj_static s JOIN meta_attr_type t ON t.attr_type = s.attr_type
     WHERE s.name = NEW.name
       AND s.cid IN (SELECT NEW.cid UNION SELECT base_cid FROM meta_isa_chain WHERE cid = NEW.cid)
     LIMIT 1;
END;

CREATE TEMP VIEW type_link AS SELECT '' AS cid, '' AS name, '' AS link_type, '' AS src, '' AS dst WHERE 0;
CREATE TEMP TRIGGER type_link_ins INSTEAD OF INSERT ON type_link BEGIN
  SELECT RAISE(ABORT, 'type_link: not a link-vector attribute of the class')
   WHERE NOT EXISTS (SELECT 1 FROM meta_obj_static s JOIN meta_attr_type t ON t.attr_type = s.attr_type
                     WHERE s.name = NEW.name AND t.native_type = 12
                       AND s.cid IN (SELECT NEW.cid UNION SELECT base_cid FROM meta_isa_chain WHERE cid = NEW.cid));
  SELECT RAISE(ABORT, 'type_link: unknown link type')
   WHERE NOT EXISTS (SELECT 1 FROM meta_link_type WHERE link_type = NEW.link_type);
  SELECT RAISE(ABORT, 'type_link: no such object')
   WHERE NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.src) AND obj_no = ref_no(NEW.src))
      OR NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.dst) AND obj_no = ref_no(NEW.dst));
  INSERT INTO objtype_links(cid, attr_id, link_type, src_no, src_cls, dst_no, dst_cls, flags)
    VALUES (NEW.cid, (SELECT id FROM attr_name WHERE name = NEW.name), NEW.link_type,
            ref_no(NEW.src), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.src)),
            ref_no(NEW.dst), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.dst)),
            (SELECT flags FROM meta_link_type WHERE link_type = NEW.link_type));
END;

CREATE TEMP VIEW link_type AS SELECT '' AS code, '' AS descr, 0 AS flags WHERE 0;
CREATE TEMP TRIGGER link_type_ins INSTEAD OF INSERT ON link_type BEGIN
  INSERT INTO meta_link_type(link_type, descr, flags, iflags) VALUES (NEW.code, NEW.descr, NEW.flags, NEW.flags);
END;

CREATE TEMP VIEW permit AS SELECT '' AS link_type, '' AS src, '' AS dst WHERE 0;
CREATE TEMP TRIGGER permit_ins INSTEAD OF INSERT ON permit BEGIN
  SELECT RAISE(ABORT, 'permit: unknown link type')
   WHERE NOT EXISTS (SELECT 1 FROM meta_link_type WHERE link_type = NEW.link_type);
  SELECT RAISE(ABORT, 'permit: unknown class')
   WHERE NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.src)
      OR NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.dst);
  INSERT INTO meta_obj_link(link_type, src_cid, dst_cid, ordinality, priority, iflags, flags)
    SELECT NEW.link_type, NEW.src, NEW.dst, 0, 0, 0, flags FROM meta_link_type WHERE link_type = NEW.link_type;
END;

CREATE TEMP VIEW method AS SELECT 0 AS id, '' AS name, '' AS descr WHERE 0;
CREATE TEMP TRIGGER method_ins INSTEAD OF INSERT ON method BEGIN
  INSERT INTO meta_method(method_id, name, descr, proc_name, flags) VALUES (NEW.id, NEW.name, NEW.descr, '', 0);
END;

CREATE TEMP VIEW param AS
  SELECT '' AS method, 0 AS no, '' AS name, '' AS type, '' AS descr, '' AS defval WHERE 0;
CREATE TEMP TRIGGER param_ins INSTEAD OF INSERT ON param BEGIN
  SELECT RAISE(ABORT, 'param: unknown method') WHERE NOT EXISTS (SELECT 1 FROM meta_method WHERE name = NEW.method);
  SELECT RAISE(ABORT, 'param: unknown parameter type')
   WHERE NOT EXISTS (SELECT 1 FROM meta_method_param_type WHERE name = NEW.type);
  INSERT INTO meta_method_param(method_id, param_no, name, param_type, descr, flags, default_value)
    VALUES ((SELECT method_id FROM meta_method WHERE name = NEW.method), NEW.no, NEW.name, NEW.type, NEW.descr,
            1, coalesce(NEW.defval, ''));
END;

CREATE TEMP VIEW bind AS SELECT '' AS cid, '' AS method WHERE 0;
CREATE TEMP TRIGGER bind_ins INSTEAD OF INSERT ON bind BEGIN
  SELECT RAISE(ABORT, 'bind: unknown method') WHERE NOT EXISTS (SELECT 1 FROM meta_method WHERE name = NEW.method);
  SELECT RAISE(ABORT, 'bind: unknown class') WHERE NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.cid);
  INSERT INTO meta_obj_method(cid, method_id, descr, flags)
    VALUES (NEW.cid, (SELECT method_id FROM meta_method WHERE name = NEW.method), '', 0);
END;

CREATE TEMP VIEW link AS SELECT '' AS type, '' AS src, '' AS dst, 0 AS flags WHERE 0;
CREATE TEMP TRIGGER link_ins INSTEAD OF INSERT ON link BEGIN
  SELECT RAISE(ABORT, 'link: unknown link type') WHERE NOT EXISTS (SELECT 1 FROM meta_link_type WHERE link_type = NEW.type);
  SELECT RAISE(ABORT, 'link: no such source object')
   WHERE NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.src) AND obj_no = ref_no(NEW.src));
  SELECT RAISE(ABORT, 'link: no such destination object')
   WHERE NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.dst) AND obj_no = ref_no(NEW.dst));
  INSERT OR REPLACE INTO links(link_type, src_no, src_cls, dst_no, dst_cls, flags)
    VALUES (NEW.type, ref_no(NEW.src), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.src)),
            ref_no(NEW.dst), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.dst)),
            coalesce(NEW.flags, (SELECT flags FROM meta_link_type WHERE link_type = NEW.type)));
END;

CREATE TEMP VIEW obj AS SELECT '' AS cid, 0 AS no, '' AS name, '' AS parent, '' AS link WHERE 0;
CREATE TEMP TRIGGER obj_ins INSTEAD OF INSERT ON obj BEGIN
  SELECT RAISE(ABORT, 'obj: unknown class') WHERE NOT EXISTS (SELECT 1 FROM meta_obj_class WHERE cid = NEW.cid);
  INSERT INTO objects(obj_no, cls_no, cid, name)
    VALUES (NEW.no, (SELECT cno FROM meta_obj_class WHERE cid = NEW.cid), NEW.cid, NEW.name);
  INSERT INTO link(type, src, dst, flags)
    SELECT NEW.link, NEW.parent, NEW.cid || '-' || NEW.no, NULL WHERE NEW.parent IS NOT NULL;
END;

CREATE TEMP VIEW val AS SELECT '' AS obj, '' AS attr, '' AS value WHERE 0;
CREATE TEMP TRIGGER val_ins INSTEAD OF INSERT ON val BEGIN
  SELECT RAISE(ABORT, 'val: no such object')
   WHERE NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.obj) AND obj_no = ref_no(NEW.obj));
  SELECT RAISE(ABORT, 'val: not a stored attribute of the object''s class')
   WHERE NOT EXISTS (SELECT 1 FROM meta_obj_attr a WHERE a.name = NEW.attr AND (a.flags & 2048) = 0
                     AND a.cid IN (SELECT ref_cid(NEW.obj)
                                   UNION SELECT base_cid FROM meta_isa_chain WHERE cid = ref_cid(NEW.obj)));
  SELECT RAISE(ABORT, 'val: a value of another type than the attribute''s')
   WHERE NOT (SELECT CASE WHEN t.native_type IN (1, 2, 3, 4, 5, 8, 10) THEN typeof(NEW.value) = 'integer'
                          WHEN t.native_type IN (6, 7) THEN typeof(NEW.value) IN ('integer', 'real')
                          WHEN t.native_type = 13 THEN typeof(NEW.value) = 'blob'
                          ELSE typeof(NEW.value) = 'text' END
                FROM meta_obj_attr a JOIN meta_attr_type t ON t.attr_type = a.attr_type
               WHERE a.name = NEW.attr
                 AND a.cid IN (SELECT ref_cid(NEW.obj) UNION SELECT base_cid FROM meta_isa_chain WHERE cid = ref_cid(NEW.obj))
               ORDER BY (SELECT coalesce(min(depth), 0) FROM meta_isa_chain WHERE cid = ref_cid(NEW.obj) AND base_cid = a.cid)
               LIMIT 1);
  INSERT OR REPLACE INTO attr_values(obj_no, cls_no, attr_id, vtype, value)
    SELECT ref_no(NEW.obj), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.obj)), a.attr_id,
           t.native_type,
           CASE WHEN t.native_type IN (1, 2, 3, 4, 5, 8, 10) THEN CAST(NEW.value AS INTEGER)
                WHEN t.native_type IN (6, 7) THEN CAST(NEW.value AS REAL)
                WHEN t.native_type = 13 THEN NEW.value
                ELSE CAST(NEW.value AS TEXT) END
      FROM meta_obj_attr a JOIN meta_attr_type t ON t.attr_type = a.attr_type
     WHERE a.name = NEW.attr
       AND a.cid IN (SELECT ref_cid(NEW.obj) UNION SELECT base_cid FROM meta_isa_chain WHERE cid = ref_cid(NEW.obj))
     ORDER BY (SELECT coalesce(min(depth), 0) FROM meta_isa_chain WHERE cid = ref_cid(NEW.obj) AND base_cid = a.cid)
     LIMIT 1;
END;

CREATE TEMP VIEW state AS SELECT '' AS cls, 0 AS no, '' AS state, '' AS descr, 0 AS flags WHERE 0;
CREATE TEMP TRIGGER state_ins INSTEAD OF INSERT ON state BEGIN
  INSERT INTO obj(cid, no, name, parent, link) VALUES ('STTP', NEW.no, NEW.state, 'STCR-1', NEW.cls);
  INSERT INTO val(obj, attr, value) VALUES ('STTP-' || NEW.no, 'State', NEW.state),
                                           ('STTP-' || NEW.no, 'Desc', NEW.descr),
                                           ('STTP-' || NEW.no, 'Flags', NEW.flags);
END;

CREATE TEMP VIEW history AS
  SELECT '' AS obj, '' AS srctime, 0 AS current_state, 0 AS desired_state, 0 AS alert_state WHERE 0;
CREATE TEMP TRIGGER history_ins INSTEAD OF INSERT ON history BEGIN
  SELECT RAISE(ABORT, 'history: no such object')
   WHERE NOT EXISTS (SELECT 1 FROM objects WHERE cid = ref_cid(NEW.obj) AND obj_no = ref_no(NEW.obj));
  INSERT INTO state_history(obj_no, cls_no, src_time, current_state, desired_state, alert_state)
    VALUES (ref_no(NEW.obj), (SELECT cno FROM meta_obj_class WHERE cid = ref_cid(NEW.obj)), NEW.srctime,
            NEW.current_state, NEW.desired_state, NEW.alert_state);
END;
)SQL";

// Dropping a view also drops its INSTEAD OF trigger, so the triggers need no statement here. The
// temp. prefix keeps the drops away from tables of the same name in the store itself. A helper
// added to kHelpers must be added here too, or a second load on this connection fails at its
// CREATE.
const char* const kDropHelpers =
    "DROP VIEW temp.history; DROP VIEW temp.state; DROP VIEW temp.type_link; DROP VIEW temp.val; DROP VIEW temp.obj; DROP VIEW temp.link;"
    " DROP VIEW temp.bind; DROP VIEW temp.param; DROP VIEW temp.method; DROP VIEW temp.permit;"
    " DROP VIEW temp.link_type; DROP VIEW temp.type_value; DROP VIEW temp.static; DROP VIEW temp.attribute;"
    " DROP VIEW temp.class; DROP TABLE temp.attr_name;";

// The tables a model file may add rows to.
bool writable(std::string_view table) {
    // SQLite also asks the authorizer about inserts that a trigger makes, so the list holds the
    // real tables behind the views ("objects", "links") as well as the views. "journal" and
    // "schema_info" are absent: a file cannot insert into either.
    static const std::set<std::string_view> kTables = {
        "objects", "links", "attr_values", "objtype_attrs", "objtype_links", "state_history", "attr_name",
        "class", "attribute", "static", "type_value", "type_link", "link_type", "permit", "method", "param", "bind",
        "obj", "val", "link", "state", "history", "menu_item", "menu_version"};
    return kTables.count(table) || table.starts_with("meta_");
}

// Reading, the SQL functions and new rows of the model's tables, and the
// meta stamp that the meta tables' own triggers raise; nothing else.
int authorize(void*, int action, const char* a, const char*, const char*, const char* trigger) {
    // SQLite calls this while it compiles a statement, so a denied one fails before it changes a
    // row. For inserts and updates `a` is the table, and `trigger` is null in a statement's own
    // text; that is why a file's direct UPDATE of schema_info is denied while the same update
    // inside a trigger passes. The default case also refuses COMMIT and ROLLBACK, which would end
    // the transaction load() has opened.
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_INSERT:
        return a && writable(a) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_UPDATE:
        return a && trigger && std::string_view(a) == "schema_info" ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// ref_cid('MVSS-1') = 'MVSS', ref_no('MVSS-1') = 1; NULL for anything else.
void refPart(sqlite3_context* ctx, int, sqlite3_value** argv, bool number) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const auto path = text ? QELLinkPath::parse(reinterpret_cast<const char*>(text)) : std::nullopt;
    // NULL makes the triggers refuse a bad reference: cid = NULL matches no row, so their NOT
    // EXISTS tests hold and RAISE(ABORT) stops the statement.
    if (!path || !path->isShort() || !path->attr.empty()) {
        sqlite3_result_null(ctx);
    } else if (number) {
        sqlite3_result_int64(ctx, *path->dstNum);
    } else {
        sqlite3_result_text(ctx, path->dstCode.c_str(), -1, SQLITE_TRANSIENT);
    }
}

// systime('YYYY-MM-DD hh:mm:ss') = the 16 bytes of a system time (year,
// month, day of week, day, hour, minute, second, milliseconds, each 16
// bits little-endian); NULL for a text of another form.
void systime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    int v[6] = {};
    char tail = 0;
    // The count must be exactly 6: a character after the seconds is read into tail and makes it 7,
    // so a time ending in '10:20:30Z' gives NULL, and a text that stops early gives fewer than 6.
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%4d-%2d-%2d %2d:%2d:%2d%c", &v[0], &v[1], &v[2],
                             &v[3], &v[4], &v[5], &tail) != 6 ||
        v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 || v[5] > 59) {
        sqlite3_result_null(ctx);
        return;
    }
    // tm counts years from 1900 and months from 0. timegm() works in UTC, so the server's time
    // zone cannot shift the weekday; it writes tm_wday with Sunday as 0.
    std::tm t{};
    t.tm_year = v[0] - 1900;
    t.tm_mon = v[1] - 1;
    t.tm_mday = v[2];
    t.tm_hour = 12;
    timegm(&t);  // fills the day of the week
    // Apart from the weekday the parts are taken from v and not from t, because timegm() may
    // rewrite the fields of t while normalizing them.
    const int parts[8] = {v[0], v[1], t.tm_wday, v[2], v[3], v[4], v[5], 0};
    char bytes[16];
    // Low byte first on any host: the year 2000 is 0x07D0 and is stored as D0 07.
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<char>(parts[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((parts[i] >> 8) & 0xFF);
    }
    sqlite3_result_blob(ctx, bytes, sizeof bytes, SQLITE_TRANSIENT);
}

// words('HasOwnershipNote') = 'Has Ownership Note', words('parent_id') =
// 'Parent id': an attribute's name as a label a person reads (a word starts
// at a capital after a small letter or a digit, and at the last capital of a
// run that a small letter follows: 'OSLevel' = 'OS Level', 'SMFID' = 'SMFID').
void words(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view name(reinterpret_cast<const char*>(text));
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // At the start of the name `before` is 0, which is neither letter nor digit, so no blank
        // is put in front of the first word.
        const unsigned char before = i ? static_cast<unsigned char>(name[i - 1]) : 0;
        if (c == '_') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        const unsigned char after = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        const bool starts = std::islower(before) || std::isdigit(before) || (std::isupper(before) && std::islower(after));
        // `starts` holds only after a letter or digit, and that one has already gone into out, so
        // back() is not called on an empty string. In 'OSLevel' the 'L' stands after 'S' and
        // before 'e' and opens a word; the 'S' has 'L' after it and does not.
        if (std::isupper(c) && starts && out.back() != ' ') out += ' ';
        out += out.empty() ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    sqlite3_result_text(ctx, out.c_str(), -1, SQLITE_TRANSIENT);
}

// Binary mode makes the size from tellg() match the bytes read. The size is tested before the
// buffer is made, so an oversized file costs no memory; a failed tellg() gives -1, which turns
// into a huge unsigned number and is refused by the same test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ModelFileError("cannot read model file \"" + path + "\"");
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    if (size > ModelFile::kMaxBytes) throw ModelFileError("model file \"" + path + "\" is larger than 64 MiB");
    in.seekg(0);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        throw ModelFileError("cannot read model file \"" + path + "\"");
    // runStatements() stops at the first zero byte, so a text holding one would be cut short
    // without an error.
    if (text.find('\0') != std::string::npos) throw ModelFileError("model file \"" + path + "\" is not text");
    return text;
}

// Runs each statement of the text; a failure names the line it starts on.
void runStatements(sqlite3* db, const std::string& text, const std::string& path) {
    // sqlite3_prepare_v2 compiles one statement and sets tail just behind it, so `at` moves
    // through the text one statement at a time. Statements before a failing one have already run;
    // undoing them is left to load()'s transaction.
    const char* const begin = text.c_str();
    const char* at = begin;
    while (*at) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, at, -1, &st, &tail);
        // Called only on failure, with `at` and `tail` as they stand then. With three newlines
        // before `at` and two more in front of the statement itself, n goes from 1 to 4 and then
        // to 6.
        auto line = [&] {
            int n = 1;
            for (const char* p = begin; p < at; ++p) n += *p == '\n';
            // The statement starts after the blanks and comments before it.
            for (const char* p = at; p < (tail ? tail : at) && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r');
                 ++p)
                n += *p == '\n';
            return n;
        };
        // st is null when the text left holds just blanks or comments; there is nothing to run
        // then.
        if (rc == SQLITE_OK && st) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            // The message is copied before sqlite3_finalize(), because a later call on the
            // connection may replace it.
            std::string msg = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            throw ModelFileError(path + ":" + std::to_string(line()) + ": " + msg);
        }
        sqlite3_finalize(st);
        if (!tail || tail == at) break;
        at = tail;
    }
}

// Lookups of the store left half read keep the tables they read in use, and
// a temporary table cannot be dropped then.
void releaseStatements(sqlite3* db) {
    // A reset ends the reading but keeps the statement compiled, so the store's cached statements
    // stay usable. It reaches each statement of the connection: a caller halfway through a result
    // would start again from its first row, so this must not run inside such a loop.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) sqlite3_reset(st);
}

std::string objText(const StoreObject& o) { return o.cid + "-" + std::to_string(o.id.no) + " (" + o.name + ")"; }

// Every stored value fits its attribute, and every link attribute names
// an object of the model.
void checkValues(ReqSvrStore& store, const std::string& path) {
    const ModelCatalog catalog(store);
    const LinkPathResolver resolver(store, catalog);
    auto& st = store.db().cached(
        "SELECT o.obj_no, o.cls_no, o.cid, o.name, v.attr_id FROM attr_values v"
        " JOIN objects o ON o.obj_no = v.obj_no AND o.cls_no = v.cls_no ORDER BY o.cls_no, o.obj_no, v.attr_id");
    // All rows are gathered first, so that the lookups below do not run while this cached
    // statement is still being read.
    std::vector<std::pair<StoreObject, int32_t>> rows;
    while (st.step()) {
        StoreObject o{{static_cast<int32_t>(st.int64(0)), static_cast<int16_t>(st.int64(1))}, st.text(2), st.text(3)};
        rows.emplace_back(std::move(o), static_cast<int32_t>(st.int64(4)));
    }
    std::set<std::string> named;  // link paths already resolved
    for (const auto& [o, attrId] : rows) {
        const CatalogAttr* a = catalog.attr(o.cid, attrId);
        const auto v = store.objAttr(o.id, attrId);
        // fit() alone is too mild here: it accepts a Long for a Float attribute, as it would
        // convert it. A stored value must already have the attribute's own type, so the type is
        // compared as well; `why` is empty then and the message is made from the attribute's name.
        std::string why;
        if (!a) throw ModelFileError(path + ": " + objText(o) + " holds attribute " + std::to_string(attrId) +
                                     ", which its class does not have");
        // No value is the value of an attribute nobody set.
        if (!v || !ModelCatalog::fit(*a, *v, why) || (!v->isNone() && v->type != a->valueType))
            throw ModelFileError(path + ": " + objText(o) + ": " +
                                 (why.empty() ? a->name + " has a value of another type" : why));
        // An empty path names nothing and is accepted. A path found good once is not resolved
        // again for other objects.
        if (a->valueType == StoreValue::LinkAttr && !v->s.empty() && !named.count(v->s)) {
            const auto r = resolver.resolve(v->s, why);
            if (!r || !r->object)
                throw ModelFileError(path + ": " + objText(o) + ": " + a->name + " " +
                                     (r ? "\"" + v->s + "\" names no single object" : why));
            named.insert(v->s);
        }
    }
}
}  // namespace

namespace ModelFile {

// For "model.sql" the answer is that file and then the .sql files of the directory "model.d". A
// path with another ending stands alone, and so does one without such a directory. The main file
// stays first, so what it declares is there for the others.
std::vector<std::string> filesOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> files{path};
    fs::path dir(path);
    if (dir.extension() != ".sql") return files;
    dir.replace_extension(".d");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    std::vector<std::string> more;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".sql" && e.is_regular_file(ec)) more.push_back(e.path().string());
    // A directory is listed in no fixed order, so sorting makes each load run alike. Names compare
    // as text: "10-x.sql" comes before "9-x.sql".
    std::sort(more.begin(), more.end());
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

void load(ReqSvrStore& store, const std::string& path) {
    std::vector<std::pair<std::string, std::string>> texts;
    // The files are read in full before the store is touched, so a missing or oversized one fails
    // with nothing to undo.
    for (const auto& f : filesOf(path)) texts.emplace_back(f, readFile(f));
    sqlite3* db = store.db().handle();
    // From here to commit() at the end an exception skips the commit, so a model with one bad
    // statement or value is not kept.
    SqliteDb::Transaction tx(store.db());
    // The triggers name ref_cid, ref_no and words before these are registered below; SQLite looks
    // functions up when a statement that fires the trigger is compiled, not when the trigger is
    // created.
    store.db().exec(kHelpers);
    for (bool number : {false, true}) {
        auto fn = number ? +[](sqlite3_context* c, int n, sqlite3_value** v) { refPart(c, n, v, true); }
                         : +[](sqlite3_context* c, int n, sqlite3_value** v) { refPart(c, n, v, false); };
        sqlite3_create_function(db, number ? "ref_no" : "ref_cid", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                                nullptr, nullptr);
    }
    sqlite3_create_function(db, "systime", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, systime, nullptr, nullptr);
    sqlite3_create_function(db, "words", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, words, nullptr, nullptr);
    sqlite3_set_authorizer(db, authorize, nullptr);
    try {
        for (const auto& [file, text] : texts) runStatements(db, text, file);
    } catch (...) {
        // The connection outlives this call, so the authorizer must come off on failure too;
        // otherwise the store's own statements would be denied.
        sqlite3_set_authorizer(db, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    releaseStatements(db);
    store.db().exec(kDropHelpers);
    // After the files, so that values they set win; before checkValues(), so that a default that
    // does not fit its attribute stops the load.
    fillDefaults(store);
    checkValues(store, path);
    // One first entry in the journal, of a kind polling consoles skip: the
    // event numbers start at 1, and a console's first poll, which only asks
    // for the current number, finds one.
    store.db().exec("INSERT INTO journal(code, obj_no, obj_cls, other_no, other_cls, attr_id, flags, link_type,"
                    " type_code, text, vtype, value) VALUES(19, 0, 0, 0, 0, 0, 0, '', 'ROOT', 'model loaded', 0, NULL)");
    tx.commit();
}

// One INSERT with a SELECT for each pair of class and attribute gives the objects of that class
// their missing row. catalog.attrs() includes inherited attributes, so an object is served under
// its own class number alone. With five objects of which two hold the attribute, OR IGNORE skips
// the two, changes() is 3, and `added` grows by 3; a second run adds nothing.
uint64_t fillDefaults(ReqSvrStore& store) {
    const ModelCatalog catalog(store);
    uint64_t added = 0;
    auto& st = store.db().cached(
        "INSERT OR IGNORE INTO attr_values(obj_no, cls_no, attr_id, vtype, value)"
        " SELECT obj_no, cls_no, ?, ?, ? FROM objects WHERE cls_no = ?");
    for (const auto& r : store.metaRows(MetaSchema::ObjClass)) {
        const std::string& cid = r[0].s;
        for (const CatalogAttr* a : catalog.attrs(cid)) {
            // None here means the catalog knows no value type for the attribute. That differs from
            // a default of no value, which goes on and gets a row.
            if (a->heldByObject() || a->valueType == StoreValue::None) continue;
            const StoreValue v = a->defaultValue();
            st.reset();
            st.bind(1, a->id).bind(2, v.type);
            // The value is bound in the storage form of its type: a default of no value becomes a
            // row with a NULL, so the object has the attribute but nothing in it, and the 16 bytes
            // of a system time go in as a blob.
            switch (v.type) {
            case StoreValue::None: st.bindNull(3); break;  // unset by default
            case StoreValue::Float: case StoreValue::Double: st.bind(3, v.d); break;
            case StoreValue::SystemTime: st.bindBlob(3, v.s); break;
            default:
                if (v.isText()) st.bind(3, std::string_view(v.s));
                else st.bind(3, v.i);
            }
            st.bind(4, r[1].i);
            st.run();
            // Read at once, as the next statement that changes rows replaces the count.
            added += static_cast<uint64_t>(store.db().changes());
        }
    }
    return added;
}

// A factor of n keeps the originals and adds n - 1 copies of the enterprise. Each class has a
// stride, its highest object number plus 1, and copy k of an object is its number plus k strides:
// with a highest number of 7 the stride is 8, and object 3 gets copies 11 and 19 for a factor of
// 3. Copy k thus lies within the numbers 8k to 8k + 7 and meets no other.
void scale(ReqSvrStore& store, unsigned factor) {
    if (factor == 0 || factor > kMaxScale)
        throw ModelFileError("a scale of " + std::to_string(factor) + " is outside 1 to " + std::to_string(kMaxScale));
    if (factor == 1) return;
    SqliteDb& db = store.db();
    // The SQL below first collects the objects to copy. UNION drops objects already found, so the
    // walk ends even where parent links form a circle, and an object with two parents is taken
    // once. The containers themselves are left out and stay shared by the copies. The originals go
    // into temporary tables, so that a copy is not taken for an original in a later round.
    SqliteDb::Transaction tx(db);
    // The enterprise: what hangs, by parent links, below the containers that
    // the root holds by its LOB and physical containment links.
    db.exec(R"SQL(
CREATE TEMP TABLE scale_objs(obj_no INTEGER, cls_no INTEGER, PRIMARY KEY(obj_no, cls_no)) WITHOUT ROWID;
WITH RECURSIVE containers(no, cls) AS (
    SELECT dst_no, dst_cls FROM links WHERE src_no = 0 AND src_cls = 0 AND link_type IN ('LOBC', 'PHYC')),
  below(no, cls) AS (
    SELECT l.dst_no, l.dst_cls FROM links l JOIN containers c ON l.src_no = c.no AND l.src_cls = c.cls
     WHERE (l.flags & 1) != 0
    UNION
    SELECT l.dst_no, l.dst_cls FROM links l JOIN below b ON l.src_no = b.no AND l.src_cls = b.cls
     WHERE (l.flags & 1) != 0)
INSERT INTO scale_objs SELECT no, cls FROM below WHERE (no, cls) NOT IN (SELECT no, cls FROM containers);
CREATE TEMP TABLE scale_stride(cls_no INTEGER PRIMARY KEY, stride INTEGER);
INSERT INTO scale_stride SELECT cls_no, max(obj_no) + 1 FROM objects GROUP BY cls_no;
-- The originals, with the step of their numbers, read once for every copy.
CREATE TEMP TABLE scale_objects AS
  SELECT o.obj_no, o.cls_no, o.cid, o.name, s.stride FROM objects o
  JOIN scale_objs USING(obj_no, cls_no) JOIN scale_stride s USING(cls_no);
CREATE TEMP TABLE scale_values AS
  SELECT v.obj_no, v.cls_no, v.attr_id, v.vtype, v.value, s.stride FROM attr_values v
  JOIN scale_objs USING(obj_no, cls_no) JOIN scale_stride s USING(cls_no);
CREATE TEMP TABLE scale_history AS
  SELECT h.obj_no, h.cls_no, h.src_time, h.current_state, h.desired_state, h.alert_state, s.stride
  FROM state_history h JOIN scale_objs USING(obj_no, cls_no) JOIN scale_stride s USING(cls_no);
CREATE TEMP TABLE scale_links AS
  SELECT l.link_type, l.src_no, l.src_cls, CASE WHEN xs.obj_no IS NULL THEN 0 ELSE ss.stride END AS src_step,
         l.dst_no, l.dst_cls, CASE WHEN xd.obj_no IS NULL THEN 0 ELSE sd.stride END AS dst_step, l.flags
  FROM links l
  LEFT JOIN scale_objs xs ON xs.obj_no = l.src_no AND xs.cls_no = l.src_cls
  LEFT JOIN scale_objs xd ON xd.obj_no = l.dst_no AND xd.cls_no = l.dst_cls
  JOIN scale_stride ss ON ss.cls_no = l.src_cls JOIN scale_stride sd ON sd.cls_no = l.dst_cls
  WHERE xs.obj_no IS NOT NULL OR xd.obj_no IS NOT NULL;
)SQL");
    {
        // The highest number the last copy can have is stride * factor - 1, for example 8 * 3 - 1
        // = 23, so the product is held against INT32_MAX. The largest stride of any class counts,
        // whether its objects are copied or not.
        auto& st = db.cached("SELECT coalesce(max(stride), 0) FROM scale_stride");
        if (st.step() && st.int64(0) * static_cast<int64_t>(factor) > INT32_MAX)
            throw ModelFileError("a scale of " + std::to_string(factor) + " runs out of object numbers");
    }
    // ?1 is the number k of the copy, and the name of copy 1 ends in " #2". In scale_links an end
    // outside the copied objects has a step of 0: a link from a shared container to object 3
    // becomes, for k = 1 and a stride of 8, a link from that same container to object 11. Links
    // between two copied objects stay within one copy, as both ends move by the same k.
    const char* const copies[] = {
        "INSERT INTO objects(obj_no, cls_no, cid, name)"
        " SELECT obj_no + ?1 * stride, cls_no, cid, name || ' #' || (?1 + 1) FROM temp.scale_objects",
        "INSERT INTO attr_values(obj_no, cls_no, attr_id, vtype, value)"
        " SELECT obj_no + ?1 * stride, cls_no, attr_id, vtype, value FROM temp.scale_values",
        "INSERT INTO state_history(obj_no, cls_no, src_time, current_state, desired_state, alert_state)"
        " SELECT obj_no + ?1 * stride, cls_no, src_time, current_state, desired_state, alert_state"
        " FROM temp.scale_history",
        "INSERT INTO links(link_type, src_no, src_cls, dst_no, dst_cls, flags)"
        " SELECT link_type, src_no + ?1 * src_step, src_cls, dst_no + ?1 * dst_step, dst_cls, flags"
        " FROM temp.scale_links"};
    for (const char* sql : copies) {
        // Each text is compiled once and run for each k; objects come first so that the values and
        // links added after them find their objects.
        auto st = db.prepare(sql);
        for (unsigned k = 1; k < factor; ++k) {
            st.reset();
            st.bind(1, static_cast<int64_t>(k)).run();
        }
    }
    // The stride query above was stepped to its one row and not to its end, so it may still hold
    // scale_stride and has to be reset before the drop.
    releaseStatements(db.handle());
    // Gone before the commit, so that another scale() on this connection can create them again.
    db.exec("DROP TABLE temp.scale_objs; DROP TABLE temp.scale_stride; DROP TABLE temp.scale_objects;"
            " DROP TABLE temp.scale_values; DROP TABLE temp.scale_history; DROP TABLE temp.scale_links;");
    tx.commit();
}

}  // namespace ModelFile
