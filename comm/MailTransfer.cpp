#include "comm/MailTransfer.h"

#include "comm/CurlSupport.h"
#include "core/Base64.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>

namespace inet {

namespace {

constexpr const char* kUtf8Charset = "utf-8";
// UTF-8 bytes per encoded word of a header: converted and base64-coded,
// a chunk stays within the 75 characters an encoded word may take.
constexpr std::size_t kEncodedWordSource = 30;

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

void AppendLine(CurlList& list, const std::string& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown != nullptr) {
        (void)list.release();
        list.reset(grown);
    }
}

// The text in the character set, or nothing when the system cannot convert
// to that set or the text holds a character the set lacks.
std::optional<std::string> ConvertFromUtf8(const std::string& utf8, const std::string& charset)
{
    iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::string input = utf8;
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    bool ok = true;
    for (;;) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // A null input flushes the shift state of stateful sets (ISO-2022, UTF-7).
        const std::size_t done = inLeft > 0 ? iconv(cd, &in, &inLeft, &outPtr, &outLeft)
                                            : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
        if (done != static_cast<std::size_t>(-1) && inLeft == 0 && in == nullptr)
            break;
        if (done != static_cast<std::size_t>(-1) && inLeft == 0)
            in = nullptr;  // next pass flushes
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

bool IsPlainHeaderText(const std::string& text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return text.find("=?") == std::string::npos;
}

// Splits UTF-8 text into pieces of about kEncodedWordSource bytes, never
// inside a character, so that each piece decodes on its own.
std::vector<std::string> Utf8Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kEncodedWordSource);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// A header text as it stands when it is plain ASCII, else as encoded words
// of the message's character set.
std::string HeaderText(const std::string& text, const std::string& charset)
{
    if (IsPlainHeaderText(text))
        return text;
    std::string out;
    for (const std::string& piece : Utf8Pieces(text)) {
        const std::string bytes = charset == kUtf8Charset ? piece : ConvertFromUtf8(piece, charset).value_or(piece);
        if (!out.empty())
            out += ' ';
        out += "=?" + charset + "?B?" + EncodeBase64(bytes) + "?=";
    }
    return out;
}

// "Name" <address>, or the bare address without a name. A plain name is
// quoted, since names such as "Maker, Inc." hold the list separator.
std::string AddressHeader(const MailAddress& address, const std::string& charset)
{
    if (address.name.empty())
        return address.address;
    std::string shown;
    if (IsPlainHeaderText(address.name)) {
        shown = "\"";
        for (char c : address.name) {
            if (c == '"' || c == '\\')
                shown += '\\';
            shown += c;
        }
        shown += '"';
    } else {
        shown = HeaderText(address.name, charset);
    }
    return shown + " <" + address.address + ">";
}

// The character set that every text of the message converts to: the one
// asked for, else UTF-8.
std::string EffectiveCharset(const MailMessage& message)
{
    std::string charset = message.charset;
    for (char& c : charset)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (charset.empty() || charset == kUtf8Charset)
        return kUtf8Charset;
    for (const std::string* text : {&message.subject, &message.body, &message.from.name, &message.replyTo.name}) {
        if (!ConvertFromUtf8(*text, charset))
            return kUtf8Charset;
    }
    return charset;
}

std::string AttachmentNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An envelope address goes out between angle brackets in MAIL FROM and
// RCPT TO: a bracket, a blank or a control character in it would end the
// address early and pass the rest on as the command's parameters.
bool IsUnsafeEnvelopeAddress(const std::string& address)
{
    return std::any_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f || c == '<' || c == '>';
    });
}

std::string LineBreakField(const MailMessage& message)
{
    for (const std::string& to : message.to) {
        if (HasLineBreak(to))
            return "recipient address";
    }
    if (HasLineBreak(message.subject))
        return "subject";
    if (HasLineBreak(message.from.name) || HasLineBreak(message.replyTo.name))
        return "sender name";
    if (HasLineBreak(message.from.address) || HasLineBreak(message.replyTo.address))
        return "sender address";
    // The name becomes a parameter of the part's headers.
    for (const std::string& path : message.attachments) {
        if (HasLineBreak(AttachmentNameOf(path)))
            return "attachment name";
    }
    return {};
}

