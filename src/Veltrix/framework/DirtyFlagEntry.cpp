#include "DirtyFlagEntry.h"

BOOL DirtyFlagEntry::Set() {
    BOOL was = flag;
    flag = TRUE;
    if (!was && notify) notify(set, this, TRUE);
    return was;
}

BOOL DirtyFlagEntry::Clear() {
    BOOL was = flag;
    flag = FALSE;
    if (was && notify) notify(set, this, FALSE);
    return was;
}
