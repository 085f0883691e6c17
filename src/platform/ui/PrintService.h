#pragma once
// Printing and print preview of views. The application has one printer
// whose settings (paper, orientation) last from job to job; the page set-up
// dialog changes them and the default orientation can be applied before a
// job. A print job asks the operator where to print (the print dialog),
// then runs the view's page loop: OnBeginPrinting, OnPrint for every page
// of the view's range, OnEndPrinting. Preview runs the same loop on the
// preview's printer.
//
// Tests set an answerer instead of the dialogs: it sees the printer (and
// whether the job is a preview), may send the output to a PDF file, and
// answers whether to go on.
#include <QPageLayout>
#include <functional>

#include "UiDefs.h"

class CView;
class QPrinter;
class QWidget;
struct CPrintInfo;

class PrintService {
public:
    using Answerer = std::function<bool(QPrinter& printer, bool preview)>;

    static QPrinter& Printer();
    static void SetDefaultOrientation(QPageLayout::Orientation orientation);
    static QPageLayout::Orientation DefaultOrientation();
    // Gives the printer the default orientation.
    static void ApplyDefaultOrientation();
    // The page set-up dialog on the printer; true after OK.
    static bool PageSetup(QWidget* parent);

    // Where to print: the print dialog (none for a preview), or the answerer.
    // Sets info.m_pPrinter; false when the operator cancelled.
    static bool ChoosePrinter(QWidget* parent, CPrintInfo& info);
    // Prints (or previews) the view: its OnPreparePrinting, then the pages.
    // false when nothing was printed.
    static bool PrintView(CView& view, bool preview);
    // The page loop on a printer; false when the printer cannot be painted on.
    static bool RunPages(CView& view, QPrinter& printer, CPrintInfo& info);

    // The answerer stays the caller's; empty goes back to the dialogs.
    static void SetAnswerer(Answerer answerer);
};
