#include "core/CErrHandler.h"

#include "core/CoreStrings.h"

CString CErrHandler::GetErrorText() const
{
    switch (m_nErrorCode) {
    case NoError:
        return "No error.";
    case CommTimeout:
        return LoadCoreString(IDS_COMM_TIMEOUT);
    case UserCancelled:
        return LoadCoreString(IDS_USER_CANCELLED);
    case PhoneNumberError:
        return "ERROR receiving Phone number";
    case FileHeaderError:
        return "ERROR reading file header";
    default:
        return "Unknown error.";
    }
}
