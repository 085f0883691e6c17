#pragma once
// The demo model: a meta database with the classes, attributes, link types,
// enumerations and methods the console needs first, a few hundred objects
// (lines of business, mainframe systems with address spaces, CICS regions
// with transactions, datasets, batch cycles with jobs, Unix hosts) and the
// demo users read from a file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ReqSvrStore;

struct SampleUser {
    std::string name;
    int authority = 0;
    std::string password;
};

class SampleModel {
public:
    // Attribute ids shared by every class.
    enum Attr : int32_t {
        AttrName = 1, AttrDescription = 2, AttrAlertState = 3, AttrStatus = 4
    };
    // Method ids.
    enum Method : int32_t { MethodGetNotifications = 1001, MethodExecSQL = 1002 };

    // Fills the meta tables, the objects and their links and attributes.
    // The store must be new (no meta rows yet).
    static void populate(ReqSvrStore& store);
    // Only the meta tables and the root object.
    static void populateMeta(ReqSvrStore& store);

    // Reads users from lines "name level password" ('#' starts a comment,
    // blank lines are skipped). Throws std::runtime_error naming the file and
    // line of a malformed entry.
    static std::vector<SampleUser> readUsers(const std::string& path);
    // Adds the users to the store; `iterations` 0 uses the default hash cost.
    static void addUsers(ReqSvrStore& store, const std::vector<SampleUser>& users, unsigned iterations = 0);
};
