#pragma once
// The demo model: the enterprise of the model file data/sample-model.sql
// (meta data, the state vocabulary, lines of business over mainframe, CICS,
// batch, storage, network and inventory objects), optionally repeated for a
// larger model, and the demo users read from a file.
#include <cstdint>
#include <string>
#include <vector>

class ReqSvrStore;

struct SampleUser {
    std::string name;
    int authority = 0;
    std::string password;
};

class SampleModel {
public:
    // Method ids of the model file.
    enum Method : int32_t {
        MethodGetNotifications = 1001, MethodExecSQL = 1002, MethodGetLinks = 1003, MethodSetKeyStatus = 1004,
        MethodGetStatusRows = 1101
    };

    // The model file of this build's data folder.
    static std::string defaultModelFile();
    // Loads the model file into a new store (no meta rows yet), repeated
    // `scale` times (ModelFile::scale). Throws std::runtime_error (a
    // ModelFileError) when the store holds a model or the file fails.
    static void populate(ReqSvrStore& store, const std::string& modelFile = defaultModelFile(), unsigned scale = 1);

    // Reads users from lines "name level password" ('#' starts a comment,
    // blank lines are skipped). Throws std::runtime_error naming the file and
    // line of a malformed entry.
    static std::vector<SampleUser> readUsers(const std::string& path);
    // Adds the users to the store; `iterations` 0 uses the default hash cost.
    static void addUsers(ReqSvrStore& store, const std::vector<SampleUser>& users, unsigned iterations = 0);
};