std::string UnsafeEnvelopeField(const MailMessage& message)
{
    for (const std::string& to : message.to) {
        if (IsUnsafeEnvelopeAddress(to))
            return "recipient address";
    }
    return IsUnsafeEnvelopeAddress(message.from.address) ? "sender address" : std::string();
}

std::string DateHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// A message's unique id, as mail readers and servers expect of every
// message: random bits and the time, at the sender's domain.
std::string MessageIdHeader(const std::string& senderAddress)
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::size_t at = senderAddress.rfind('@');
    std::string domain = at == std::string::npos ? std::string() : senderAddress.substr(at + 1);
    if (domain.empty() || domain.find_first_of("<>\r\n ") != std::string::npos)
        domain = "quorix.invalid";
    char text[64];
    std::snprintf(text, sizeof text, "%016llx.%lld", static_cast<unsigned long long>(random()),
                  static_cast<long long>(std::time(nullptr)));
    return "Message-ID: <" + std::string(text) + "@" + domain + ">";
}

// The attachments, each opened before the connection is made, so a file
// that cannot be read stops the send before anything reaches the server.
struct OpenAttachment {
    FileHandle file{nullptr, &std::fclose};
    curl_off_t size = 0;
    std::string name;
};

size_t ReadAttachment(char* buffer, size_t size, size_t count, void* arg)
{
    FILE* file = static_cast<FILE*>(arg);
    const size_t got = std::fread(buffer, 1, size * count, file);
    if (got == 0 && std::ferror(file))
        return CURL_READFUNC_ABORT;
    return got;
}

int SeekAttachment(void* arg, curl_off_t offset, int origin)
{
    return fseeko(static_cast<FILE*>(arg), static_cast<off_t>(offset), origin) == 0 ? CURL_SEEKFUNC_OK
                                                                                    : CURL_SEEKFUNC_FAIL;
}

