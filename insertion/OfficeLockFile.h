#pragma once
// The lock file that LibreOffice reads beside a document it opens, ".~lock.<name>#": one line
// of five comma-separated fields, "name,user,host,date,address;", with ',', ';' and '\' escaped by
// a backslash. A run writes one for its master, so that a user who opens the master in LibreOffice
// meanwhile is told that it is in use and by whom. Ours say so in the last field, which LibreOffice
// uses only to recognise a lock of its own: "tessolvane:<process id>:<program>".

#include <sys/types.h>

#include <optional>
#include <string>

namespace tessolvane::insertion {

struct OfficeLock {
    std::string name; // what LibreOffice shows as the holder
    std::string user;
    std::string host;
    std::string date; // "dd.mm.yyyy hh:mm", as LibreOffice writes it
    std::string address;

    // Set for a lock file of ours: the process and the program that hold the master.
    pid_t ourProcess = 0;
    std::string ourProgram;

    // Who holds the file, for a message: "tessolvane-insert (process 812) of ana on desk-3 since
    // 05.06.2025 10:41".
    std::string holder() const;
};

// ".~lock.<name>#" in the folder of `documentPath`.
std::string officeLockPathFor(const std::string& documentPath);

// The lock of this process for `program` ("tessolvane-insert", "tessolvane"), dated now.
OfficeLock ourOfficeLock(const std::string& program);

// The file's line for `lock`.
std::string officeLockLine(const OfficeLock& lock);

// The lock the file at `path` holds; empty when it is missing or unreadable.
std::optional<OfficeLock> readOfficeLock(const std::string& path);

} // namespace tessolvane::insertion
