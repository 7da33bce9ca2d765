#include "platform/ui/CommonDialogs.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

int AfxAskCommonDialogResponder(CCommonDialog& dialog, LPCTSTR lpszWhat)
{
    if (CModalResponder* responder = AfxGetModalResponder())
        return responder->OnCommonDialog(dialog);
    AfxCheckInteractive(lpszWhat);
    return -1;
}

namespace {

int AskResponder(CCommonDialog& dialog, LPCTSTR lpszWhat)
{
    return AfxAskCommonDialogResponder(dialog, lpszWhat);
}

// A file nobody may write, the read-only attribute of the file; the rights
// of the user running the program do not count, so that it holds for root
// too.
bool IsReadOnlyFile(const CString& path)
{
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool FileExists(const CString& path)
{
    struct stat status {};
    return ::stat(path, &status) == 0;
}

} // namespace

CString AfxQtFileFilter(LPCTSTR lpszFilter)
{
    const QStringList parts = AfxToQt(lpszFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1String("*.*"), QLatin1String("*"));
        QString name = parts[i];
        // Qt reads the patterns from the parentheses of the name.
        const int open = static_cast<int>(name.indexOf(QLatin1Char('(')));
        if (open >= 0)
            name = name.left(open).trimmed();
        filters << QString("%1 (%2)").arg(name, patterns);
    }
    return AfxFromQt(filters.join(QLatin1String(";;")));
}

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(0, pParentWnd) {}

// ---------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt),
      m_strFileName(lpszFileName), m_strFilter(lpszFilter)
{
    m_ofn.Flags = dwFlags;
}

INT_PTR CFileDialog::DoModal()
{
    for (;;) {
        const INT_PTR answer = AskForPaths();
        if (answer != IDOK || AcceptChoice())
            return answer;
    }
}

// The checks run here and not in the Qt dialog, so that the questions go
// through the responder like every other message box. "No" to replacing
// is the default: a slip of the Enter key keeps the file.
BOOL CFileDialog::AcceptChoice()
{
    const CString path = GetPathName();
    const CString name = GetFileName();
    CString text;
    if ((m_ofn.Flags & OFN_NOREADONLYRETURN) && IsReadOnlyFile(path)) {
        text.Format("%s\nThis file is set to read-only.\nTry again with a different file name.", path.GetString());
        AfxShowMessageBox(m_pParentWnd, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_bOpenFileDialog || !(m_ofn.Flags & OFN_OVERWRITEPROMPT) || !FileExists(path))
        return TRUE;
    text.Format("%s already exists.\nDo you want to replace it?", name.GetString());
    return AfxShowMessageBox(m_pParentWnd, text, "Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
           IDYES;
}

INT_PTR CFileDialog::AskForPaths()
{
    m_chosen.clear();
    const int answer = AskResponder(*this, m_bOpenFileDialog ? "Open file dialog" : "Save file dialog");
    if (answer >= 0)
        return answer == IDOK && !m_chosen.empty() ? IDOK : IDCANCEL;

    QWidget* owner = afxui::OwnerWidget(m_pParentWnd);
    const QString title = AfxToQt(m_ofn.lpstrTitle);
    QString start = AfxToQt(m_strFileName);
    if (m_ofn.lpstrInitialDir != nullptr)
        start = QFileInfo(AfxToQt(m_ofn.lpstrInitialDir), start).filePath();
    const QString filter = AfxToQt(AfxQtFileFilter(m_strFilter));
    QStringList paths;
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        paths = QFileDialog::getOpenFileNames(owner, title, start, filter);
    } else if (m_bOpenFileDialog) {
        const QString path = QFileDialog::getOpenFileName(owner, title, start, filter);
        if (!path.isEmpty())
            paths << path;
    } else {
        // AcceptChoice asks before an existing file is replaced.
        const QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
        QString path = QFileDialog::getSaveFileName(owner, title, start, filter, nullptr, options);
        if (!path.isEmpty() && !m_strDefExt.IsEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + AfxToQt(m_strDefExt);
        if (!path.isEmpty())
            paths << path;
    }
    for (const QString& path : paths)
        m_chosen.push_back(AfxFromQt(path));
    return m_chosen.empty() ? IDCANCEL : IDOK;
}

void CFileDialog::SetChosenPaths(const std::vector<CString>& paths)
{
    m_chosen = paths;
}

CString CFileDialog::GetPathName() const
{
    return m_chosen.empty() ? CString() : m_chosen.front();
}

CString CFileDialog::GetFileName() const
{
    return AfxFromQt(QFileInfo(AfxToQt(GetPathName())).fileName());
}

CString CFileDialog::GetFileExt() const
{
    return AfxFromQt(QFileInfo(AfxToQt(GetPathName())).suffix());
}

CString CFileDialog::GetFileTitle() const
{
    return AfxFromQt(QFileInfo(AfxToQt(GetPathName())).completeBaseName());
}

CString CFileDialog::GetFolderPath() const
{
    return AfxFromQt(QFileInfo(AfxToQt(GetPathName())).path());
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_chosen.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const size_t index = static_cast<size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
    if (pos == nullptr || index >= m_chosen.size()) {
        pos = nullptr;
        return CString();
    }
    pos = index + 1 < m_chosen.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index) + 2) : nullptr;
    return m_chosen[index];
}

