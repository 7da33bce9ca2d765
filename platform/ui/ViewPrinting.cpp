#include "platform/ui/ViewPrinting.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CView.h"
#include "platform/ui/QtBridge.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

BOOL PrintViewOnto(CView& view, QPaintDevice& page)
{
    QPainter painter;
    if (!painter.begin(&page))
        return FALSE;
    CDC dc(&painter);
    dc.SetPrinting(TRUE);
    view.OnDraw(&dc);
    painter.end();
    return TRUE;
}

BOOL PrintViewToPdf(CView& view, LPCTSTR lpszPath, int nDpi, CString& message)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(AfxToQt(lpszPath));
    printer.setResolution(nDpi);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    if (!PrintViewOnto(view, printer) || !QFileInfo(AfxToQt(lpszPath)).isFile()) {
        message.Format("The page could not be written to '%s'.", lpszPath);
        return FALSE;
    }
    return TRUE;
}