bool OpenAttachments(const std::vector<std::string>& paths, std::vector<OpenAttachment>& opened, std::string& failed)
{
    for (const std::string& path : paths) {
        OpenAttachment attachment;
        attachment.file.reset(std::fopen(path.c_str(), "rb"));
        struct stat info {};
        if (!attachment.file || ::fstat(::fileno(attachment.file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
            failed = path;
            return false;
        }
        attachment.size = static_cast<curl_off_t>(info.st_size);
        attachment.name = AttachmentNameOf(path);
        opened.push_back(std::move(attachment));
    }
    return true;
}

// Line ends as mail has them. A bare line feed in a quoted-printable part
// would be sent encoded ("=0A"), and readers show such a body as one run of
// text or with stray characters.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

CurlMime BuildMime(CURL* curl, const MailMessage& message, const std::string& charset,
                   std::vector<OpenAttachment>& attachments)
{
    CurlMime mime(curl_mime_init(curl));
    if (!message.body.empty()) {
        const std::string body = WithCrLf(
            charset == kUtf8Charset ? message.body : ConvertFromUtf8(message.body, charset).value_or(message.body));
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data(part, body.data(), body.size());
        const std::string type = std::string(message.html ? "text/html" : "text/plain") + "; charset=" + charset;
        curl_mime_type(part, type.c_str());
        curl_mime_encoder(part, "quoted-printable");
    }
    for (OpenAttachment& attachment : attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data_cb(part, attachment.size, ReadAttachment, SeekAttachment, nullptr, attachment.file.get());
        curl_mime_filename(part, attachment.name.c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    return mime;
}

CurlList BuildHeaders(const MailMessage& message, const std::string& charset)
{
    CurlList headers;
    std::string to;
    for (const std::string& address : message.to)
        to += (to.empty() ? "" : ", ") + address;
    AppendLine(headers, DateHeader());
    AppendLine(headers, MessageIdHeader(message.from.address));
    AppendLine(headers, "From: " + AddressHeader(message.from, charset));
    AppendLine(headers, "Reply-To: " + AddressHeader(message.replyTo, charset));
    AppendLine(headers, "To: " + to);
    if (!message.subject.empty())
        AppendLine(headers, "Subject: " + HeaderText(message.subject, charset));
    return headers;
}

// A message without MIME: the headers and the text, sent as they stand.
struct PlainText {
    std::string text;
    std::size_t sent = 0;
};

size_t ReadPlainText(char* buffer, size_t size, size_t count, void* arg)
{
    PlainText& plain = *static_cast<PlainText*>(arg);
    const std::size_t n = std::min(size * count, plain.text.size() - plain.sent);
    plain.text.copy(buffer, n, plain.sent);
    plain.sent += n;
    return n;
}

// Only a plain-text message without attachments can go without MIME.
bool SendsWithoutMime(const MailMessage& message)
{
    return !message.mime && !message.html && message.attachments.empty();
}

// The headers, the character set the text is in (readers take it even
// without the MIME version line), a blank line and the text.
PlainText BuildPlainText(const MailMessage& message, const std::string& charset, const curl_slist* headers)
{
    PlainText plain;
    for (const curl_slist* header = headers; header != nullptr; header = header->next)
        plain.text += std::string(header->data) + "\r\n";
    plain.text += "Content-Type: text/plain; charset=" + charset + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    const std::string body = charset == kUtf8Charset ? message.body : ConvertFromUtf8(message.body, charset).value_or(message.body);
    plain.text += WithCrLf(body);
    return plain;
}

std::string ServerUrl(const SmtpAccount& account)
{
    CurlUrl url(curl_url());
    const bool implicitTls = account.security == SmtpSecurity::ImplicitTls;
    curl_url_set(url.get(), CURLUPART_SCHEME, implicitTls ? "smtps" : "smtp", 0);
    // An IPv6 address is written in brackets in a URL.
    const bool bareIpv6 = account.server.find(':') != std::string::npos && account.server.front() != '[';
    const std::string host = bareIpv6 ? "[" + account.server + "]" : account.server;
    if (curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK)
        return {};
    const std::string port = std::to_string(account.port > 0 ? account.port : implicitTls ? 465 : 25);
    curl_url_set(url.get(), CURLUPART_PORT, port.c_str(), 0);
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || text == nullptr)
        return {};
    CurlText owned(text);
    return owned.get();
}

// What the conversation showed: whether it got as far as offering the mail
// (so the connection and log-in had succeeded), how STARTTLS went and the
// server's last reply. Only server replies are kept; the client's lines,
// which carry the log-in, are looked at for their command word alone.
struct Conversation {
    curl_socket_t socket = CURL_SOCKET_BAD;  // the link to the server
    bool sendsLogin = false;  // a log-in follows the greeting
    bool awaitingStartTlsReply = false;
    bool refusedStartTls = false;
    bool offeredMail = false;
    bool ended = false;
    std::string lastReply;
};

// The server offered STARTTLS and then refused it. libcurl, told to use TLS
// when it can, would carry on over the plain link and send the log-in in
// the clear, where whoever altered the reply reads it: the link is shut
// before its next command leaves.
void RefuseLoginInTheClear(Conversation& conversation)
{
    conversation.refusedStartTls = true;
    if (conversation.sendsLogin && conversation.socket != CURL_SOCKET_BAD)
        ::shutdown(conversation.socket, SHUT_RDWR);
}

// libcurl names the socket of a transfer only once it is over: it is kept
// as it is made.
int KeepSocket(void* arg, curl_socket_t socket, curlsocktype purpose)
{
    if (purpose == CURLSOCKTYPE_IPCXN)
        static_cast<Conversation*>(arg)->socket = socket;
    return CURL_SOCKOPT_OK;
}

void NoteClientLine(const std::string& text, Conversation& conversation)
{
    if (text.rfind("STARTTLS", 0) == 0)
        conversation.awaitingStartTlsReply = true;
    if (text.rfind("MAIL FROM", 0) == 0)
        conversation.offeredMail = true;
    // After a refusal libcurl says goodbye; the server's farewell is not
    // the reply that ended the send.
    if (text.rfind("QUIT", 0) == 0)
        conversation.ended = true;
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* arg)
{
    Conversation& conversation = *static_cast<Conversation*>(arg);
    if (conversation.ended)
        return 0;
    const std::string text(data, size);
    if (type == CURLINFO_HEADER_OUT)
        NoteClientLine(text, conversation);
    if (type != CURLINFO_HEADER_IN)
        return 0;
    // libcurl asks for STARTTLS only when the greeting offered it.
    if (conversation.awaitingStartTlsReply) {
        conversation.awaitingStartTlsReply = false;
        if (text.rfind("220", 0) != 0)
            RefuseLoginInTheClear(conversation);
    }
    std::string line = LastSmtpReplyLine(text);
    if (!line.empty())
        conversation.lastReply = std::move(line);
    return 0;
}

void SetLogin(CURL* curl, const SmtpAccount& account)
{
    static const char* const kOptions[] = {nullptr, "AUTH=CRAM-MD5", "AUTH=LOGIN", "AUTH=PLAIN"};
    const int method = static_cast<int>(account.login);
    if (method <= 0 || method > 3)
        return;
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, kOptions[method]);
}

void SetConnection(CURL* curl, const SmtpAccount& account)
{
    ApplyTransferLimits(curl, account.limits);
    const bool tlsRequired = account.security != SmtpSecurity::StartTlsWhenOffered;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!account.extraTrustedCertificates.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, account.extraTrustedCertificates.c_str());
    // "host!" makes libcurl take the text as an address, never as the name
    // of a network interface.
    if (!account.boundAddress.empty()) {
        const std::string local = "host!" + account.boundAddress;
        curl_easy_setopt(curl, CURLOPT_INTERFACE, local.c_str());
    }
    SetLogin(curl, account);
}

// Everything libcurl reads while the mail goes out.
struct PreparedMail {
    CurlMime mime;
    CurlList headers;
    CurlList recipients;
    std::string sender;
    PlainText plain;
    Conversation conversation;
    char errorBuffer[CURL_ERROR_SIZE] = "";
};

void SetEnvelope(CURL* curl, const MailMessage& message, PreparedMail& prepared)
{
    for (const std::string& address : message.to)
        AppendLine(prepared.recipients, "<" + address + ">");
    prepared.sender = "<" + message.from.address + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, prepared.sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, prepared.recipients.get());
}