// ---------------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags;
}

INT_PTR CColorDialog::DoModal()
{
    const int answer = AskResponder(*this, "Colour dialog");
    if (answer >= 0)
        return answer;
    const QColor initial(GetRValue(m_cc.rgbResult), GetGValue(m_cc.rgbResult), GetBValue(m_cc.rgbResult));
    const QColor chosen = QColorDialog::getColor(initial, afxui::OwnerWidget(m_pParentWnd));
    if (!chosen.isValid())
        return IDCANCEL;
    m_cc.rgbResult = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()),
                         static_cast<BYTE>(chosen.blue()));
    return IDOK;
}

// ---------------------------------------------------------------------------

CFontDialog::CFontDialog(LPCTSTR lpszFaceName, int nPointSizeTenths, LONG lWeight, BOOL bItalic, DWORD dwFlags,
                         CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_strFaceName(lpszFaceName), m_nSize(nPointSizeTenths), m_lWeight(lWeight),
      m_bItalic(bItalic), m_dwFlags(dwFlags)
{
}

INT_PTR CFontDialog::DoModal()
{
    const int answer = AskResponder(*this, "Font dialog");
    if (answer >= 0)
        return answer;
    QFont initial(AfxToQt(m_strFaceName));
    initial.setPointSizeF(m_nSize / 10.0);
    initial.setBold(m_lWeight >= 600);
    initial.setItalic(m_bItalic != FALSE);
    initial.setUnderline(m_bUnderline != FALSE);
    initial.setStrikeOut(m_bStrikeOut != FALSE);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, afxui::OwnerWidget(m_pParentWnd));
    if (!ok)
        return IDCANCEL;
    SetChosenFont(AfxFromQt(chosen.family()), static_cast<int>(chosen.pointSizeF() * 10.0 + 0.5),
                  chosen.bold() ? 700 : 400, chosen.italic(), chosen.underline(), chosen.strikeOut(), m_color);
    return IDOK;
}

void CFontDialog::SetChosenFont(LPCTSTR lpszFaceName, int nPointSizeTenths, LONG lWeight, BOOL bItalic,
                                BOOL bUnderline, BOOL bStrikeOut, COLORREF color)
{
    m_strFaceName = lpszFaceName;
    m_nSize = nPointSizeTenths;
    m_lWeight = lWeight;
    m_bItalic = bItalic;
    m_bUnderline = bUnderline;
    m_bStrikeOut = bStrikeOut;
    m_color = color;
}
