/*
 * Reads, writes, lists and deletes files so that a failed write leaves the old content in place. A
 * write goes to a uniquely named temporary in the target's own folder and is then renamed over the
 * target; synced writes also flush the data and the folder. While a save transaction is open, file
 * writes and deletes may be staged instead, and the queries that ask the transaction first see the
 * staged state. Failures are mostly logged here and returned as false or nullopt, so callers need
 * not log them again.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/SaveTransaction.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Unique within the process through the counter and across processes through the pid. The
// name stays below NAME_MAX even for a long target name.
std::string TemporaryName(const std::string& target) {
    // For "save.json" in process 4321 the first name is ".save.json.tmp-4321-0". TemporaryTarget
    // reads this format back, so the two must change together.
    static std::atomic<unsigned> counter{0};
    return fmt::format(".{}.tmp-{}-{}", target.substr(0, 200), static_cast<long>(getpid()), counter++);
}

// One write call may take only part of the text, so it repeats from where the last one stopped. A
// signal is no failure. On false, errno still holds the reason for the caller.
bool WriteFully(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// fsync on a folder makes the entries created or renamed in it durable.
bool SyncFolder(const fs::path& folder, int& err) {
    // The error is copied before close, which may overwrite errno.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) err = errno;
    ::close(fd);
    return ok;
}

// Creates the folder chain and returns the folders that were missing, outermost first, so their
// parents can be synced too.
bool CreateFolderChain(const fs::path& folder, std::vector<fs::path>& created, std::error_code& ec) {
    // Climbs until a folder exists. With only "a" present, "a/b/c" yields "a/b" and then "a/b/c".
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) break;
        created.insert(created.begin(), p);
        // A root is its own parent, so without this stop the loop would never end.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return false;
    // Checked separately so that a file standing where the folder should be is reported as an
    // error.
    if (!fs::is_directory(folder, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    // Within a transaction its staged state outranks the disk: a file staged for writing exists
    // before it is on disk, and a removed one is gone although the disk still has it.
    if (const auto staged = SaveTransaction::StateOf(path); staged != SaveTransaction::Staged::None)
        return staged == SaveTransaction::Staged::Written;
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::IsFile(const fs::path& path) {
    if (const auto staged = SaveTransaction::StateOf(path); staged != SaveTransaction::Staged::None)
        return staged == SaveTransaction::Staged::Written;
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Only picks a free name and creates nothing. IsFile also knows staged files, so a name already
// staged in the transaction is not given out again.
fs::path Files::NewFileIn(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    for (;;) {
        fs::path path = folder / (std::string(prefix) + NewGuid() + std::string(suffix));
        if (!IsFile(path)) return path;
    }
}

// Asks the disk alone; staged changes are not considered.
bool Files::IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadAllText(const fs::path& path) {
    if (path.empty()) {
        Log::Error("Cannot read a file: the path is empty");
        return std::nullopt;
    }
    // Within an event the file is what the event made of it.
    std::string staged;
    switch (SaveTransaction::StateOf(path, &staged)) {
        case SaveTransaction::Staged::Removed:
            Log::Error("Cannot read file '{}': it was removed", path.string());
            return std::nullopt;
        case SaveTransaction::Staged::Written:
            return staged;
        case SaveTransaction::Staged::None:
            break;
    }
    // O_NONBLOCK keeps a stray pipe at the path from blocking the game; it has no effect on
    // regular files.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Log::Error("Cannot read file '{}': {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved before close, which may change errno.
        int err = errno;
        ::close(fd);
        Log::Error("Cannot read file '{}': {}", path.string(), ErrnoText(err));
        return std::nullopt;
    }
    // Tests the opened descriptor rather than the path, so the file that was checked is the very
    // one being read.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Log::Error("Cannot read file '{}': {}", path.string(),
                   S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
        return std::nullopt;
    }
    // Far above any file the game writes or ships: a file beyond it is damage, not a save, and
    // reading it would take the memory of the device.
    if (info.st_size > static_cast<off_t>(kMaxReadBytes)) {
        ::close(fd);
        Log::Error("Cannot read file '{}': it holds {} bytes, more than the {} the game reads", path.string(),
                   static_cast<long long>(info.st_size), kMaxReadBytes);
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t used = 0;
    // The size is a hint only: the file may grow or shrink while it is read.
    for (;;) {
        // A full buffer must grow before the next read, because a read of zero bytes returns 0 and
        // would pass for the end of the file. A 10 byte file fills its buffer, grows it to 4096
        // and then reads 0. An empty file starts with the growth.
        if (used == text.size()) {
            if (used > kMaxReadBytes) {
                ::close(fd);
                Log::Error("Cannot read file '{}': it grew beyond the {} bytes the game reads", path.string(),
                           kMaxReadBytes);
                return std::nullopt;
            }
            text.resize(std::max<size_t>(text.size() * 2, 4096));
        }
        ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::Error("Cannot read file '{}': {}", path.string(), ErrnoText(err));
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused part of the buffer, which would otherwise end the text in zero bytes.
    text.resize(used);
    return text;
}

bool Files::WriteAllText(const fs::path& path, std::string_view text, Durability durability) {
    // True here means the transaction has taken the text, not that it is on the disk.
    if (SaveTransaction::StageWrite(path, text)) return true;
    std::optional<fs::path> temp = WriteTemporary(path, text, durability);
    return temp && Replace(*temp, path, durability);
}

std::optional<fs::path> Files::WriteTemporary(const fs::path& path, std::string_view text, Durability durability) {
    const bool sync = durability == Durability::Synced;
    const std::string name = path.filename().string();
    // A path ending in a slash has an empty file name, so it is refused here together with the dot
    // names.
    if (path.empty() || name.empty() || name == "." || name == "..") {
        Log::Error("Cannot write file '{}': the path does not name a file", path.string());
        return std::nullopt;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A stopped disk (a crash test) takes nothing more; the temporary is never used.
    if (SaveTransaction::DiskStopped()) return folder / TemporaryName(name);

    std::error_code ec;
    std::vector<fs::path> created;
    if (!CreateFolderChain(folder, created, ec)) {
        Log::Error("Cannot write file '{}': cannot create folder '{}': {}", path.string(), folder.string(),
                   ec.message());
        return std::nullopt;
    }

    fs::path temp;
    int fd = -1;
    // O_EXCL refuses a name that is taken, for instance by a leftover of an earlier process with
    // the same pid. Each try gets a new counter value; any other error ends the tries at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = folder / TemporaryName(name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::Error("Cannot write file '{}': cannot create a temporary file: {}", path.string(),
                   ErrnoText(errno));
        return std::nullopt;
    }

    // The error arrives as a value, taken before close and unlink can change errno. The temporary
    // is removed, so a failed write leaves no file behind.
    auto fail = [&](const char* step, int err) -> std::optional<fs::path> {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Cannot write file '{}': {} failed: {}; the old file is unchanged", path.string(), step,
                   ErrnoText(err));
        return std::nullopt;
    };
    if (!WriteFully(fd, text)) return fail("writing", errno);
    // fdatasync also writes the size, which is all the metadata a later read needs.
    if (sync && ::fdatasync(fd) != 0) return fail("syncing", errno);
    // Closing can report a write error that was delayed until now, so its result counts.
    int closeResult = ::close(fd);
    // The descriptor is used up even when close fails; this keeps fail from closing it again.
    fd = -1;
    if (closeResult != 0) return fail("closing", errno);
    if (sync) {
        int err = 0;
        bool ok = true;
        // A new folder's entry lives in its parent, so the parents are synced: for "a/b" and
        // "a/b/c" these are "a" and "a/b". The call stands before "&& ok" so that a failure does
        // not skip the remaining folders.
        for (const fs::path& p : created)
            if (p.has_parent_path()) ok = SyncFolder(p.parent_path(), err) && ok;
        // Only a warning: the content itself is written and synced, so the write goes on.
        if (!ok) Log::Warning("Created the folder of '{}' but could not sync it: {}", path.string(), ErrnoText(err));
        SaveTransaction::NoteDurableWrite("temporary file");
    }
    // The caller owns the temporary from here and must hand it to Replace or DeleteTemporary.
    return temp;
}

bool Files::Replace(const fs::path& temporary, const fs::path& path, Durability durability) {
    if (SaveTransaction::DiskStopped()) return true;
    // A rename within one file system swaps the file in a single step, so a reader finds the old
    // content or the new, never half of it. WriteTemporary uses the target's own folder for this
    // reason.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        Log::Error("Cannot write file '{}': replacing failed: {}; the old file is unchanged", path.string(),
                   ErrnoText(err));
        return false;
    }
    // The rename is an entry in the folder, so it survives a power cut for certain only once the
    // folder is synced.
    if (durability == Durability::Synced) {
        if (!SyncFolderOf(path))
            // The new content is in place; only its survival of a power cut is in doubt.
            Log::Warning("Wrote file '{}' but could not sync its folder: {}", path.string(), ErrnoText(errno));
        SaveTransaction::NoteDurableWrite("rename");
    }
    return true;
}

// Creates and removes a real file, which also catches what permission bits do not show, such as a
// read-only mount. A missing folder gives false.
bool Files::CanWriteIn(const fs::path& folder) {
    if (SaveTransaction::DiskStopped()) return true;
    const fs::path probe = folder / TemporaryName("write-check");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void Files::DeleteTemporary(const fs::path& temporary) {
    // With the disk stopped, WriteTemporary handed out a name without creating the file, so there
    // is nothing to remove.
    if (SaveTransaction::DiskStopped()) return;
    ::unlink(temporary.c_str());
}

bool Files::SyncFolderOf(const fs::path& path) {
    int err = 0;
    const bool ok = SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."), err);
    // Puts the error back into errno, where Replace looks for it, since closing the folder may
    // have changed it.
    if (!ok) errno = err;
    return ok;
}

// Gives 0 for a missing file, a folder and an empty file alike, and looks at the disk only, not at
// staged writes.
std::uintmax_t Files::SizeOf(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The file may vanish between the two calls, and file_size then returns the largest possible
    // number, which must not pass for a size.
    return ec ? 0 : size;
}

std::optional<fs::path> Files::MoveAside(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The stamp is in UTC, so names do not depend on the device's time zone.
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path.string() + ".corrupt-" + stamp;
    std::string target = base;
    std::error_code ec;
    // Looks at the link itself, so a symbolic link pointing nowhere also counts as taken.
    auto present = [&](const fs::path& p) { return fs::symlink_status(p, ec).type() != fs::file_type::not_found; };
    // A rename silently replaces an existing file, so a name in use gets "-1", then "-2" and so
    // on. Two files damaged in the same second both survive this way.
    for (int n = 1; present(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Cannot move the damaged file '{}' aside: {}", path.string(), ec.message());
        return std::nullopt;
    }
    return fs::path(target);
}

std::vector<std::string> Files::ListFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    // Comes before the test of ec, because a missing folder may set ec as well. It is a normal
    // case here: an empty list and no log line.
    if (status.type() == fs::file_type::not_found) return names;
    if (ec || status.type() != fs::file_type::directory) {
        Log::Error("Cannot list files in '{}': {}", folder.string(),
                   ec ? ec.message() : std::string("it is not a folder"));
        return names;
    }
    fs::directory_iterator it(folder, ec);
    // increment reports through ec, where ++ would throw. After an error the names found so far
    // are still returned.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryEc;
        if (!it->is_regular_file(entryEc)) continue;
        std::string fileName = it->path().filename().string();
        // Leftovers of interrupted writes are not shown to callers as files.
        if (!IsTemporaryName(fileName)) names.push_back(std::move(fileName));
    }
    if (ec) Log::Error("Cannot list files in '{}': {}", folder.string(), ec.message());
    std::sort(names.begin(), names.end());
    SaveTransaction::AdjustListing(folder, names);
    return names;
}

bool Files::DeleteFile(const fs::path& path) {
    // A staged delete has not touched the disk yet; true only says that the transaction has taken
    // it.
    if (SaveTransaction::StageDelete(path)) return true;
    if (SaveTransaction::DiskStopped()) return true;
    std::error_code ec;
    // Does not follow a link, so a symbolic link is itself removed and its target stays.
    fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        Log::Error("Cannot delete file '{}': {}", path.string(), ec.message());
        return false;
    }
    // fs::remove would delete an empty folder without complaint, so folders are turned away first.
    if (status.type() == fs::file_type::directory) {
        Log::Error("Cannot delete file '{}': it is a folder", path.string());
        return false;
    }
    // A result of false without an error means the file vanished in the meantime, which is what
    // the caller wanted.
    if (!fs::remove(path, ec) && ec) {
        Log::Error("Cannot delete file '{}': {}", path.string(), ec.message());
        return false;
    }
    SaveTransaction::NoteDurableWrite("remove");
    return true;
}

// Works on the disk at once, with no staging. A missing folder counts as success, and a symbolic
// link to a folder is refused because the link itself is examined.
bool Files::DeleteFolder(const fs::path& folder) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(folder, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (!ec && status.type() != fs::file_type::directory) {
        Log::Error("Cannot delete folder '{}': it is not a folder", folder.string());
        return false;
    }
    fs::remove_all(folder, ec);
    if (ec) {
        Log::Error("Cannot delete folder '{}': {}", folder.string(), ec.message());
        return false;
    }
    return true;
}

bool Files::CreateFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty()) {
        Log::Error("Cannot create a folder: the path is empty");
        return false;
    }
    // Leaves an existing folder as it is and reports no error, so calling this twice is fine.
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    Log::Error("Cannot create folder '{}': {}", folder.string(),
               ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

// Empties the folder but leaves the folder itself. The keep names are compared with the direct
// entries only; a kept subfolder stays with all its content, and one not named goes entirely.
bool Files::DeleteAllIn(const fs::path& folder, const std::vector<std::string>& keep) {
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec || status.type() != fs::file_type::directory) {
        Log::Error("Cannot empty folder '{}': {}", folder.string(),
                   ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    // Collect first: removing entries while iterating may skip or repeat some of them.
    std::vector<fs::path> doomed;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entryName = it->path().filename().string();
        if (std::find(keep.begin(), keep.end(), entryName) == keep.end()) doomed.push_back(it->path());
    }
    bool ok = true;
    if (ec) {
        Log::Error("Cannot list folder '{}': {}", folder.string(), ec.message());
        ok = false;
    }
    // One failure does not stop the rest, so as much as possible is removed and the result tells
    // whether anything was left. After a listing error the entries already collected are still
    // deleted.
    for (const fs::path& p : doomed) {
        std::error_code removeEc;
        fs::remove_all(p, removeEc);
        if (removeEc) {
            Log::Error("Cannot delete '{}': {}", p.string(), removeEc.message());
            ok = false;
        }
    }
    return ok;
}

bool Files::IsTemporaryName(std::string_view name) {
    return TemporaryTarget(name).has_value();
}

std::optional<std::string> Files::TemporaryTarget(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    // The last mark counts, because the target's own name may contain ".tmp-" too.
    const size_t mark = name.rfind(kMark);
    // A mark below 2 leaves no room for a target name after the leading dot, so ".tmp-1-2" is not
    // a temporary.
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return std::nullopt;
    // The tail is "<pid>-<counter>": two runs of digits around one hyphen.
    const std::string_view tail = name.substr(mark + kMark.size());
    const size_t hyphen = tail.find('-');
    auto digits = [](std::string_view s) {
        // The test for empty is needed because all_of is true for an empty range, and "4321-"
        // would pass.
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The split is at the first hyphen, so a second one lands in the counter part and fails the
    // digit test.
    if (hyphen == std::string_view::npos || !digits(tail.substr(0, hyphen)) || !digits(tail.substr(hyphen + 1)))
        return std::nullopt;
    // For ".save.json.tmp-4321-7" the mark is at 10, so the 9 characters after the dot give
    // "save.json". A target name longer than 200 bytes comes back shortened, as TemporaryName cut
    // it.
    return std::string(name.substr(1, mark - 1));
}

}  // namespace platform
