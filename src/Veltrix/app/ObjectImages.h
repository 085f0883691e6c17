#pragma once
#include <vector>

// The console's pictures of objects: the six state images (the pattern and
// the alert and ownership overlays), the default object image, the pictures
// of the sample model's classes (401 to 465; deleted 100
// above), and the hand-over of the console's bitmaps to the control
// library, whose image functions search the program's resources before
// their own.

// Adds the pictures to the console's bitmaps and installs the console's
// bitmaps as the program's resources of the control library. Called once
// at start-up; later calls change nothing.
void InstallObjectImages();
// The resource ids of the class pictures, deleted ones included: no other
// picture (a toolbar's buttons) may take one of them.
std::vector<unsigned> ClassPictureIds();
