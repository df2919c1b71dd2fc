#pragma once

#include "base/SystemError.h"

#include <string>

namespace velmora::base::testing {

// The errno of the POSIX SystemError that `call` throws; -1 when it returns normally and
// -2 when it throws an error of another domain.
template <typename Call> long long errnoOf(Call&& call) {
    try {
        call();
    } catch (const SystemError& error) {
        return error.domain() == kPosixErrorDomain ? error.code() : -2;
    }
    return -1;
}

} // namespace velmora::base::testing
