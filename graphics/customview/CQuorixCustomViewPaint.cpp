// The custom display page's painting: background colour, editing grid,
// background picture and the page's objects; and the import of a picture
// file as the page's background.

#include "graphics/customview/CQuorixCustomView.h"

#include "core/FileOperations.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CommonDialogs.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <filesystem>
#include <system_error>

namespace {

CString FileNameOfPath(const CString& path)
{
    const int nSlash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

CString ExtensionOfPath(const CString& path)
{
    const CString name = FileNameOfPath(path);
    const int nDot = name.ReverseFind('.');
    return nDot >= 0 ? name.Mid(nDot + 1) : CString();
}

CString TitleOfPath(const CString& path)
{
    const CString name = FileNameOfPath(path);
    const int nDot = name.ReverseFind('.');
    return nDot >= 0 ? name.Left(nDot) : name;
}

bool SamePathNoCase(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

bool PathExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::exists(static_cast<LPCTSTR>(path), error);
}

// The folder exists when it did or could be made; a file of its name is
// no folder.
bool MakeFolder(const CString& folder)
{
    std::error_code error;
    const std::filesystem::path path(static_cast<LPCTSTR>(folder));
    if (std::filesystem::is_directory(path, error))
        return true;
    if (std::filesystem::exists(path, error))
        return false;
    return std::filesystem::create_directories(path, error) && !error;
}

// The picture as the block of a BMP file after its file header, through
// Qt's BMP encoder (an uncompressed 24-bit bitmap with an info header).
HDIB DIBFromImage(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull() || !rgb.save(&buffer, "BMP") || bytes.size() <= static_cast<int>(kFileHeaderSize))
        return nullptr;
    auto pDib = std::make_unique<CDIBBlock>(bytes.begin() + kFileHeaderSize, bytes.end());
    if (!DIBLayoutIsSound(*pDib))
        return nullptr;
    return pDib;
}

} // namespace

void CQuorixCustomView::OnPrepareDC(CDC* pDC)
{
    CView::OnPrepareDC(pDC);
    pDC->SetBkColor(m_CustomDoc.GetPage().crBackground);
    // Palette realisation has nothing to do on a true-colour display.
}

BOOL CQuorixCustomView::OnEraseBkgnd(CDC* pDC)
{
    OnPrepareDC(pDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, m_CustomDoc.GetPage().crBackground);
    const CDIBFileObj& image = m_CustomDoc.GetBasemapImage();
    const BOOL bImageShown = image.GetDIB() != nullptr && m_CustomDoc.GetPage().nShowImage != 0;
    if (m_bGridOn && m_bEditMode && !bImageShown)
        DrawGrid(pDC);
    return TRUE;
}

void CQuorixCustomView::DrawGrid(CDC* pDC)
{
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int nOldRop = pDC->SetROP2(R2_XORPEN);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect;
    GetClientRect(&rect);
    if (m_nGridHeight != 0) {
        const int h = m_nGridHeight;
        rect.top = (rect.top / h) * h;
        for (int i = 1; i <= rect.Height() / h; ++i) {
            pDC->MoveTo(rect.left, h * i);
            pDC->LineTo(rect.right, h * i);
        }
    }
    if (m_nGridWidth != 0) {
        const int w = m_nGridWidth;
        rect.left = (rect.left / w) * w;
        for (int j = 1; j <= rect.Width() / w; ++j) {
            pDC->MoveTo(w * j, rect.top);
            pDC->LineTo(w * j, rect.bottom);
        }
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetROP2(nOldRop);
    pDC->SelectObject(pOldPen);
}

CRect CQuorixCustomView::ImageDestination(CSize image, BOOL bPrinting, int nHorzRes, int nLogPixelsX,
                                          int nLogPixelsY)
{
    return PictureDestination(image, bPrinting, nHorzRes, nLogPixelsX, nLogPixelsY);
}

CRect CQuorixCustomView::WebMapDestination(CSize image, CSize clickable)
{
    const int nRight = clickable.cx + 1;
    int nBottom = 0;
    if (clickable.cy != 0)
        nBottom = clickable.cy + 1;
    else if (image.cx > 0)
        nBottom = static_cast<int>(static_cast<double>(nRight) * image.cy / image.cx);
    return CRect(0, 0, nRight, nBottom);
}

void CQuorixCustomView::OnDraw(CDC* pDC)
{
    // The window has no erase step of its own: painting starts with it.
    OnEraseBkgnd(pDC);
    const CDIBFileObj& image = m_CustomDoc.GetBasemapImage();
    if (m_CustomDoc.GetPage().nShowImage != 0 && image.GetDIB() != nullptr) {
        const CSize size(DIBWidth(*image.GetDIB()), DIBHeight(*image.GetDIB()));
        CRect dest = PictureDestination(size, pDC);
        if (IsFloxwebMap()) {
            dest = WebMapDestination(size, GetAppProfile().m_ClickableMapSize);
            m_DrawingRect = dest;
            m_ClientSize = CSize(dest.right, dest.bottom);
            m_CustomDoc.SetLayersViewSize(m_ClientSize.cx, m_ClientSize.cy);
        } else {
            if (m_CustomDoc.GetPage().nStretchImage != 0)
                GetClientRect(&dest);
            m_DrawingRect = CRect(0, 0, 0, 0);
        }
        image.Paint(pDC, dest);
    }
    CRect clip;
    GetClientRect(&clip);
    m_CustomDoc.DrawLayers(pDC, clip);
    if (m_wDrawState == DRA_TEXT)
        PaintTypedText(pDC);
}

void CQuorixCustomView::PaintTypedText(CDC* pDC)
{
    QPainter* pPainter = pDC->GetPainter();
    if (pPainter == nullptr)
        return;
    const QFont font = m_pTextFont != nullptr ? *m_pTextFont : QFont();
    const QFontMetrics metrics(font);
    pPainter->save();
    pPainter->setFont(font);
    const COLORREF color = m_CurFont.m_crColor;
    pPainter->setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    pPainter->drawText(QPoint(m_ptTextOrigin.x, m_ptTextOrigin.y + metrics.ascent()),
                       QString::fromLocal8Bit(static_cast<LPCTSTR>(m_strText)));
    if (m_bCaretShown)
        pPainter->drawLine(m_ptCaret.x, m_ptCaret.y, m_ptCaret.x, m_ptCaret.y + metrics.height() - 1);
    pPainter->restore();
}

LRESULT CQuorixCustomView::OnQueryNewPalette(WPARAM, LPARAM)
{
    // Colours are exact on this display: there is no palette to realise.
    return 0;
}

void CQuorixCustomView::OnUpdateEditModeOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEditMode);
}

