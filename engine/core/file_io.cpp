#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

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

bool fsync_dir(const std::filesystem::path& dir) {
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0;
}

}  // namespace

FileRead read_file(const std::filesystem::path& path, size_t max_bytes) {
    FileRead r;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        r.status =
            (errno == ENOENT || errno == ENOTDIR) ? FileRead::Status::Missing : FileRead::Status::Error;
        return r;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::Error;
        return r;
    }
    if (size_t(st.st_size) > max_bytes) {
        r.status = FileRead::Status::TooLarge;
        return r;
    }
    r.data.reserve(size_t(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::Error;
            r.data.clear();
            return r;
        }
        if (n == 0) break;
        // The file may grow while it is read; the limit still holds.
        if (r.data.size() + size_t(n) > max_bytes) {
            r.status = FileRead::Status::TooLarge;
            r.data.clear();
            return r;
        }
        r.data.append(buf, size_t(n));
    }
    r.status = FileRead::Status::Ok;
    return r;
}

bool write_file_atomic(const std::filesystem::path& link_or_file, std::string_view data) {
    if (link_or_file.empty() || !link_or_file.has_filename()) return false;
    // A player who keeps the file elsewhere behind a link keeps the link: the file it points to is replaced.
    std::filesystem::path path = link_or_file;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (ec) return false;
        path = target;
    }
    std::filesystem::path dir = path.parent_path();
    const std::string prefix = "." + path.filename().string() + ".tmp";
    std::string tmpl = (dir / (prefix + "XXXXXX")).string();
    int raw = ::mkstemp(tmpl.data());
    if (raw < 0) return false;
    Fd fd(raw);
    ::fcntl(fd.get(), F_SETFD, FD_CLOEXEC);
    auto give_up = [&] {
        ::unlink(tmpl.c_str());
        return false;
    };
    // Keep the permissions the player gave the old file; a new one gets the usual ones.
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd.get(), mode);
    if (!write_all(fd.get(), data)) return give_up();
    if (::fsync(fd.get()) != 0) return give_up();
    if (!fd.close()) return give_up();
    if (::rename(tmpl.c_str(), path.c_str()) != 0) return give_up();
    // The rename is only durable once the folder itself is on disk.
    fsync_dir(dir);
    remove_stale_temps(dir, prefix);
    return true;
}

}  // namespace eng
