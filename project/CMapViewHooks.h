#pragma once

// The project's map view lives above the project: the map subsystem
// registers these at start-up. Without them the project has no map view.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CFrameWnd;
class CQuorixDoc;
class CWnd;

// What the link dialog of a map object edits: a data component of the map
// view or of a custom display page, or a hotspot of a Floxweb map.
struct CMapObjLinkRequest {
    enum EKind { kDataSource = 0, kFloxwebArea = 1, kFloxwebSite = 2 };
    // A Floxweb link another hotspot of the same page holds.
    struct CWebLink {
        int nKind = 0;
        int nTarget = 0;
    };

    int nKind = kDataSource;
    // The Floxweb target (area id or site index) of a hotspot.
    int nLinkNo = 0;
    // In: the data-source index the object is linked to (-1 for none).
    // Out: the chosen one.
    int nDataSrc = -1;
    // The report link.
    CString strText;
    // The custom view a click opens (-1 for none).
    int nCustView = -1;
    // The left-click action: 0 device setup, 1 interrogate, 2 open the
    // report, 3 open the custom view.
    int nAction = 2;
    // The hotspots of the page, which a Floxweb link may not take again.
    std::vector<CWebLink> pageWebLinks;
};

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
    // The link dialog of the request's kind; TRUE with the choices in the
    // request when accepted.
    virtual BOOL EditMapObjProp(CQuorixDoc& doc, CMapObjLinkRequest& request, CWnd* pParent) = 0;
};

void SetMapViewHooks(CMapViewHooks* pHooks);
CMapViewHooks* GetMapViewHooks();
