#pragma once
// Sets TZ for this process (and the simulators it starts) for one scope, so
// that time conversions run against the system's time-zone database.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class CScopedTimeZone {
public:
    explicit CScopedTimeZone(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~CScopedTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    CScopedTimeZone(const CScopedTimeZone&) = delete;
    CScopedTimeZone& operator=(const CScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};
