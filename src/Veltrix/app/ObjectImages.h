#pragma once
// The console's pictures of objects: the six state images (the pattern and
// the alert and ownership overlays) and the default object image, and the
// hand-over of the console's bitmaps to the control library, whose image
// functions search the program's resources before their own.

// Adds the pictures to the console's bitmaps and installs the console's
// bitmaps as the program's resources of the control library. Called once
// at start-up; later calls change nothing.
void InstallObjectImages();
