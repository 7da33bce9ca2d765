#pragma once

// The project's map view lives above the project: the map subsystem
// registers these at start-up. Without them the project has no map view.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CFrameWnd;
class CQuorixDoc;
class CWnd;

class CMapViewHooks {
public:
    virtual ~CMapViewHooks() = default;
    // A new map frame on the project with its view, initially updated and
    // shown; null when it could not be made.
    virtual CFrameWnd* CreateMapFrame(CQuorixDoc& doc) = 0;
    // Reads a map file into the frame's view and shows it in run mode;
    // FALSE (the user told) when the file could not be read.
    virtual BOOL LoadMap(CFrameWnd& frame, LPCTSTR path) = 0;
    // Writes the frame's map; FALSE (the user told) when it could not be.
    virtual BOOL SaveMap(CFrameWnd& frame, LPCTSTR path) = 0;
    // The map object link dialog over a data-source index (-1 for none)
    // and a report link; TRUE with the choices when accepted.
    virtual BOOL EditMapObjProp(CQuorixDoc& doc, int& nDataSrc, CString& reportLink, CWnd* pParent) = 0;
};

void SetMapViewHooks(CMapViewHooks* pHooks);
CMapViewHooks* GetMapViewHooks();
