#pragma once
// Asking the user for one real number between two limits, the way the
// calibration operations of the device drivers do it. The drivers sit far
// below the window layer: the shell registers the "Input value" dialog
// (core/ui/InputDlgs.h) behind this interface at start-up, and tests
// register their own answers. Without a registration nobody can answer, and
// every request ends as a Cancel after a line in the log file that says so.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct CValueRequest {
    CString caption;
    CString prompt;
    double dInitial = 0.0;
    // The dialog accepts only values within [dMin, dMax].
    double dMin = 0.0;
    double dMax = 1000.0;
    // Offers the "&Factory Cal" button beside OK and Cancel.
    BOOL bShowFactoryCal = FALSE;
};

// How a request ended.
enum class EValueAnswer { Value, FactoryCal, Cancel };

class CValueInput {
public:
    virtual ~CValueInput() = default;

    // TRUE with the value the user confirmed; FALSE when the user cancelled.
    virtual BOOL AskValue(const CValueRequest& request, double& value) = 0;
    // A request that may offer the factory-calibration button; an input
    // without that button answers as AskValue does.
    virtual EValueAnswer AskValueOrFactory(const CValueRequest& request, double& value)
    {
        return AskValue(request, value) ? EValueAnswer::Value : EValueAnswer::Cancel;
    }
    // "Enter Cal Points": TRUE with the number of points the user chose
    // (the dialog offers 1 to 3; no choice gives 0); FALSE on Cancel. An
    // input without that dialog answers Cancel.
    virtual BOOL AskCalPoints(int& /*nPoints*/) { return FALSE; }
};

// Registers the input (nullptr unregisters); the caller keeps ownership.
void SetValueInput(CValueInput* pInput);
CValueInput* GetValueInput();

// Asks through the registered input.
BOOL AskValue(const CValueRequest& request, double& value);
EValueAnswer AskValueOrFactory(const CValueRequest& request, double& value);
BOOL AskCalPoints(int& nPoints);
