#pragma once
// The document templates of the four terminal kinds, in the order the
// application registers them: YSI sonde (148), generic (149), SonTek (151)
// and Airmar (150). Each pairs the kind's document, frame and view.

class CMultiDocTemplate;

struct CTerminalTemplates {
    CMultiDocTemplate* pSonde = nullptr;
    CMultiDocTemplate* pGeneric = nullptr;
    CMultiDocTemplate* pSontek = nullptr;
    CMultiDocTemplate* pAirmar = nullptr;
};

// Templates made with new; the caller adds them to the application, which
// owns them from then on.
CTerminalTemplates MakeTerminalTemplates();
