/* Loaded with LD_PRELOAD into a program under test, it makes the disk look
 * full at a chosen point, for files whose path holds FAILWRITE_MATCH:
 *   FAILWRITE_AFTER=N   writes succeed for N bytes in all, then fail with
 *                       ENOSPC (a write across the limit is cut short there)
 *   FAILWRITE_AT=close  every write succeeds, but close fails with EIO
 *   FAILWRITE_AT=fsync  every write succeeds, but fsync fails with ENOSPC
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

static long long written;

static int matches(int fd) {
    const char *match = getenv("FAILWRITE_MATCH");
    char link[64], path[4096];
    if (!match || fd < 0)
        return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return strstr(path, match) != NULL;
}

static int failsAt(const char *point) {
    const char *at = getenv("FAILWRITE_AT");
    return at && strcmp(at, point) == 0;
}

/* How much of count may still be written; -1 when no limit applies. */
static long long allowance(int fd, size_t count) {
    const char *after = getenv("FAILWRITE_AFTER");
    if (!after || !matches(fd))
        return -1;
    const long long left = atoll(after) - written;
    return left <= 0 ? 0 : (left < (long long)count ? left : (long long)count);
}

ssize_t write(int fd, const void *data, size_t count) {
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    const long long allowed = allowance(fd, count);
    if (allowed == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t done = real(fd, data, allowed < 0 ? count : (size_t)allowed);
    if (done > 0 && allowed >= 0)
        written += done;
    return done;
}

ssize_t writev(int fd, const struct iovec *parts, int count) {
    static ssize_t (*real)(int, const struct iovec *, int);
    if (!real)
        real = (ssize_t(*)(int, const struct iovec *, int))dlsym(RTLD_NEXT, "writev");
    if (allowance(fd, 1) < 0)
        return real(fd, parts, count);
    /* Part by part through write(), so that the limit applies within them. */
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t done = write(fd, parts[i].iov_base, parts[i].iov_len);
        if (done < 0)
            return total > 0 ? total : -1;
        total += done;
        if ((size_t)done < parts[i].iov_len)
            break;
    }
    return total;
}

int close(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const int failing = failsAt("close") && matches(fd);
    const int result = real(fd);
    if (failing && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (failsAt("fsync") && matches(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd);
}
