#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::base {

// A 128-bit universally unique identifier. Written as canonical 36-character upper-case
// text; parsing accepts either case.
class Uuid {
public:
    // The nil UUID (all zero).
    constexpr Uuid() = default;
    explicit constexpr Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random (version 4) UUID from the kernel's random source.
    static Uuid random();
    // The UUID written in `text` (8-4-4-4-12 hex digits, either case), or nothing.
    static std::optional<Uuid> parse(std::string_view text);

    // Canonical upper-case text, for example "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string text() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace velmora::base

template <> struct std::hash<velmora::base::Uuid> {
    std::size_t operator()(const velmora::base::Uuid& uuid) const noexcept;
};
