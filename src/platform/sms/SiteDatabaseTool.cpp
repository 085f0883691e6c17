// qelsmsdb: makes an SMS site database.
//
//   qelsmsdb FILE [SCRIPT ...]
//
// Makes FILE, which must not exist, with the tables of a site database, and
// runs each SQL script in turn (data/sms-site.sql holds the demo's sample
// inventory). Nothing is left behind when a script fails.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SmsSiteDatabase.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: qelsmsdb FILE [SCRIPT ...]\n");
        return 2;
    }
    std::vector<std::string> scripts;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        if (!in || !(text << in.rdbuf())) {
            std::fprintf(stderr, "qelsmsdb: cannot read %s\n", argv[i]);
            return 1;
        }
        scripts.push_back(text.str());
    }
    std::string error;
    if (!SmsSiteDatabase::Create(argv[1], scripts, error)) {
        std::fprintf(stderr, "qelsmsdb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