void SetContent(CURL* curl, const MailMessage& message, std::vector<OpenAttachment>& attachments,
                PreparedMail& prepared)
{
    const std::string charset = EffectiveCharset(message);
    prepared.headers = BuildHeaders(message, charset);
    if (SendsWithoutMime(message)) {
        prepared.plain = BuildPlainText(message, charset, prepared.headers.get());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPlainText);
        curl_easy_setopt(curl, CURLOPT_READDATA, &prepared.plain);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(prepared.plain.text.size()));
        return;
    }
    prepared.mime = BuildMime(curl, message, charset, attachments);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, prepared.headers.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, prepared.mime.get());
}

struct FailureWords {
    CURLcode code;
    const char* words;
};

// What a failed connection means to the person who set the server up.
constexpr FailureWords kFailureWords[] = {
    {CURLE_COULDNT_RESOLVE_HOST, "The server's name is not known."},
    {CURLE_COULDNT_CONNECT, "The server could not be reached: no server answers at that address and port."},
    {CURLE_INTERFACE_FAILED, "The bound local address cannot be used on this computer."},
    {CURLE_OPERATION_TIMEDOUT, "Time-out: the server did not answer in time."},
    {CURLE_PEER_FAILED_VERIFICATION,
     "The server's TLS certificate is not trusted (or does not name the server): nothing was sent.  Add the "
     "server's certificate to the trusted certificates file if it is the right server."},
    {CURLE_SSL_CONNECT_ERROR, "The TLS handshake with the server failed: nothing was sent."},
    {CURLE_SSL_CACERT_BADFILE, "The trusted certificates file cannot be read."},
    {CURLE_USE_SSL_FAILED, "The server does not offer TLS (STARTTLS), which the connection security asks for."},
    {CURLE_LOGIN_DENIED, "The server refused the log-in: check the user name, password and authentication method."},
    {CURLE_GOT_NOTHING, "The server closed the connection."},
    {CURLE_RECV_ERROR, "The connection to the server was lost."},
    {CURLE_SEND_ERROR, "The connection to the server was lost."},
    {CURLE_WEIRD_SERVER_REPLY, "The server's reply was not understood."},
};