void CQuorixCustomView::OnRemoveBackgroundImage()
{
    m_CustomDoc.RemoveBasemapImage();
    Invalidate();
}

void CQuorixCustomView::OnAddBackgroundImage()
{
    CFileDialog dlg(TRUE, "bmp", nullptr, OFN_HIDEREADONLY,
                    "Bitmap image files (*.bmp;*.dib)|*.bmp;*.dib|JPEG image files (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                    "All Files (*.*)|*.*||",
                    this);
    dlg.m_ofn.lpstrTitle = "Basemap Background Image";
    if (dlg.DoModal() != IDOK)
        return;
    ImportBackgroundImage(dlg.GetPathName());
}

BOOL CQuorixCustomView::ImportBackgroundImage(const CString& strChosenPath)
{
    CString message;
    const CString current = m_CustomDoc.GetBasemapImagePath();
    if (!current.IsEmpty()) {
        message.Format("Do you want to replace existing basemap image '%s' with '%s'?",
                       static_cast<LPCTSTR>(FileNameOfPath(current)), static_cast<LPCTSTR>(strChosenPath));
        if (AfxMessageBox(message, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return FALSE;
        OnRemoveBackgroundImage();
    }
    CQuorixDoc* pDoc = GetProjectDocument();
    if (pDoc == nullptr)
        return FALSE;
    const CString folder = pDoc->GetCustViewFolder();
    if (!MakeFolder(folder)) {
        message.Format("Fail to create folder '%s'.", static_cast<LPCTSTR>(folder));
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    const CString target = folder + "/" + TitleOfPath(strChosenPath) + ".bmp";
    const CString ext = ExtensionOfPath(strChosenPath);
    const bool bSameFile = SamePathNoCase(strChosenPath, target);
    // Another page's picture may lie under that name: replacing it changes
    // that page too, so the user decides.
    if (!bSameFile && PathExists(target)) {
        message.Format("The file '%s' already exists. Do you want to replace it?", static_cast<LPCTSTR>(target));
        if (AfxMessageBox(message, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return FALSE;
    }
    const CString upper = CString(ext).MakeUpper();
    if (upper == "JPG" || upper == "JPEG" || upper == "TIF" || upper == "TIFF" || upper == "GIF") {
        const char* format = upper == "GIF" ? "gif" : (upper == "JPG" || upper == "JPEG") ? "jpeg" : "tiff";
        QImageReader reader(QString::fromLocal8Bit(static_cast<LPCTSTR>(strChosenPath)), format);
        reader.setDecideFormatFromContent(false);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            message.Format("Unable to load the background image file '%s'.", static_cast<LPCTSTR>(strChosenPath));
            if (upper != "JPG" && upper != "JPEG")
                message += "\n\nOnly LZW compression format is supported for GIF and TIFF images";
            AfxMessageBox(message, MB_OK);
            return FALSE;
        }
        HDIB pDib = DIBFromImage(picture);
        if (pDib == nullptr) {
            message.Format("Fail converting the background image file '%s' to windows native bmp format.",
                           static_cast<LPCTSTR>(strChosenPath));
            AfxMessageBox(message, MB_OK);
            return FALSE;
        }
        BOOL bSaved = FALSE;
        try {
            // Written beside and renamed: the picture another page may
            // share stays whole until the new one is.
            CReplacingFile file;
            if (file.Open(target, CFile::modeCreate | CFile::modeWrite)) {
                bSaved = SaveDIB(*pDib, file);
                if (bSaved)
                    file.Close();
            }
        } catch (CException* e) {
            e->Delete();
            bSaved = FALSE;
        }
        if (!bSaved) {
            message.Format("Fail saving the background image file '%s' to '%s'.",
                           static_cast<LPCTSTR>(strChosenPath), static_cast<LPCTSTR>(target));
            AfxMessageBox(message, MB_OK);
            return FALSE;
        }
    } else if (upper == "BMP" || upper == "DIB") {
        if (!bSameFile) {
            if (!CopyFileBlocks(target, strChosenPath, FALSE, FALSE)) {
                message.Format("Fail copying image file '%s' to '%s'", static_cast<LPCTSTR>(strChosenPath),
                               static_cast<LPCTSTR>(target));
                AfxMessageBox(message, MB_OK);
                return FALSE;
            }
        }
    } else {
        message.Format("Unrecognized image format '%s'.", static_cast<LPCTSTR>(ext));
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    m_CustomDoc.SetBasemapImage(target);
    m_CustomDoc.SetShowImage(1);
    m_CustomDoc.SetStretchImage(1);
    SendMessage(kMsgQueryNewPalette, 0, 0);
    Invalidate();
    return TRUE;
}
