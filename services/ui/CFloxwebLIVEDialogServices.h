#pragma once
// The FloxwebLIVE services of the program: the real client and the two
// dialogs of the project's posting commands. RegisterFloxwebLIVEServices
// gives them to the project document at start-up.

#include "project/CFloxwebLIVEServices.h"

class CFloxwebLIVEDialogServices : public CFloxwebLIVEServices {
public:
    std::unique_ptr<CFloxwebLIVEClient> CreateClient() override;
    // CLB700FloxwebLIVESetupDlg, without a parent window.
    BOOL RunAccountDialog(CFloxwebLIVEAccount& account) override;
    // CWebdbPostExport in web-data-service mode, without a parent window.
    BOOL RunPostScopeDialog(CQuorixDoc& doc, CFloxwebLIVEPostScope& scope) override;
};

void RegisterFloxwebLIVEServices();
