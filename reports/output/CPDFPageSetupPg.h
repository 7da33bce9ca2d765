#pragma once
// The PDF page of the report's page setup sheet: paper size (or a custom
// width and height), orientation, scale, the hidden font size and the
// orientation of the graphs' Y-axis numbers. The report fills the fields
// before the sheet opens and reads them after OK; the page itself neither
// reads nor writes the report's page properties.
//
// Units are the form's: inches for the sizes, points for the font size,
// percent for the scale. Width and height can be edited only while
// "Custom..." is chosen.

#include "platform/ui/CPropertySheet.h"

class CPDFReptProp;

class CPDFPageSetupPg : public CPropertyPage {
    DECLARE_DYNAMIC(CPDFPageSetupPg)
public:
    enum { IDD = 23462 };
    enum {
        IDC_PORTRAIT = 2851,
        IDC_LANDSCAPE = 2852,
        IDC_Y_HORIZONTAL = 2853,
        IDC_Y_VERTICAL = 2854,
        IDC_PAPER_SIZE = 2855,
        IDC_WIDTH = 2856,
        IDC_HEIGHT = 2857,
        IDC_FONT_SIZE = 2858,
        IDC_SCALE = 2859,
    };
    // Entries of the "Size" list.
    enum { kPaperLetter = 0, kPaperLegal = 1, kPaperOversize = 2, kPaperCustom = 3 };
    // Radio index of the "Y-Axis Scale Orientation" group.
    enum { kYHorizontal = 0, kYVertical = 1 };

    CPDFPageSetupPg();

    // The page's fields from the report's page properties, and back. The
    // radio "Horizontal" stands for the stored horizontal orientation (1).
    void LoadFrom(const CPDFReptProp& prop);
    void StoreTo(CPDFReptProp& prop) const;

    int m_nOrientation = -1;
    int m_nYScaleOrientation = -1;
    float m_fWidth = 0.0f;
    int m_nPaperSize = -1;
    float m_fHeight = 0.0f;
    int m_nFontSize = 0;
    int m_nScale = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelchangePaperSize();
    DECLARE_MESSAGE_MAP()

private:
    void EnableCustomSize();
};
