#pragma once
// The automatic report of a report document: when it is produced, where it
// goes, in which format and under which name.
//
// Archive (version 6): version; the schedule (its own layout); the PDF page
// properties; create HTML index page, index page name; destination; e-mail
// address, URL, login, password; output format (from version 2); use fixed
// file name, fixed file name (3); folder (5); subject (6). Versions 1 to 3
// hold an older schedule (repeat kind, weekday, time of day, and a timer
// record) where versions 4 and later hold the schedule, the page properties
// and the index page fields.

#include "reports/model/CPDFReptProp.h"

#include "datasrc/CInterrogateSch.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CArchive;

class CReptSchedule : public CObject {
    DECLARE_SERIAL(CReptSchedule)
public:
    static constexpr int Version = 6;

    enum Destination : int {
        kDestDisplay = 0,
        kDestPrinter = 1,
        kDestEmail = 2,
        kDestFTP = 3,
        kDestFolder = 4,
        kDestZarvo = 5,   // the cloud alert service
    };
    enum OutputFormat : int {
        kFormatCSV = 0,
        kFormatQDB = 1,
        kFormatPDF = 2,
        kFormatXLS = 3,
        kFormatNDBCXML = 4,
        kFormatGLOSXML = 5,
        kFormatWMF = 6,
        kFormatLumetraSudCSV = 7,
        kFormatZarvoCAPXML = 8,
    };
    // Repeat kinds of the schedules of old files.
    enum OldRepeatKind : int { kOldRepeatDaily = 1, kOldRepeatWeekly = 2 };

    // Display only; the schedule enabled, at fixed times of day, on no day
    // and at no time; the index page fields from the application settings.
    CReptSchedule();

    int GetDestination() const { return m_nDestination; }
    void SetDestination(int nDestination);
    const CString& GetEmailAddress() const { return m_strEmailAddress; }
    void SetEmailAddress(const CString& address);
    const CString& GetSubject() const { return m_strSubject; }
    void SetSubject(const CString& subject);
    const CString& GetURL() const { return m_strURL; }
    void SetURL(const CString& url);
    const CString& GetLogin() const { return m_strLogin; }
    void SetLogin(const CString& login);
    const CString& GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& password);
    CInterrogateSch& GetSchedule() { return m_Schedule; }
    const CInterrogateSch& GetSchedule() const { return m_Schedule; }
    int GetOutputFormat() const { return m_nOutputFormat; }
    void SetOutputFormat(int nFormat);
    BOOL GetUseFixedFileName() const { return m_bUseFixedFileName; }
    void SetUseFixedFileName(BOOL bUse);
    const CString& GetFixedFileName() const { return m_strFixedFileName; }
    void SetFixedFileName(const CString& name);
    CPDFReptProp& GetPDFProp() { return m_PDFProp; }
    const CPDFReptProp& GetPDFProp() const { return m_PDFProp; }
    BOOL GetCreateIndexPage() const { return m_bCreateIndexPage; }
    void SetCreateIndexPage(BOOL bCreate);
    const CString& GetIndexPageName() const { return m_strIndexPageName; }
    void SetIndexPageName(const CString& name);
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);

    void Serialize(CArchive& ar) override;

private:
    void CopyFrom(const CReptSchedule& other);
    void Load(CArchive& ar);
    // Reads the schedule of versions 1 to 3 into the schedule.
    void LoadOldSchedule(CArchive& ar);

    int m_nDestination = kDestDisplay;
    CString m_strEmailAddress;
    CString m_strSubject;
    CString m_strURL;
    CString m_strLogin;
    CString m_strPassword;
    CInterrogateSch m_Schedule;
    int m_nOutputFormat = kFormatCSV;
    BOOL m_bUseFixedFileName = FALSE;
    CString m_strFixedFileName;
    CPDFReptProp m_PDFProp;
    BOOL m_bCreateIndexPage = FALSE;
    CString m_strIndexPageName;
    CString m_strFolder;
};
