/*
 * Checks how an errno number turns into an error value and how two errors compare. The equality
 * test builds one error with a cause and then changes one part at a time, so a comparison that
 * skips a part makes its own line fail.
 */
#include "base/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace velmora::base {
namespace {

TEST(SystemErrorTest, FromErrnoCarriesThePosixDomainCodeAndText) {
    const SystemError error = SystemError::fromErrno(ENOENT);
    EXPECT_EQ(error.domain(), kPosixErrorDomain);
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_EQ(error.localizedDescription(), "No such file or directory");
    EXPECT_STREQ(error.what(), "No such file or directory");
    EXPECT_TRUE(error.isPosix(ENOENT));
    EXPECT_FALSE(error.isPosix(EACCES));
    EXPECT_EQ(error.underlying(), nullptr);
}

TEST(SystemErrorTest, FromErrnoDescribesAnUnknownNumber) {
    // A number without a system message still has to show up in the text, so that a log reader can
    // tell which error it was.
    const SystemError error = SystemError::fromErrno(98765);
    EXPECT_EQ(error.code(), 98765);
    EXPECT_NE(error.localizedDescription().find("98765"), std::string::npos);
}

TEST(SystemErrorTest, EqualityComparesEveryFieldAndTheWholeChain) {
    // Each call makes a new object, so equal causes sit behind different pointers, and comparing
    // the pointers would fail the first check below.
    const auto cause = [](std::int64_t code) {
        return std::make_shared<const SystemError>("NSPOSIXErrorDomain", code, "cause");
    };
    const SystemError base("NSCocoaErrorDomain", 4, "gone", cause(2));

    EXPECT_EQ(base, SystemError("NSCocoaErrorDomain", 4, "gone", cause(2)));
    EXPECT_NE(base, SystemError("NSPOSIXErrorDomain", 4, "gone", cause(2)));
    EXPECT_NE(base, SystemError("NSCocoaErrorDomain", 5, "gone", cause(2)));
    EXPECT_NE(base, SystemError("NSCocoaErrorDomain", 4, "lost", cause(2)));
    EXPECT_NE(base, SystemError("NSCocoaErrorDomain", 4, "gone", cause(13)));
    EXPECT_NE(base, SystemError("NSCocoaErrorDomain", 4, "gone"));
    // The same pair the other way round: either side may be the one without a cause.
    EXPECT_NE(SystemError("NSCocoaErrorDomain", 4, "gone"), base);

    // Puts the differing code two levels below the top, where a comparison that stops at the
    // direct cause would miss it.
    const auto deep = [&](std::int64_t code) {
        return std::make_shared<const SystemError>("NSCocoaErrorDomain", 1, "middle", cause(code));
    };
    EXPECT_EQ(SystemError("D", 1, "top", deep(2)), SystemError("D", 1, "top", deep(2)));
    EXPECT_NE(SystemError("D", 1, "top", deep(2)), SystemError("D", 1, "top", deep(3)));
}

} // namespace
} // namespace velmora::base
