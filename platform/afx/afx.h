#pragma once
// Everything of the core class-library layer in one include, for ported
// code that expects it all to be in reach.

#include "platform/afx/AfxTypes.h"

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StringTable.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CFileFind.h"
#include "platform/afx/CFileStatus.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CStdioFile.h"

#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CMapPtrTo.h"
#include "platform/afx/CMapStringTo.h"
#include "platform/afx/CMapWordTo.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CPtrList.h"
