#pragma once
// Shared by the layout tests: a workspace file with one view storage, and
// the four-column list of the saved-layout example.
#include <string>

#include "CQELMethodListCtrl.h"
#include "IStorage.h"
#include "ListTestSupport.h"

namespace listtest {

// A compound file in a fresh folder with the sub-storage "View1".
class WorkspaceFile {
public:
    WorkspaceFile();
    ~WorkspaceFile();
    // Commits and closes the file (view and root become null).
    void close();
    Bytes read(const char* stream);
    // Replaces a stream of the view by the bytes.
    void write(const char* stream, const Bytes& bytes);

    std::string dir, path;
    IStorage* root = nullptr;
    IStorage* view = nullptr;
};

// Height -13, weight 700, italic, output precision 3, clip precision 2,
// quality 1, pitch and family 0x22, "Arial".
LogFont SampleFont();
// Columns c0..c3 of 100, 80, 60 and 40 pixels (set after the first show, as
// a user sets them) over a two-row result.
void FourColumns(CQELMethodListCtrl& l);
// FourColumns with the columns 1 and 3 swapped by dragging, one descending
// key on column 2, SampleFont, text colour 0x112233, background 0x445566.
void FourColumnExample(CQELMethodListCtrl& l);
// The example's streams as they must be written.
Bytes ExampleColumnsBytes();
Bytes ExampleFontBytes();

} // namespace listtest
