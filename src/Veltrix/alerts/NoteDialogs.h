#pragma once
// Gives the object views their note editor (Insert Note, Take Ownership)
// and their notes list (View Notes); registers the note editor and note
// summary controls that the method views host.
void InstallNoteDialogs();
