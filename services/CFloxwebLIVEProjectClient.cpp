#include "services/CFloxwebLIVEProjectClient.h"

#include "services/CFloxwebLIVE.h"

namespace {

class CFloxwebLIVEProjectClient : public CFloxwebLIVEClient {
public:
    void SetUserName(const CString& user) override { m_client.SetUserName(user); }
    void SetPassword(const CString& password) override { m_client.SetPassword(password); }
    void SetProjectUUID(const CString& uuid) override { m_client.SetProjectUUID(uuid); }
    BOOL RegisterProject(CQuorixDoc& doc) override { return m_client.RegisterProject(doc); }
    BOOL SetupDevices(CQuorixDoc& doc) override { return m_client.SetupDevices(doc); }
    BOOL FloxwebLIVE_DataUpload(CQuorixDoc& doc, int nPerRequest, CTime start, CTime end, CBaseDataSrc* pDataSrc,
                                int nParm) override
    {
        return m_client.FloxwebLIVE_DataUpload(doc, nPerRequest, start, end, pDataSrc, nParm);
    }

private:
    CFloxwebLIVE m_client;
};

} // namespace

std::unique_ptr<CFloxwebLIVEClient> MakeFloxwebLIVEClient()
{
    return std::make_unique<CFloxwebLIVEProjectClient>();
}
