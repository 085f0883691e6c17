#pragma once
// The "GOTO" buttons of the attribute pages, which move the sheet's owner
// view to a related object: bitmap buttons whose pictures ("GOTOU",
// "GOTOD", "GOTOF", "GOTOX": up, down, focused, disabled) are an arrow
// pointing right; "GOTO" is their tooltip.
class CBitmapButton;
class CWnd;

// Binds the page's button and loads its pictures; FALSE without the button.
bool LoadGotoButton(CBitmapButton& button, int id, CWnd* page);
