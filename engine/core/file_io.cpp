#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// Closes the descriptor on every path out.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Temporary files from saves that were killed half-way; old enough that no live save owns them.
void remove_stale_temps(const std::filesystem::path& dir, const std::string& prefix) {
    std::error_code ec;
    auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        auto t = std::filesystem::last_write_time(it->path(), ec);
        if (!ec && now - t > std::chrono::minutes(10)) std::filesystem::remove(it->path(), ec);
    }
}

const char* kind_name(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

bool fsync_dir(const std::filesystem::path& dir) {
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0;
}

}  // namespace

FileRead read_file(const std::filesystem::path& path, size_t max_bytes) {
    FileRead r;
    auto failed = [&r](FileRead::Status status, std::string why) {
        r.status = status;
        r.error = std::move(why);
        r.data.clear();
        return r;
    };
    auto not_a_file = [&](mode_t mode) {
        r.not_a_file = true;
        return failed(FileRead::Status::Error, std::string("is ") + kind_name(mode) + ", not a file");
    };
    // The kind is looked at before opening: open() on a FIFO waits for a writer for ever.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        int e = errno;
        return failed((e == ENOENT || e == ENOTDIR) ? FileRead::Status::Missing : FileRead::Status::Error,
                      std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) return not_a_file(st.st_mode);
    // Without blocking too: the name may have become a FIFO since the look.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        int e = errno;
        return failed((e == ENOENT || e == ENOTDIR) ? FileRead::Status::Missing : FileRead::Status::Error,
                      std::strerror(e));
    }
    if (::fstat(fd.get(), &st) != 0) return failed(FileRead::Status::Error, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return not_a_file(st.st_mode);
    if (size_t(st.st_size) > max_bytes) return failed(FileRead::Status::TooLarge, "file too large");
    r.data.reserve(size_t(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(FileRead::Status::Error, std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read; the limit still holds.
        if (r.data.size() + size_t(n) > max_bytes)
            return failed(FileRead::Status::TooLarge, "file too large");
        r.data.append(buf, size_t(n));
    }
    r.status = FileRead::Status::Ok;
    return r;
}

bool write_file_atomic(const std::filesystem::path& link_or_file, std::string_view data, std::string* err) {
    auto fail = [err](std::string why) {
        if (err) *err = std::move(why);
        return false;
    };
    if (link_or_file.empty() || !link_or_file.has_filename()) return fail("no file name");
    // A player who keeps the file elsewhere behind a link keeps the link: the file it points to is replaced.
    std::filesystem::path path = link_or_file;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (ec) return fail("the link cannot be followed: " + ec.message());
        path = target;
    }
    // Renaming over a FIFO or a device would destroy it, and over a folder cannot work.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return fail(std::string("is ") + kind_name(st.st_mode) + ", not a file");
    std::filesystem::path dir = path.parent_path();
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".tmp";
    std::string tmpl = (dir / (prefix + "XXXXXX")).string();
    int raw = ::mkstemp(tmpl.data());
    if (raw < 0) return fail(std::string("cannot create a file beside it: ") + std::strerror(errno));
    Fd fd(raw);
    ::fcntl(fd.get(), F_SETFD, FD_CLOEXEC);
    auto give_up = [&](const char* step) {
        std::string why = std::string(step) + ": " + std::strerror(errno);
        ::unlink(tmpl.c_str());
        return fail(why);
    };
    // Keep the permissions the player gave the old file; a new one gets the usual ones.
    ::fchmod(fd.get(), exists ? (st.st_mode & 07777) : 0644);
    if (!write_all(fd.get(), data)) return give_up("write");
    if (::fsync(fd.get()) != 0) return give_up("flush");
    if (!fd.close()) return give_up("close");
    if (::rename(tmpl.c_str(), path.c_str()) != 0) return give_up("rename");
    // The rename is only durable once the folder itself is on disk.
    fsync_dir(dir);
    remove_stale_temps(dir, prefix);
    return true;
}

}  // namespace eng
