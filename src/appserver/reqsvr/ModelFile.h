#pragma once
// Loads a model file (SQL, such as data/sample-model.sql) into a new store.
// The file runs in one transaction through helper views that look up class
// numbers, attribute ids and value types by name (the file's header lists
// them); it may only add rows of the model (meta tables, objects, links,
// values, class values, state history): anything else is refused by the
// database itself. Afterwards every object gets the attributes of its class
// that the file left unset, with their defaults, and every value is checked
// against its attribute's type and, for link attributes, against the model.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class ReqSvrStore;

class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ModelFile {
// The most a model file may hold.
constexpr uint64_t kMaxBytes = 64ull << 20;

// Loads the file, then the files "*.sql" of the directory beside it named
// like it with ".d" for ".sql" (data/sample-model.d for
// data/sample-model.sql), in the order of their names, in the same
// transaction: each area of the sample enterprise keeps its rows in a file
// of its own. Throws ModelFileError naming the file, and the line of the
// statement, when a file cannot be read, a statement fails or a value does
// not fit (nothing is kept then).
void load(ReqSvrStore& store, const std::string& path);

// The files load() runs for `path`, in order.
std::vector<std::string> filesOf(const std::string& path);

// Gives every object the attributes of its class that it lacks, with their
// defaults; answers how many values were added.
uint64_t fillDefaults(ReqSvrStore& store);

// Repeats the enterprise (everything below the root's LOB and business
// containers) until there are `factor` copies of it, each with object
// numbers of its own and " #n" after its names. Throws ModelFileError for a
// factor of 0 or above kMaxScale.
constexpr unsigned kMaxScale = 10000;
void scale(ReqSvrStore& store, unsigned factor);
}  // namespace ModelFile
