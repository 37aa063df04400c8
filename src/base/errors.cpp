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
        case ENODEV:
            return FileFault::not_found;
        default:
            return FileFault::access_error;
    }
}
