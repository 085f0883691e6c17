#pragma once
// The model's options on the program's command line, as the model's scan
// (QELClientApp::initializeRPCClients) reads them and as every other scan of
// the same command line steps over them: -C, -H, -S and -p take a text; -N
// and -R take a letter and, for the letters that take one (-N I, -N M,
// -R M, -R W), a number: the rest of the letter's word ("-NI500",
// "-N I500") or else the next word ("-N I 500"), unless that word is an
// option. A scan steps over an option it does not read together with what
// the option takes, so that every option after it is still read.
class RPCCommandLine {
public:
    // The option string of the model's scan.
    static constexpr const char* kOptions = ":C:H:N:R:S:p:";

    struct SubOption {
        char letter = 0;
        const char* number = nullptr;  // null: the letter takes none, or none was given
    };
    // The letter and number of -N or -R (`option`), whose argument getopt
    // has just given. A number in the next word is consumed: qel::optind
    // moves past it.
    static SubOption ReadSubOption(int option, const char* argument, int argc, char** argv);
    // An option that the running scan does not read (getopt answered '?' for
    // it, in the word at `word`): steps over it with its argument, the rest
    // of its word or else the next word when that is no option, and with the
    // number of the model's -N or -R.
    static void SkipForeignOption(int argc, char** argv, int word);
};
