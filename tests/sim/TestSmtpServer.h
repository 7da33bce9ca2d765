#pragma once
// A real SMTP server for the mail tests (tests/sim/smtp_server.py on
// aiosmtpd, loopback, a throw-away folder). Each mail the server takes is
// read back by Python's email parser; the test reads the parser's findings.

#include "tests/sim/SimProcess.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace mailtest {

inline const char* const kUser = "mailer";
// Characters that a careless log-in would mangle or show.
inline const char* const kPassword = "s3cr:t p@ss";

// One mail as Python's email parser read it.
struct ParsedMail {
    std::map<std::string, std::string> fields;
    std::string body;        // the body text, decoded
    std::string attachment;  // the first attachment's bytes

    // The body with its line ends as "\n" and without the final ones.
    std::string BodyText() const
    {
        std::string text;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n'))
                text += body[i];
        }
        return text.substr(0, text.find_last_not_of('\n') + 1);
    }

    std::string operator[](const std::string& key) const
    {
        auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    }
};

inline std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct ServerOptions {
    bool login = false;       // a log-in is required
    std::string fault;        // see smtp_server.py
    std::string certificate;  // with key: STARTTLS offered and required
    std::string key;
    bool implicitTls = false;  // with the certificate: TLS from the first byte
    std::string release;       // the file a "hold-auth" fault waits for
    bool lowPort = false;  // below 32000, as the settings page requires
};

class CTestSmtpServer {
public:
    bool Start(const std::string& outDir, const ServerOptions& options, std::string& error)
    {
        std::vector<std::string> args{"--out", outDir};
        if (options.login)
            args.insert(args.end(), {"--user", kUser, "--password", kPassword});
        if (!options.fault.empty())
            args.insert(args.end(), {"--fault", options.fault});
        if (options.lowPort)
            args.push_back("--low-port");
        if (!options.certificate.empty())
            args.insert(args.end(), {"--cert", options.certificate, "--key", options.key});
        if (options.implicitTls)
            args.push_back("--implicit-tls");
        if (!options.release.empty())
            args.insert(args.end(), {"--release", options.release});
        return m_process.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/smtp_server.py", args, error);
    }

    int Port() const { return m_process.TcpPort(); }
    const CSimProcess& Process() const { return m_process; }

    // The mails taken so far, in order.
    std::vector<ParsedMail> Mails() const
    {
        std::vector<ParsedMail> mails;
        for (const std::string& line : m_process.Events()) {
            if (line.rfind("MAIL ", 0) == 0)
                mails.push_back(Read(line.substr(5)));
        }
        return mails;
    }

    // The sender returns only after the server answered the data, and the
    // server records the mail before it answers: no wait is needed.
    std::optional<ParsedMail> OnlyMail() const
    {
        std::vector<ParsedMail> mails = Mails();
        if (mails.size() != 1)
            return std::nullopt;
        return mails.front();
    }

private:
    static ParsedMail Read(const std::string& summaryPath)
    {
        ParsedMail mail;
        std::istringstream lines(ReadAll(summaryPath));
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos)
                mail.fields[line.substr(0, equals)] = Unescape(line.substr(equals + 1));
        }
        const std::string base = summaryPath.substr(0, summaryPath.size() - 4);
        mail.body = ReadAll(base + ".body");
        mail.attachment = ReadAll(base + ".attachment");
        return mail;
    }

    CSimProcess m_process;
};

} // namespace mailtest
