#pragma once
// Command-line option scanning of our own, in namespace qel so that it never
// meets the C library's getopt, optarg, optind and optopt. Always write the
// names qualified (qel::getopt, qel::optind, ...).
//
//   qel::optind = 1;                        // before each scan
//   int c;
//   while ((c = qel::getopt(argc, argv, ":C:H:N:R:S:p:")) != -1) {
//       switch (c) {
//       case 'H': host = qel::optarg; break;
//       case '?': ++qel::optind; break;     // another parser's option: skip its argument too
//       case ':': missing(qel::optopt); break;
//       }
//   }
//
// - A letter followed by ':' in the option string takes an argument, either
//   the rest of the same word ("-Hhost") or the next word ("-H host").
// - getopt answers the option letter; '?' for a letter that the string does
//   not hold (optopt is that letter); for an option whose argument is
//   missing ':' when the string begins with ':', else '?' (optopt is the
//   letter); -1 at the end. It writes no messages.
// - The scan ends at the first word that is not an option ("-" alone
//   included) and after "--", which it steps over. Words are never
//   reordered.
// - optind is the index of the next word to read. Setting it (to 1 for a
//   new scan, or one further to skip a word) starts the next call at the
//   beginning of that word.
namespace qel {

extern char* optarg;
extern int optind;
extern int optopt;

int getopt(int argc, char* const argv[], const char* optstring);

}  // namespace qel
