#include "RPCCommandLine.h"

#include <cstring>

#include "QELGetopt.h"

namespace {

bool Is(char letter, char upper) { return letter == upper || letter == upper - 'A' + 'a'; }

bool TakesNumber(int option, char letter)
{
    if (option == 'N') return Is(letter, 'I') || Is(letter, 'M');
    if (option == 'R') return Is(letter, 'M') || Is(letter, 'W');
    return false;
}

// The next word as the argument of the option before it, unless it is an
// option itself; qel::optind moves past a word taken.
const char* TakeNextWord(int argc, char** argv)
{
    if (qel::optind < argc && argv[qel::optind] && argv[qel::optind][0] != '-') return argv[qel::optind++];
    return nullptr;
}

}  // namespace

RPCCommandLine::SubOption RPCCommandLine::ReadSubOption(int option, const char* argument, int argc, char** argv)
{
    SubOption sub;
    if (!argument) return sub;
    sub.letter = argument[0];
    if (!TakesNumber(option, sub.letter)) return sub;
    sub.number = argument[1] ? argument + 1 : TakeNextWord(argc, argv);
    return sub;
}

void RPCCommandLine::SkipForeignOption(int argc, char** argv, int word)
{
    const int option = qel::optopt;
    const char* argument = nullptr;
    if (qel::optind == word) {
        // The option's letter is not the last of its word: the rest is its argument.
        const char* letter = argv[word] ? std::strchr(argv[word] + 1, option) : nullptr;
        argument = letter ? letter + 1 : nullptr;
        ++qel::optind;
    } else {
        argument = TakeNextWord(argc, argv);
    }
    if (option == 'N' || option == 'R') ReadSubOption(option, argument, argc, argv);
}

