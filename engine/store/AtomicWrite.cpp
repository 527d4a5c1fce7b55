#include "engine/store/AtomicWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::string_view kRandomPart = "-XXXXXX";

std::string Describe(const char* what, const std::string& file)
{
    return std::string(what) + " " + file + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder;
// the file's contents are safe by then, so that failure is not an error.
void SyncFolder(const fs::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// This machine's name as it goes into a file name: letters, digits, '.', '_' and '-' only.
const std::string& HostName()
{
    static const std::string name = [] {
        char buffer[256] = {};
        std::string out;
        if (::gethostname(buffer, sizeof buffer - 1) == 0)
            for (const char* c = buffer; *c && out.size() < 64; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-') out += *c;
        return out.empty() ? std::string("host") : out;
    }();
    return name;
}

// The permission bits a newly created file gets: 0666 less the umask. Read from the
// kernel's status of this process, which (unlike umask()) changes nothing.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:")) {
            unsigned mask = 0;
            const char* begin = line.data() + 6;
            while (*begin == ' ' || *begin == '\t') ++begin;
            if (std::from_chars(begin, line.data() + line.size(), mask, 8).ec == std::errc())
                return static_cast<mode_t>(0666 & ~mask);
        }
    return 0644;
}

// The process id of a temporary file's writer on this host, or -1 when the name carries
// none or another host's.
pid_t WriterOnThisHost(std::string_view writer)
{
    const size_t at = writer.find('@');
    if (at == std::string_view::npos || writer.substr(at + 1) != HostName()) return -1;
    pid_t pid = -1;
    const auto [end, ec] = std::from_chars(writer.data(), writer.data() + at, pid);
    return (ec == std::errc() && end == writer.data() + at && pid > 0) ? pid : -1;
}

} // namespace

fs::path WriteTarget(const fs::path& file, std::string& error)
{
    fs::path target = file;
    std::error_code ec;
    // As the kernel, which gives up after 40 links.
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ec ? ec.value() : ELOOP;
    error = Describe("cannot follow the links of", file.string());
    return {};
}

int RemoveStaleTemporaries(const fs::path& file)
{
    const std::string prefix = file.filename().string() + std::string(kTemporaryTag);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() < prefix.size() + kRandomPart.size() - 1) continue;
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        // "<pid>@<host>-XXXXXX", or "XXXXXX" from a writer that did not name itself.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const std::string_view writer =
            rest.size() > kRandomPart.size() ? rest.substr(0, rest.size() - kRandomPart.size()) : std::string_view();
        bool stale = false;
        if (const pid_t pid = WriterOnThisHost(writer); pid > 0) {
            stale = ::kill(pid, 0) != 0 && errno == ESRCH;
        } else {
            const auto written = it->last_write_time(fileError);
            stale = !fileError && now - written > kForeignTemporaryAge;
        }
        if (stale && fs::remove(it->path(), fileError)) ++removed;
    }
    return removed;
}

bool WriteFileAtomically(const fs::path& file, std::string_view contents, std::string& error)
{
    const fs::path target = WriteTarget(file, error);
    if (target.empty()) return false;
    RemoveStaleTemporaries(target);

    // The mode to keep; a new file gets what any program's would.
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();

    // Same folder as the target: rename() is only atomic within one file system.
    std::string tempName = target.string() + std::string(kTemporaryTag) + std::to_string(::getpid()) + "@" +
                           HostName() + std::string(kRandomPart);
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot create a temporary file for", file.string());
        return false;
    }

    auto fail = [&](const char* what) {
        error = Describe(what, file.string());
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.c_str());
        return false;
    };

    if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of");
    if (!WriteAll(fd, contents)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tempName.c_str(), target.c_str()) != 0) return fail("cannot rename the new contents over");

    SyncFolder(target.parent_path());
    return true;
}

} // namespace engine
