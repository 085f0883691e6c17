#pragma once
// The library's string table: the descriptions of the user rights (texts 1
// to 36) and the error texts of its automation objects (44 and up, with
// printf placeholders).
class QELModelCStrings {
public:
    // The text of an id, or null when the table has none.
    static const char* Text(unsigned id);
};
