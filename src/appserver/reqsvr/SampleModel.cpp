/*
 * Fills a store that has no class rows yet from a model file, then repeats that model, and turns a
 * text file of demo users into records that are handed to the store one by one.
 */
#include "SampleModel.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MetaSchema.h"
#include "ModelFile.h"
#include "ReqSvrStore.h"

#ifndef VELTRIX_DATA_DIR
#define VELTRIX_DATA_DIR "data"
#endif

std::string SampleModel::defaultModelFile() { return std::string(VELTRIX_DATA_DIR) + "/sample-model.sql"; }

void SampleModel::populate(ReqSvrStore& store, const std::string& modelFile, unsigned scale) {
    if (!store.metaRows(MetaSchema::ObjClass).empty()) throw ModelFileError("the store already holds a model");
    ModelFile::load(store, modelFile);
    ModelFile::scale(store, scale);
}

std::vector<SampleUser> SampleModel::readUsers(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read users file \"" + path + "\"");
    std::vector<SampleUser> users;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        // The cut is made wherever the '#' stands, so neither a name nor a password can contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        SampleUser u;
        std::string level;
        if (!(words >> u.name)) continue;
        std::string extra;
        // A missing word, a fourth word or a level other than one to three digits is refused
        // before std::stoi sees it, so the conversion cannot throw: "ann 10 pw x" fails on the
        // "x", "ann -1 pw" on the sign.
        if (!(words >> level >> u.password) || (words >> extra) || level.empty() ||
            level.find_first_not_of("0123456789") != std::string::npos || level.size() > 3)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected \"name level password\"");
        u.authority = std::stoi(level);
        users.push_back(std::move(u));
    }
    return users;
}

void SampleModel::addUsers(ReqSvrStore& store, const std::vector<SampleUser>& users, unsigned iterations) {
    for (const auto& u : users) store.setUser(u.name, u.password, u.authority, iterations);
}
