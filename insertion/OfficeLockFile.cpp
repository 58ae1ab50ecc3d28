#include "insertion/OfficeLockFile.h"

#include "cleanup/ThisProcess.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tessolvane::insertion {

namespace {

constexpr const char* kOurs = "tessolvane:";

std::string escaped(const std::string& field)
{
    std::string out;
    for (const char c : field) {
        if (c == ',' || c == ';' || c == '\\')
            out += '\\';
        if (c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

// The fields of a lock line, unescaped, up to its ';'.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            fields.back() += line[++i];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

std::string OfficeLock::holder() const
{
    std::string text;
    if (ourProcess > 0)
        text = ourProgram + " (process " + std::to_string(ourProcess) + ")";
    else
        text = name.empty() ? std::string("another program") : name;
    if (!user.empty())
        text += " of " + user;
    if (!host.empty())
        text += " on " + host;
    if (!date.empty())
        text += " since " + date;
    return text;
}

std::string officeLockPathFor(const std::string& documentPath)
{
    const std::size_t slash = documentPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    return folder + ".~lock." + name + "#";
}

OfficeLock ourOfficeLock(const std::string& program)
{
    OfficeLock lock;
    lock.user = cleanup::userName();
    lock.host = cleanup::hostName();
    lock.name = lock.user + " (" + program + ")";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d.%m.%Y %H:%M", &local);
    lock.date = date;
    lock.ourProcess = ::getpid();
    lock.ourProgram = program;
    lock.address = kOurs + std::to_string(lock.ourProcess) + ":" + program;
    return lock;
}

std::string officeLockLine(const OfficeLock& lock)
{
    return escaped(lock.name) + "," + escaped(lock.user) + "," + escaped(lock.host) + "," + escaped(lock.date) + ","
        + escaped(lock.address) + ";";
}

std::optional<OfficeLock> readOfficeLock(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str().substr(0, 4096);
    const std::vector<std::string> fields = fieldsOf(content);
    OfficeLock lock;
    lock.name = fields.size() > 0 ? fields[0] : "";
    lock.user = fields.size() > 1 ? fields[1] : "";
    lock.host = fields.size() > 2 ? fields[2] : "";
    lock.date = fields.size() > 3 ? fields[3] : "";
    lock.address = fields.size() > 4 ? fields[4] : "";
    const std::string ours = kOurs;
    if (lock.address.compare(0, ours.size(), ours) == 0) {
        const std::string rest = lock.address.substr(ours.size());
        const std::size_t colon = rest.find(':');
        try {
            lock.ourProcess = static_cast<pid_t>(std::stol(rest.substr(0, colon)));
        } catch (const std::exception&) {
            lock.ourProcess = 0;
        }
        if (lock.ourProcess > 0)
            lock.ourProgram = colon == std::string::npos ? "tessolvane" : rest.substr(colon + 1);
    }
    return lock;
}

} // namespace tessolvane::insertion
