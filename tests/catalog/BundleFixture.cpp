/*
 * Builds small app bundles on disk for the catalog tests and loads stored fixture files. Entries
 * become an XML or binary property list through libplist, and writeFile puts them in place. Read
 * and write problems are thrown as exceptions, so a test stops at its setup instead of failing
 * later for an unclear reason.
 */
#include "catalog/BundleFixture.h"

#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::catalog::testing {

namespace {

// The caller must free the result with plist_free. Each string node belongs to the dictionary once
// it is set, so freeing the dictionary frees them too.
plist_t dictionaryOf(const Entries& entries) {
    plist_t dictionary = plist_new_dict();
    for (const auto& [key, value] : entries) {
        plist_dict_set_item(dictionary, key.c_str(), plist_new_string(value.c_str()));
    }
    return dictionary;
}

} // namespace

std::string xmlPropertyList(const Entries& entries) {
    plist_t dictionary = dictionaryOf(entries);
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(dictionary, &text, &length);
    std::string out(text, length);
    plist_to_xml_free(text);
    plist_free(dictionary);
    return out;
}

// Binary data can contain NUL bytes, so the string is built from the returned length. The
// library's buffer is copied first and then released with its matching free function.
std::string binaryPropertyList(const Entries& entries) {
    plist_t dictionary = dictionaryOf(entries);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dictionary, &bytes, &length);
    std::string out(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(dictionary);
    return out;
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(VELMORA_CATALOG_FIXTURES) / name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the fixture " + name);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // An ofstream does not create folders, so the parents have to exist before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::filesystem::path makeBundle(const std::filesystem::path& folder, const std::string& name,
                                 const Entries& info, bool binary) {
    const auto bundle = folder / name;
    // Info.plist is written even when there are no entries, as an empty dictionary.
    writeFile(bundle / "Contents/Info.plist",
              binary ? binaryPropertyList(info) : xmlPropertyList(info));
    return bundle;
}

void addLocalizedStrings(const std::filesystem::path& bundle, const std::string& localization,
                         const Entries& entries) {
    std::string text = "/* Localized versions of Info.plist keys */\n";
    for (const auto& [key, value] : entries) {
        // Keys and values are inserted without escaping, so a quote or backslash in them must
        // already be escaped by the caller.
        text += "\"" + key + "\" = \"" + value + "\";\n";
    }
    // For the localization "de" this gives Contents/Resources/de.lproj/InfoPlist.strings.
    writeFile(bundle / "Contents/Resources" / (localization + ".lproj") / "InfoPlist.strings",
              text);
}

} // namespace velmora::catalog::testing
