/*
 * Sorts the errno value of a failed read or write into the FileFault that a message can name; a
 * number without a case of its own becomes access_error.
 */
#include "base/errors.h"

#include <cerrno>

FileFault read_fault(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return FileFault::permission_denied;
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return FileFault::not_found;
        case EISDIR:
            return FileFault::folder;
        case ENODEV:
        case ENXIO:  // what opening a socket, or a device with nothing behind it, gives
            return FileFault::not_regular;
        default:
            return FileFault::access_error;
    }
}

// ENOENT has no case here, so a missing folder gives access_error, where read_fault would say
// not_found.
FileFault write_fault(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFault::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileFault::permission_denied;
        default:
            return FileFault::access_error;
    }
}
