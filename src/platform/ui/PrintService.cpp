/*
 * Prints or previews a view on one shared printer that is built on first use. PrintView lets the
 * view prepare the job through a CPrintInfo, which must come back holding a printer, and then has
 * RunPages draw the pages, directly or on the preview dialog's paint requests. ChoosePrinter puts
 * the shared printer into that structure. With an answerer installed the dialogs are skipped, and
 * a preview runs the page loop directly too.
 */
#include "PrintService.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "CDC.h"
#include "CPrintInfo.h"
#include "CView.h"
#include "DispatchGuard.h"

namespace {
PrintService::Answerer g_printAnswerer;
QPageLayout::Orientation g_orientation = QPageLayout::Portrait;

std::unique_ptr<QPrinter>& ThePrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
}  // namespace

QPrinter& PrintService::Printer()
{
    std::unique_ptr<QPrinter>& p = ThePrinter();
    if (!p) {
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setPageOrientation(g_orientation);
    }
    return *p;
}

// A printer that already exists keeps its orientation until ApplyDefaultOrientation is called.
void PrintService::SetDefaultOrientation(QPageLayout::Orientation orientation) { g_orientation = orientation; }
QPageLayout::Orientation PrintService::DefaultOrientation() { return g_orientation; }
void PrintService::ApplyDefaultOrientation() { Printer().setPageOrientation(g_orientation); }

bool PrintService::PageSetup(QWidget* parent)
{
    if (g_printAnswerer) return g_printAnswerer(Printer(), false);
    QPageSetupDialog dialog(&Printer(), parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintService::SetAnswerer(Answerer answerer) { g_printAnswerer = std::move(answerer); }

bool PrintService::ChoosePrinter(QWidget* parent, CPrintInfo& info)
{
    QPrinter& printer = Printer();
    info.m_pPrinter = &printer;
    if (g_printAnswerer) return g_printAnswerer(printer, info.m_bPreview != FALSE);
    if (info.m_bPreview) return true;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintService::RunPages(CView& view, QPrinter& printer, CPrintInfo& info)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    CDC dc(painter, &printer, true);
    info.m_bContinuePrinting = TRUE;
    info.m_rectDraw = QRect(0, 0, printer.width(), printer.height());
    view.OnBeginPrinting(&dc, &info);
    // The view's end always runs: it frees what its beginning made.
    struct End {
        CView& view;
        CDC& dc;
        CPrintInfo& info;
        // The guard is declared after the painter and the dc, so it is destroyed before them and
        // OnEndPrinting still gets a live dc, also when newPage fails below.
        ~End() { DispatchGuard::Run([&] { view.OnEndPrinting(&dc, &info); }); }
    } end{view, dc, info};
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && info.m_bContinuePrinting; ++page) {
        // Starting the painter opened the first page, so newPage is called only between pages: a
        // range of 2 to 4 calls it before 3 and 4.
        if (page > info.GetMinPage() && !printer.newPage()) return false;
        info.m_nCurPage = page;
        info.m_rectDraw = QRect(0, 0, printer.width(), printer.height());
        view.OnPrint(&dc, &info);
    }
    return true;
}

bool PrintService::PrintView(CView& view, bool preview)
{
    CPrintInfo info;
    info.m_bPreview = preview ? TRUE : FALSE;
    if (!view.OnPreparePrinting(&info) || !info.m_pPrinter) return false;
    if (!preview || g_printAnswerer) {
        bool ok = false;
        DispatchGuard::Run([&] { ok = RunPages(view, *info.m_pPrinter, info); });
        return ok;
    }
    QPrintPreviewDialog dialog(info.m_pPrinter, view.GetWidget());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&view, &info](QPrinter* printer) {
        // The dialog may ask for painting several times; a copy for each pass keeps the page
        // number and stop flag of one pass out of the next.
        CPrintInfo pass = info;
        DispatchGuard::Run([&] { RunPages(view, *printer, pass); });
    });
    dialog.exec();
    return true;
}
