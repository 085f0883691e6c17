#pragma once
// The images of the normal image list that show one picture in the LOB
// tree: closed (collapsed, not selected), open (expanded), selected and
// open selected. A picture of one image uses it for all four; a strip of
// two to four images spreads them (see ObjectImageRecords).
struct TreeImageIndexes {
    int flags = 1;  // which images a drawing fills: 1 all four, else bits 2, 4, 8, 16
    int closed = -1;
    int open = -1;
    int selected = -1;
    int openSelected = -1;
    // Where the picture's images start in the list, and how many there are.
    int first = -1;
    int count = 0;
};
