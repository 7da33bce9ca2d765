#include "platform/ui/SECBrowseFileEdit.h"

#include "platform/ui/CommonDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>

IMPLEMENT_DYNAMIC(SECBrowseFileEdit, CEdit)

BOOL SECBrowseFileEdit::Initialize(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    auto* edit = qobject_cast<QLineEdit*>(m_hWnd);
    if (edit == nullptr)
        return FALSE;
    QAction* browse = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon),
                                      QLineEdit::TrailingPosition);
    browse->setToolTip(QStringLiteral("Browse"));
    QObject::connect(browse, &QAction::triggered, edit, [this] { Browse(); });
    return TRUE;
}

BOOL SECBrowseFileEdit::Browse()
{
    CString strName;
    GetWindowText(strName);
    if (strName.IsEmpty())
        strName = m_strDefFile;
    CFileDialog dlg(TRUE, m_strDefExt, strName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, m_strFilter, GetParent());
    dlg.m_ofn.lpstrTitle = m_strTitle;
    if (!m_strInitialFolder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = m_strInitialFolder;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    SetWindowText(dlg.GetPathName());
    return TRUE;
}
