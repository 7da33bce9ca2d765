#include "core/ui/CBrowseEdits.h"

#include "core/ui/CFolderBrowser.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/QtBridge.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>

BOOL CBrowseEditBase::Initialize(UINT nID, CWnd* pParentWnd)
{
    if (m_hWnd == nullptr && !SubclassDlgItem(nID, pParentWnd))
        return FALSE;
    auto* edit = qobject_cast<QLineEdit*>(m_hWnd);
    if (edit == nullptr)
        return FALSE;
    if (m_pBrowseAction == nullptr) {
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
        m_pBrowseAction = edit->addAction(icon, QLineEdit::TrailingPosition);
        m_pBrowseAction->setToolTip(QStringLiteral("Browse"));
        QObject::connect(m_pBrowseAction, &QAction::triggered, edit, [this] { OnBrowse(); });
    }
    return TRUE;
}

void CMyBrowserFileEdit::OnBrowse()
{
    CFileDialog dialog(TRUE, m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString(),
                       m_strInitialFile.IsEmpty() ? nullptr : m_strInitialFile.GetString(), m_dwFlags, m_strFilter,
                       this);
    if (!m_strTitle.IsEmpty())
        dialog.m_ofn.lpstrTitle = m_strTitle;
    if (!m_strInitialFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = m_strInitialFolder;
    if (dialog.DoModal() != IDOK)
        return;
    m_strChosenPath = dialog.GetPathName();
    SetWindowText(m_strChosenPath);
}

void CMyBrowserFolderEdit::OnBrowse()
{
    CString current;
    GetWindowText(current);
    CFolderDialog dialog(m_strTitle, current, this);
    if (dialog.DoModal() != IDOK)
        return;
    SetWindowText(dialog.GetFolderPath());
}
