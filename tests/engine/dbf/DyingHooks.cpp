#include "DyingHooks.h"

#include "files/Hooks.h"

#include <csignal>
#include <unistd.h>

namespace dbftest {

namespace {

int g_dieAt = 0;
int g_calls = 0;

bool dieNow()
{
    return ++g_calls == g_dieAt;
}

ssize_t dyingWrite(int fd, const void *buf, size_t size, off_t offset)
{
    if (dieNow()) {
        if (size > 1)
            ::pwrite(fd, buf, size / 2, offset);
        ::raise(SIGKILL);
    }
    return ::pwrite(fd, buf, size, offset);
}

int dyingSync(int fd)
{
    if (dieNow())
        ::raise(SIGKILL);
    return ::fsync(fd);
}

int dyingSyncData(int fd)
{
    if (dieNow())
        ::raise(SIGKILL);
    return ::fdatasync(fd);
}

int dyingRename(const char *from, const char *to)
{
    if (dieNow())
        ::raise(SIGKILL);
    return ::rename(from, to);
}

int dyingUnlink(const char *path)
{
    if (dieNow())
        ::raise(SIGKILL);
    return ::unlink(path);
}

} // namespace

void dieAt(int call)
{
    g_dieAt = call;
    if (call <= 0)
        return;
    files::hooks().pwrite = dyingWrite;
    files::hooks().fsync = dyingSync;
    files::hooks().fdatasync = dyingSyncData;
    files::hooks().rename = dyingRename;
    files::hooks().unlink = dyingUnlink;
}

} // namespace dbftest
