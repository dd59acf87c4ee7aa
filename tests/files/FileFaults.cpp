/*
 * Holds the table of faults that tests of durable writes run through. Each entry swaps one hook
 * for a function that sets errno and returns -1, as the failing system call would, and carries the
 * error text expected for that errno. An entry leaves the other hooks alone, so the caller has to
 * restore the defaults between entries.
 */
#include "FileFaults.h"

#include <cerrno>
#include <unistd.h>

namespace filefaults {

const std::vector<Fault> &durableWriteFaults()
{
    static const std::vector<Fault> faults = {
        {"temporary file",
         [](files::Hooks &h) {
             h.open = [](const char *path, int flags, mode_t mode) {
                 // Only exclusive creation is refused, which is how the temporary file is made;
                 // other opens, such as that of a folder, go through.
                 if (flags & O_EXCL) {
                     errno = EDQUOT;
                     return -1;
                 }
                 return ::open(path, flags, mode);
             };
         },
         "Disk quota exceeded"},
        {"disk full",
         [](files::Hooks &h) {
             h.pwrite = [](int, const void *, size_t, off_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         },
         "No space left on device"},
        {"flush",
         [](files::Hooks &h) {
             h.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "Input/output error"},
        {"permissions",
         [](files::Hooks &h) {
             h.fchmod = [](int, mode_t) {
                 errno = EPERM;
                 return -1;
             };
         },
         "Operation not permitted"},
        {"lock",
         [](files::Hooks &h) {
             h.lock = [](int, int, struct flock *) {
                 errno = ENOLCK;
                 return -1;
             };
         },
         "No locks available"},
        {"close",
         [](files::Hooks &h) {
             // The descriptor is really closed first, so the test leaks none. errno is set
             // afterwards because the real close may change it.
             h.close = [](int fd) {
                 ::close(fd);
                 errno = EIO;
                 return -1;
             };
         },
         "Input/output error"},
        {"rename",
         [](files::Hooks &h) {
             h.rename = [](const char *, const char *) {
                 // EXDEV is what rename gives across file systems; here it stands in for a rename
                 // that fails after all the data has been written.
                 errno = EXDEV;
                 return -1;
             };
         },
         "Invalid cross-device link"},
    };
    return faults;
}

} // namespace filefaults
