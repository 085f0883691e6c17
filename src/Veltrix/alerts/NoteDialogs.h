#pragma once
// Gives the object views their note editor (Insert Note, Take Ownership)
// and their notes list (View Notes).
void InstallNoteDialogs();
