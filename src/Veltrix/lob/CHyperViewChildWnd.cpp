#include "CHyperViewChildWnd.h"

IMPLEMENT_DYNCREATE(CHyperViewChildWnd, CQELMDIChildWnd)
