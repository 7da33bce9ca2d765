#include "programming/firmware/RunCodeUpdate.h"

#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "core/CDebugObj.h"
#include "core/CPelkHexFile.h"
#include "core/SleepWithMessages.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/win/WinUser.h"
#include "programming/firmware/CodeUpdateHost.h"
#include "settings/CBaseProfile.h"
#include "settings/CodeUpdateOverrideCodes.h"
#include "settings/FirmwareHistory.h"

namespace {

constexpr int kRunStageStep = 10;
constexpr int kRunStageDone = 95;
// The logger needs a second before each boot-loader step.
constexpr DWORD kRunBootStepPauseMs = 1000;

// Boot loaders of these version words stand for these installed versions.
struct RunBootVersionSubstitute {
    WORD nFirstWord;
    WORD nLastWord;
    DWORD version;
};
constexpr RunBootVersionSubstitute kRunBootSubstitutes[] = {
    {200, 299, 60000},
    {300, 399, 70000},
};

// Versions older programs wrote as the version word alone.
constexpr DWORD kRunOldWordBelow = 595;
constexpr DWORD kRunOldWordFirst = 600;
constexpr DWORD kRunOldWordLast = 611;

void RunBox(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// One run of the sequence; every stop goes to Close.
class CCodeUpdateRun {
public:
    CCodeUpdateRun(CCodeUpdateHost& host, CPelkHexFile& container) : m_host(host), m_container(container) {}

    BOOL Run()
    {
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Configuring the Pelk...  Please wait.");
        m_host.SetStageRange(0, 100, kRunStageStep);
        m_host.StepStage();
        m_host.StepStage();
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Looking for code-updateable Pelk...  Please wait.");
        m_bootPort.Copy(m_host.GetConnPortInfo());
        m_bootPort.SetDefaultsConfig(m_host.GetConnPortInfo().GetPortIndex());
        if (!m_host.ConnectCodeUpdateDevice(TRUE)) {
            RunBox("No code updateable device detected.");
        } else {
            Converse();
            Close();
        }
        if (m_host.IsCancelled())
            RunBox("User canceled!");
        m_container.Close();
        return m_bResult;
    }

private:
    bool Cancelled() { return m_host.IsCancelled() != FALSE; }

    void Converse()
    {
        m_host.StepStage();
        m_host.ResetCancel();
        m_host.SetBusy(TRUE);
        CPelkParmSrc* pSrc = m_host.GetParmSrc();
        m_pComm = pSrc != nullptr ? pSrc->GetOrraComm() : nullptr;
        m_nAddress = pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
        m_profile = CDWordRecord();
        if (m_pComm == nullptr)
            return;
        if (!ValidateBootLoader() || Cancelled())
            return;
        if (!ReadInstalledVersion() || Cancelled())
            return;
        const CDWordArray* pImage = FindImage();
        if (pImage == nullptr)
            return;
        if (!RecordProfile(*pImage) || !EnterBootLoader())
            return;
        UpdateInBootLoader(*pImage);
    }

    BOOL ValidateBootLoader()
    {
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Validating Pelk bootloader...  Please wait.");
        BOOL bValid = m_pComm->CheckBootLoader(m_nAddress);
        if (!bValid && !Cancelled()) {
            // A logger left in its boot loader answers at the boot loader's
            // port settings.
            m_pComm->SetPortInfo(m_bootPort);
            bValid = m_pComm->CheckBootLoader(m_nAddress);
            if (!bValid)
                m_pComm->SetPortInfo(m_host.GetConnPortInfo());
        }
        if (!bValid)
            RunBox("Fail validating the Pelk bootloader.");
        return bValid;
    }

    BOOL ReadInstalledVersion()
    {
        m_host.StepStage();
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Reading Pelk ID...  Please wait.");
        if (!m_pComm->RdDeviceID(m_nDeviceId, m_nVersionWord, m_nBuild, m_nHardware, m_nAddress)) {
            RunBox("Fail reading the Pelk ID.");
            return FALSE;
        }
        m_version = static_cast<DWORD>(m_nVersionWord) * 100 + m_nBuild;
        if (m_nDeviceId == kBootLoaderDeviceId)
            ResumeFromProfile();
        if (m_nDeviceId == kBootLoaderDeviceId)
            return SubstituteVersion();
        return TRUE;
    }

    // A logger left in its boot loader by an update of this address resumes
    // with the profile's version, and so gets the same image again.
    void ResumeFromProfile()
    {
        CDWordRecord saved;
        if (!ReadCurrentFirmwareUpdate(saved))
            return;
        if (saved.m_dwField[FWP_DONE] != 0 || saved.m_dwField[FWP_LOGGER_ADDRESS] != static_cast<DWORD>(m_nAddress))
            return;
        m_nDeviceId = static_cast<WORD>(saved.m_dwField[FWP_DEVICE_ID]);
        m_version = ProfileInstalledVersion(saved.m_dwField[FWP_INSTALLED_VERSION]);
        m_nHardware = static_cast<WORD>(saved.m_dwField[FWP_HARDWARE_REV]);
    }

    BOOL SubstituteVersion()
    {
        m_version = BootLoaderVersionSubstitute(m_nVersionWord);
        if (m_version != 0)
            return TRUE;
        CString code;
        if (!m_host.AskOverrideCode(code))
            return FALSE;
        if (!FindCodeUpdateOverrideVersion(code, m_version)) {
            RunBox("Invalid overriding code.");
            return FALSE;
        }
        return TRUE;
    }

    const CDWordArray* FindImage()
    {
        m_host.StepStage();
        const CDWordArray* pImage = m_container.FindImageForVersion(m_version);
        if (pImage == nullptr) {
            CString text;
            text.Format("Your Pelk firmware version 'V%d.%02d.%02d' is up to date.", static_cast<int>(m_version / 10000),
                        static_cast<int>(m_version % 10000 / 100), static_cast<int>(m_version % 100));
            RunBox(text);
        }
        return pImage;
    }

    BOOL RecordProfile(const CDWordArray& image)
    {
        DWORD* field = m_profile.m_dwField;
        field[FWP_DONE] = 0;
        field[FWP_START_TIME] = static_cast<DWORD>(CTime::GetCurrentTime().GetTime());
        field[FWP_IMAGE_INDEX] = image[CPelkHexFile::IMG_INDEX];
        field[FWP_INSTALLED_VERSION] = m_version;
        field[FWP_NEW_VERSION] = image[CPelkHexFile::IMG_NEW_VERSION];
        field[FWP_DEVICE_ID] = m_nDeviceId;
        field[FWP_HARDWARE_REV] = m_nHardware;
        field[FWP_LOGGER_ADDRESS] = static_cast<DWORD>(m_nAddress);
        field[FWP_CPU_SIGNATURE] = image[CPelkHexFile::IMG_CPU_SIGNATURE];
        // Nothing changes in the logger before its update is on record.
        if (!WriteCurrentFirmwareUpdate(m_profile)) {
            RunBox("Unable to save firmware update profile.");
            return FALSE;
        }
        return TRUE;
    }

    BOOL EnterBootLoader()
    {
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Starting bootloader...  Please wait.");
        SleepWithMessages(kRunBootStepPauseMs);
        if (!m_pComm->StartBootLoader(m_nAddress)) {
            RunBox("Fail to start bootloader.");
            return FALSE;
        }
        if (Cancelled())
            return FALSE;
        m_host.StepStage();
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Reading bootloader ID...  Please wait.");
        m_pComm->SetPortInfo(m_bootPort);
        m_bBootPort = true;
        SleepWithMessages(kRunBootStepPauseMs);
        if (!m_pComm->RdDeviceID(m_nDeviceId, m_nVersionWord, m_nBuild, m_nHardware, m_nAddress)) {
            RunBox("Fail to read bootloader ID.");
            return FALSE;
        }
        if (Cancelled())
            return FALSE;
        m_host.StepStage();
        if (m_nDeviceId != kBootLoaderDeviceId) {
            CString text;
            text.Format("Unrecognized boot load device ID: %d[0x%04X]", m_nDeviceId, m_nDeviceId);
            RunBox(text);
            return FALSE;
        }
        if (Cancelled())
            return FALSE;
        m_host.StepStage();
        GetDebugObj().DiagPrintf("%d:Found boot loader: DevId=%d[0x%04X], Firmware v%1d.%02d, Hardware Rev %d\r\n",
                                 m_nAddress, m_nDeviceId, m_nDeviceId, m_nVersionWord / 100, m_nVersionWord % 100,
                                 m_nHardware);
        m_host.SetStatusLine(CImageProgramView::STATUS1, "Done configuring the Pelk!");
        m_host.SetProgressPos(CImageProgramView::BAR1, kRunStageDone);
        return TRUE;
    }

    void UpdateInBootLoader(const CDWordArray& image)
    {
        DWORD signature = 0;
        m_host.SetCpuSignature(0);
        if (!m_pComm->RdCpuSignature(signature, m_nAddress)) {
            RunBox("Fail to read CPU Signature.");
            ReturnToApplication();
            return;
        }
        m_host.SetCpuSignature(signature);
        if (Cancelled())
            return;
        GetDebugObj().DiagPrintf("CPUSignature=0x%08x", signature);
        const DWORD imageSignature = image[CPelkHexFile::IMG_CPU_SIGNATURE];
        if (imageSignature != 0 && imageSignature != signature) {
            CString text;
            text.Format("Mismatched code image signature: ImageID=%d; ImageSig=%d; PelkSig=%d.",
                        static_cast<int>(image[CPelkHexFile::IMG_INDEX]), static_cast<int>(imageSignature),
                        static_cast<int>(signature));
            RunBox(text);
            ReturnToApplication();
            return;
        }
        if (!WriteCurrentFirmwareUpdate(m_profile)) {
            RunBox("Unable to save current firmware update profile.");
            ReturnToApplication();
            return;
        }
        Program(static_cast<int>(image[CPelkHexFile::IMG_INDEX]), signature);
    }

    void Program(int nImage, DWORD signature)
    {
        CImageTarget target;
        target.pComm = m_pComm;
        target.nAddress = m_nAddress;
        target.dwCpuSignature = signature;
        if (!ProgramImage(m_host, target, m_container, nImage)) {
            // The logger stays in its boot loader; the open profile lets
            // the next run resume with the same image.
            if (!Cancelled())
                m_host.SetStatusLine(CImageProgramView::STATUS2,
                                     "FAIL updating Pelk firmware.  Please check your connection and try again.");
            return;
        }
        m_bResult = TRUE;
        m_host.SetStatusLine(CImageProgramView::STATUS2, "Successfully updated Pelk firmware.");
        m_profile.m_dwField[FWP_DONE] = 1;
        if (!WriteCurrentFirmwareUpdate(m_profile)) {
            RunBox("Unable to save current firmware update profile.");
            return;
        }
        if (!AppendFirmwareUpdate(m_profile)) {
            RunBox("Unable to save firmware update history.");
            return;
        }
        GetDebugObj().DiagLine("Successfully update firmware.");
        if (!m_pComm->RunAppCode(m_nAddress))
            RunBox("Unable to run application code.");
    }

    void ReturnToApplication()
    {
        if (!m_pComm->RunAppCode(m_nAddress))
            RunBox("Unable to return to application code.  Please cycle the power on the Pelk.");
    }

    void Close()
    {
        if (m_bBootPort && m_pComm != nullptr)
            m_pComm->SetPortInfo(m_host.GetConnPortInfo());
        m_host.ConnectCodeUpdateDevice(FALSE);
        m_host.SetBusy(FALSE);
    }

    CCodeUpdateHost& m_host;
    CPelkHexFile& m_container;
    CCommPortInfo m_bootPort;
    bool m_bBootPort = false;
    CCommOrra* m_pComm = nullptr;
    int m_nAddress = 0;
    CDWordRecord m_profile;
    WORD m_nDeviceId = 0;
    WORD m_nVersionWord = 0;
    WORD m_nBuild = 0;
    WORD m_nHardware = 0;
    DWORD m_version = 0;
    BOOL m_bResult = FALSE;
};

} // namespace

DWORD BootLoaderVersionSubstitute(WORD nVersionWord)
{
    for (const auto& entry : kRunBootSubstitutes)
        if (nVersionWord >= entry.nFirstWord && nVersionWord <= entry.nLastWord)
            return entry.version;
    return 0;
}

DWORD ProfileInstalledVersion(DWORD stored)
{
    if (stored < kRunOldWordBelow || (stored >= kRunOldWordFirst && stored <= kRunOldWordLast))
        return stored * 100;
    return stored;
}

BOOL RunCodeUpdate(CCodeUpdateHost& host, CPelkHexFile& container)
{
    return CCodeUpdateRun(host, container).Run();
}
