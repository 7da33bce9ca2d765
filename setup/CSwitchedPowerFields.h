#pragma once
// The switched-power controls of the sensor pages that power a sensor from
// the logger: the power type drop-down 2222, whose index is the entry's
// DevPwr Channel (0 none, 1 to 5), and the duration edit 2223 in seconds.
//
// The entry may hold one of the continuous supplies (15 to 17), which the
// drop-down cannot show: the page says so on opening, and unless the user
// picks another type the entry keeps its supply and duration.

#include "platform/afx/AfxTypes.h"

class CDataExchange;
class CKiv_DevLibNode;
class CWnd;

class CSwitchedPowerFields {
public:
    static constexpr int IDC_POWER_TYPE = 2222;
    static constexpr int IDC_POWER_DURATION = 2223;
    static constexpr int IDC_POWER_GROUP = 2313;
    static constexpr int IDC_POWER_DURATION_LABEL = 2505;
    static constexpr int IDC_POWER_TYPE_LABEL = 2506;
    static constexpr int MaxChannel = 5;
    static constexpr int MaxDuration = 255;
    static constexpr int FirstContinuousChannel = 15;
    static constexpr int LastContinuousChannel = 17;

    // The refusals of Store; a null zeroDuration lets a powered channel
    // have a duration of 0.
    struct StoreTexts {
        const char* badChannel;
        const char* badDuration;
        const char* zeroDuration;
    };
    static constexpr StoreTexts kPlainTexts = {"Bad SW Pwr channel.", "Bad SW Pwr duration.", nullptr};

    explicit CSwitchedPowerFields(int nInitialDuration) : m_nDuration(nInitialDuration) {}

    // Shows or hides the group box, the two fields and their labels.
    static void Show(CWnd& page, bool bShow);

    // Moves the two fields to and from their controls; with bRangeCheck the
    // duration is refused outside 0 to 255 when read.
    void Exchange(CDataExchange* pDX, bool bRangeCheck);

    // Takes the entry's values into the fields and enables the controls
    // when the entry lets the power be edited. FALSE after "Bad SW Pwr
    // channel." or "Bad SW Pwr duration." (the fields keep their values).
    BOOL Load(const CKiv_DevLibNode& entry, CWnd& page);

    // Writes the fields into the entry's DevPwr. FALSE after the message of
    // the first value that does not fit; a channel that fits is written
    // before the duration is checked.
    BOOL Store(CKiv_DevLibNode& entry, const StoreTexts& texts);

    int m_nChannel = 0;
    int m_nDuration;

private:
    // The entry's continuous supply and its duration, kept while the user
    // leaves the type as it was shown.
    int m_nKeptChannel = -1;
    int m_nKeptDuration = 0;
    int m_nChannelAtLoad = 0;
};
