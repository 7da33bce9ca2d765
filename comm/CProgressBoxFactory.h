#pragma once
// Makes the modeless progress box that a device operation without a caller's
// window opens for itself. The box is a window of the application shell,
// which registers the maker at start-up; without one, operations run without
// a box.

#include "comm/CProgressDisplay.h"

#include <memory>

class CProgressBoxFactory {
public:
    virtual ~CProgressBoxFactory() = default;

    // A box already shown, or null when it cannot be created. Destroying it
    // closes the box.
    virtual std::unique_ptr<CProgressDisplay> CreateProgressBox() = 0;
};

// The registered maker, or null.
CProgressBoxFactory* GetProgressBoxFactory();
// Registers a maker (null unregisters); the caller keeps ownership.
void SetProgressBoxFactory(CProgressBoxFactory* pFactory);
// A box from the registered maker; null without a maker or when the maker
// could not create one.
std::unique_ptr<CProgressDisplay> CreateProgressBox();
