#include "shell/COpenChoiceDlg.h"

#include "platform/ui/DDX.h"
#include "settings/CFontProp.h"

#include <QFont>
#include <QPushButton>

IMPLEMENT_DYNAMIC(COpenChoiceDlg, CDialog)

BEGIN_MESSAGE_MAP(COpenChoiceDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, OPEN_CHOICE_SAMPLE_PROJECT, OPEN_CHOICE_NO_PROJECT, OnChoice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCaption = "Quorix Open Option";

// The buttons' look: bold 11-point text, dark blue on light blue, rounded.
constexpr const char* kButtonFace = "MS San Serif";
constexpr int kButtonPointSize = 110; // tenths of a point
constexpr int kButtonWeight = 700;
constexpr const char* kButtonStyleSheet =
    "QPushButton { background-color: rgb(149,167,220); color: rgb(0,0,160);"
    " border: 1px solid rgb(90,104,150); border-radius: 12px; padding: 6px; }"
    "QPushButton:pressed { background-color: rgb(120,138,196); }";
// 72 x 56 dialog units at the usual 6 x 8 pixel dialog font.
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 91;

constexpr int kChoiceButtons[] = {OPEN_CHOICE_SAMPLE_PROJECT, OPEN_CHOICE_LAST_PROJECT, OPEN_CHOICE_NEW_PROJECT,
                                  OPEN_CHOICE_NO_PROJECT};

QFont ButtonFont()
{
    CFontProp prop;
    prop.SetFaceName(kButtonFace);
    prop.SetPointSize(kButtonPointSize);
    prop.m_LogFont.lfWeight = kButtonWeight;

    QFont font(QString::fromUtf8(prop.m_LogFont.lfFaceName));
    font.setPointSizeF(prop.m_nPointSize / 10.0);
    font.setBold(prop.m_LogFont.lfWeight >= kButtonWeight);
    return font;
}

// The captions break between words, as the multi-line buttons show them.
QString MultiLine(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

} // namespace

COpenChoiceDlg::COpenChoiceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void COpenChoiceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DO_NOT_SHOW, m_bDoNotShowAgain);
}

BOOL COpenChoiceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    StyleChoiceButtons();
    SetWindowText(kCaption);
    // The focus goes to the hidden check box, so no button shows it.
    if (CWnd* pDummy = GetDlgItem(IDC_FOCUS_DUMMY))
        GotoDlgCtrl(pDummy);
    return FALSE;
}

void COpenChoiceDlg::StyleChoiceButtons()
{
    const QFont font = ButtonFont();
    for (int nID : kChoiceButtons) {
        CWnd* pButton = GetDlgItem(nID);
        auto* button = pButton != nullptr ? qobject_cast<QPushButton*>(pButton->m_hWnd) : nullptr;
        if (button == nullptr)
            continue;
        button->setFont(font);
        button->setStyleSheet(kButtonStyleSheet);
        button->setText(MultiLine(button->text()));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // Only the buttons' own clicks end the dialog; none is a default.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void COpenChoiceDlg::OnChoice(UINT nID)
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(static_cast<int>(nID));
}
