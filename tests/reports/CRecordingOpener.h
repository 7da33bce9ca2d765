#pragma once
// The desktop's opener as the report tests see it: installed for the
// test's life, it opens nothing and keeps the local paths it was given.

#include "widgets/DesktopOpener.h"

#include <QUrl>

#include <string>
#include <vector>

namespace reporttest {

class CRecordingOpener : public CDesktopOpener {
public:
    CRecordingOpener() { SetDesktopOpener(this); }
    ~CRecordingOpener() override { SetDesktopOpener(nullptr); }
    CRecordingOpener(const CRecordingOpener&) = delete;
    CRecordingOpener& operator=(const CRecordingOpener&) = delete;

    bool Open(const QUrl& url) override
    {
        opened.push_back(url.toLocalFile().toStdString());
        return true;
    }

    std::vector<std::string> opened;
};

} // namespace reporttest
