// The translation unit that the shared precompiled headers of the test
// programs are made for.