constexpr const char* kStartTlsRefused =
    "The server offered TLS (STARTTLS) and then refused it: the log-in was not sent over the plain link.";

std::string FailureReason(CURLcode code, const Conversation& conversation, const std::string& curlWords)
{
    if (conversation.refusedStartTls && conversation.sendsLogin)
        return kStartTlsRefused;
    for (const FailureWords& entry : kFailureWords) {
        if (entry.code == code)
            return entry.words;
    }
    return curlWords;
}

SmtpOutcome OutcomeOf(CURL* curl, CURLcode code, const PreparedMail& prepared)
{
    SmtpOutcome outcome;
    outcome.lastResponse = prepared.conversation.lastReply;
    if (code == CURLE_OK) {
        outcome.status = SmtpStatus::Sent;
        return outcome;
    }
    outcome.errorText = prepared.errorBuffer[0] != '\0' ? prepared.errorBuffer : curl_easy_strerror(code);
    outcome.reason = FailureReason(code, prepared.conversation, outcome.errorText);
    outcome.status = prepared.conversation.offeredMail ? SmtpStatus::SendFailed : SmtpStatus::ConnectFailed;
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    outcome.errorCode = osError != 0 ? static_cast<int>(osError) : static_cast<int>(code);
    return outcome;
}

SmtpOutcome SmtpFailure(SmtpStatus status, std::string text)
{
    SmtpOutcome outcome;
    outcome.status = status;
    outcome.reason = text;
    outcome.errorText = std::move(text);
    return outcome;
}

} // namespace

std::string LastSmtpReplyLine(const std::string& received)
{
    const std::size_t end = received.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return {};
    const std::size_t lineBreak = received.find_last_of("\r\n", end);
    const std::size_t start = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    return received.substr(start, end + 1 - start);
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

SmtpOutcome SendMailBySmtp(const SmtpAccount& account, const MailMessage& message)
{
    EnsureCurlGlobalInit();
    const std::string broken = LineBreakField(message);
    if (!broken.empty())
        return SmtpFailure(SmtpStatus::Refused, "line break in the " + broken);
    const std::string unsafe = UnsafeEnvelopeField(message);
    if (!unsafe.empty())
        return SmtpFailure(SmtpStatus::RefusedAddress, "bracket, blank or control character in the " + unsafe);
    std::vector<OpenAttachment> attachments;
    std::string unreadable;
    if (!OpenAttachments(message.attachments, attachments, unreadable))
        return SmtpFailure(SmtpStatus::AttachmentFailed, "Cannot read the attachment '" + unreadable + "'.");
    if (message.to.empty())
        return SmtpFailure(SmtpStatus::SendFailed, "No recipient address.");
    const std::string url = ServerUrl(account);
    if (url.empty())
        return SmtpFailure(SmtpStatus::ConnectFailed, "Invalid server name.");
    CurlHandle curl(curl_easy_init());
    if (!curl)
        return SmtpFailure(SmtpStatus::ConnectFailed, NoHandleText("No transfer handle."));

    PreparedMail prepared;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    SetConnection(curl.get(), account);
    SetEnvelope(curl.get(), message, prepared);
    SetContent(curl.get(), message, attachments, prepared);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, prepared.errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGDATA, &prepared.conversation);
    curl_easy_setopt(curl.get(), CURLOPT_SOCKOPTFUNCTION, KeepSocket);
    curl_easy_setopt(curl.get(), CURLOPT_SOCKOPTDATA, &prepared.conversation);
    curl_easy_setopt(curl.get(), CURLOPT_VERBOSE, 1L);
    const int method = static_cast<int>(account.login);
    prepared.conversation.sendsLogin = method >= 1 && method <= 3;  // as SetLogin sets one
    const CURLcode code = PerformWhileEventsRun(curl.get());
    prepared.conversation.ended = true;
    return OutcomeOf(curl.get(), code, prepared);
}

} // namespace inet
