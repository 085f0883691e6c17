// The meta database: one server call whose reply is kept in the ".xdr" cache.
#include "QELClientApp.h"

bool QELClientApp::initCachedMetaDatabase() { return loadMetaDatabase(nullptr); }
bool QELClientApp::loadMetaDatabase(tagMETHOD_PARAMS*) { return false; }
QELString QELClientApp::metaCachePath(bool) { return {}; }
