#pragma once
// COXBitmapMenuOrganizer: shows, beside each menu item of a frame, the
// picture of the tool bar button of the same command. The pictures are
// taken from the frame's tool bars when asked; menus the frame shows later
// (a document's menu replacing the main one, items added while open) get
// them as their items arrive.

#include "platform/ui/UiTypes.h"

#include <map>
#include <memory>

class CFrameWnd;
class QAction;
class QIcon;
class QObject;

class COXBitmapMenuOrganizer {
public:
    COXBitmapMenuOrganizer();
    ~COXBitmapMenuOrganizer();
    COXBitmapMenuOrganizer(const COXBitmapMenuOrganizer&) = delete;
    COXBitmapMenuOrganizer& operator=(const COXBitmapMenuOrganizer&) = delete;

    BOOL AttachFrameWnd(CFrameWnd* pFrame);
    void DetachFrameWnd();
    // Takes the pictures of the frame's tool bar buttons and puts them
    // beside the menu items of their commands; FALSE without a frame.
    BOOL AutoSetMenuImage();
    // The number of commands with a picture.
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

private:
    class CMenuWatcher;
    void Apply(QAction* action);

    CFrameWnd* m_pFrame = nullptr;
    std::map<UINT, QIcon> m_images;
    std::unique_ptr<CMenuWatcher> m_pWatcher;
};
