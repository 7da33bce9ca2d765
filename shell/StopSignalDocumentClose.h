#pragma once
// How a modified document closes once the system has asked the program to
// stop (CStopSignalWatcher): nobody is there to answer "Save changes to
// ...?", and a close that waits for an answer would keep the program from
// ending. A document that has a file is saved to it, as the answer Yes
// would; one that has never been saved has no file to go to and closes
// without its changes, as the answer No would. Either way the log names the
// document, and a save that fails is logged and does not stop the close.

#include "platform/afx/AfxTypes.h"

class CDocument;
class CView;

// The unasked-close handler of the documents (AfxSetUnaskedCloseHandler);
// always TRUE: the close goes on.
BOOL CloseDocumentOnStopSignal(CDocument& doc);

// A project's custom view page the same way, through the page's own save
// (CCustViewHooks::saveModifiedViewUnasked): a modified page is saved to
// its page file; the close goes on either way.
void SaveCustomViewOnStopSignal(CView& view);
