#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace velmora::catalog::testing {

using Entries = std::map<std::string, std::string>;

// A property list of text entries, as XML or in the binary form.
std::string xmlPropertyList(const Entries& entries);
std::string binaryPropertyList(const Entries& entries);

// The bytes of tests/catalog/fixtures/`name`.
std::string fixture(const std::string& name);

// Writes `bytes` to `path`, making the folders above it.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Makes `folder`/`name` (for example "Foo.app") with an Info.plist of `info`; returns its path.
std::filesystem::path makeBundle(const std::filesystem::path& folder, const std::string& name,
                                 const Entries& info, bool binary = false);

// Adds Contents/Resources/<localization>.lproj/InfoPlist.strings in the text form.
void addLocalizedStrings(const std::filesystem::path& bundle, const std::string& localization,
                         const Entries& entries);

} // namespace velmora::catalog::testing
