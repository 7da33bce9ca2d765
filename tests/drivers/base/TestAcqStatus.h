#pragma once
// The application's acquisition status code as a plain value the test sets
// and reads, registered for the object's lifetime.

#include "drivers/base/CAcqStatusServices.h"

class CTestAcqStatus : public CAcqStatusServices {
public:
    CTestAcqStatus() { SetAcqStatusServices(this); }
    ~CTestAcqStatus() override { SetAcqStatusServices(nullptr); }
    int GetAcqStatusCode() const override { return code; }
    void SetAcqStatusCode(int nCode) override { code = nCode; }

    int code = 0;
};
