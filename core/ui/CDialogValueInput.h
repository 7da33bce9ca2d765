#pragma once
// The value input of the running program: each request opens the "Input
// value" dialog with the request's caption, prompt, initial value and
// limits, and the "&Factory Cal" button when the request offers it.

#include "core/ValueInput.h"

class CDialogValueInput : public CValueInput {
public:
    BOOL AskValue(const CValueRequest& request, double& value) override;
    EValueAnswer AskValueOrFactory(const CValueRequest& request, double& value) override;
    BOOL AskCalPoints(int& nPoints) override;
};
