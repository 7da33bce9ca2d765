#include "programming/older/CPelkProgPage5.h"

IMPLEMENT_DYNCREATE(CPelkProgPage5, CPropertyPage)

CPelkProgPage5::CPelkProgPage5() : CPropertyPage(IDD, 0)
{
}
