/*
 * Works out a bundle's description while keeping track of the files and folders it rests on. One
 * Scope serves one reading: `inside` takes the status of path components before anything is
 * opened, `use` marks what was then read or listed, and `signature` turns those statuses into a
 * record to compare later. Because a status is older than the bytes read after it, a change during
 * the reading shows up as a difference afterwards. A link or a file-system error leaves the
 * reading without a signature, but what was gathered is still passed on. Choosing a language is
 * separate text matching on folder names.
 */
#include "catalog/BundleReader.h"

#include "base/SystemError.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora::catalog {

namespace {

namespace fs = std::filesystem;

// Changes only A to Z, whatever the process locale, so the bytes of a UTF-8 name outside ASCII
// stay as they are.
std::string lowercasedAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// Lower case with "_" as "-", and the old English names of a few localisations as their codes.
std::string canonicalTag(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> legacyNames{{
        {"english", "en"},
        {"french", "fr"},
        {"german", "de"},
        {"japanese", "ja"},
        {"spanish", "es"},
        {"italian", "it"},
        {"dutch", "nl"},
    }};
    std::string tag = lowercasedAscii(name);
    std::replace(tag.begin(), tag.end(), '_', '-');
    // The whole tag must match: "English" becomes "en", while "english-uk" is returned unchanged.
    for (const auto& [legacy, code] : legacyNames) {
        if (tag == legacy) {
            return std::string(code);
        }
    }
    return tag;
}

// "de-ch" gives "de". Without a "-", find returns npos and substr keeps the whole tag.
std::string languageOf(const std::string& tag) {
    return tag.substr(0, tag.find('-'));
}

// Looks at the characters only, not at the order or length of the subtags.
bool isLanguageTag(std::string_view tag) {
    return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool endsWithLproj(std::string_view name) {
    constexpr std::string_view suffix = ".lproj";
    // The size test comes first because the subtraction would wrap around for a shorter name.
    // Being strict, it also refuses a bare ".lproj", so the name left after cutting the suffix is
    // never empty.
    return name.size() > suffix.size() &&
           lowercasedAscii(name.substr(name.size() - suffix.size())) == suffix;
}

} // namespace

// The paths checked inside one bundle. Every status taken is remembered, so that "Contents"
// and "Contents/Resources" are examined once per bundle and the reading's signature can be
// made from them.
class BundleReader::Scope {
public:
    // Keeps references only, so the file system and the bundle path must outlive the scope.
    Scope(const base::FileSystem& fileSystem, const fs::path& bundle)
        : fileSystem_(fileSystem), bundle_(bundle) {}

    const fs::path& bundle() const { return bundle_; }

    // Walks `relative` from the bundle downwards, recording a status for each prefix until one is
    // missing or is a link. A path that is returned need not exist, so callers must still expect
    // the read to fail.
    std::optional<fs::path> inside(const fs::path& relative) {
        // Joining an absolute path with "/" would discard the bundle path altogether.
        if (relative.empty() || relative.has_root_path()) {
            return std::nullopt;
        }
        for (const auto& component : relative) {
            if (!isPlainName(component.native())) {
                return std::nullopt;
            }
        }
        const fs::path candidate = bundle_ / relative;
        std::string prefix;
        try {
            for (const auto& component : relative) {
                if (!prefix.empty()) {
                    prefix += '/';
                }
                prefix += component.native();
                const auto& status = seen(prefix).status;
                if (!status) {
                    return candidate; // the rest does not exist, so no link can lead out
                }
                // Resolving the full candidate once covers any further links behind this one, so
                // the walk ends here and later components get no status of their own.
                if (status->type == base::FileType::symbolicLink) {
                    trusted_ = false; // the answer depends on where the link leads
                    return resolvesInside(candidate) ? std::optional(candidate) : std::nullopt;
                }
            }
        } catch (const base::SystemError&) {
            trusted_ = false;
            return std::nullopt;
        }
        return candidate;
    }

    // The reading used the bytes or the entries of `relative`, a path `inside` checked.
    void use(const std::string& relative) {
        // `relative` must be spelt as `inside` built its prefixes, with single "/" between
        // components, or it is not found.
        for (auto& path : seen_) {
            if (path.relative == relative) {
                path.used = true;
                return;
            }
        }
        trusted_ = false; // used without a status taken before
    }

    // A read or a listing failed; what it would give next time is not known.
    void distrust() { trusted_ = false; }

    // What the reading depended on; nothing when it depended on more than the bundle's own
    // folders and files.
    std::optional<BundleSignature> signature() const {
        if (!trusted_) {
            return std::nullopt;
        }
        // Folders come before what is inside them, so each one's part is known when its
        // entries are.
        std::vector<std::string_view> recorded;
        // The views point into the strings of `seen_`, which does not change while the signature
        // is built.
        const auto isRecorded = [&](std::string_view relative) {
            return std::find(recorded.begin(), recorded.end(), relative) != recorded.end();
        };
        BundleSignature signature;
        for (const auto& path : seen_) {
            const auto slash = path.relative.rfind('/');
            const bool inBundleFolder = slash == std::string::npos;
            // For a bundle with a German localisation, "Contents" is left out, as its folder is
            // the bundle. "Contents/Info.plist" and "Contents/Resources" go in.
            // "Contents/Resources/de.lproj" and an icon file beside it are left out, since the
            // status of the listed folder covers them, but
            // "Contents/Resources/de.lproj/InfoPlist.strings" goes in because it was read.
            if (path.used || (!inBundleFolder &&
                              !isRecorded(std::string_view(path.relative).substr(0, slash)))) {
                recorded.push_back(path.relative);
                signature.add(path.path, path.status);
            }
        }
        return signature;
    }

private:
    struct Seen {
        std::string relative;
        fs::path path; // in the bundle
        std::optional<base::FileStatus> status;
        bool used = false; // its bytes read or its entries listed
    };

    // The status of `relative`, taken the first time it is asked for.
    Seen& seen(const std::string& relative) {
        for (auto& path : seen_) {
            if (path.relative == relative) {
                return path;
            }
        }
        fs::path path = bundle_ / relative;
        // Taken before the entry is added, so a status that throws leaves no half-filled entry
        // behind.
        auto status = fileSystem_.status(path);
        return seen_.emplace_back(Seen{relative, std::move(path), std::move(status)});
    }

    bool resolvesInside(const fs::path& candidate) const {
        std::error_code error;
        // The bundle may itself be reached through a link, so both sides are resolved before they
        // are compared.
        const fs::path root = fs::canonical(bundle_, error);
        if (error) {
            return false;
        }
        // Unlike canonical, this accepts a path whose last parts do not exist.
        const fs::path resolved = fs::weakly_canonical(candidate, error);
        if (error) {
            return false;
        }
        // Compares whole components: from "/A/Foo.app", the path "/A/Foo.app2/x" is
        // "../Foo.app2/x" and so outside, though it begins with the same text.
        const fs::path inside = resolved.lexically_relative(root);
        return !inside.empty() && *inside.begin() != "..";
    }

    const base::FileSystem& fileSystem_;
    const fs::path& bundle_;
    std::vector<Seen> seen_ = {}; // a few paths per bundle, so a list
    // Once false it stays false for the rest of the reading.
    bool trusted_ = true;
};

BundleReader::BundleReader(const base::FileSystem& fileSystem,
                           std::vector<std::string> preferredLanguages)
    : fileSystem_(fileSystem), preferredLanguages_(std::move(preferredLanguages)) {}

BundleInfo BundleReader::read(const fs::path& bundle) const {
    Scope scope(fileSystem_, bundle);
    return read(scope);
}

std::optional<BundleInfo> BundleReader::read(const fs::path& bundle,
                                             std::optional<BundleSignature>& signature) const {
    Scope scope(fileSystem_, bundle);
    BundleInfo info = read(scope);
    // Assigned before either return, replacing whatever the caller had there.
    signature = scope.signature();
    if (!info.information || !signature) {
        // Nothing read, or something failed: a bundle removed meanwhile is no bundle without
        // an Info.plist. A bundle that cannot be examined is not taken for gone.
        try {
            const auto status = fileSystem_.status(bundle);
            if (!status || status->type != base::FileType::directory) {
                return std::nullopt;
            }
        } catch (const base::SystemError&) {
        }
    }
    return info;
}

// Stops early with an empty description when there is no usable Info.plist, since both the
// localisation and the icon depend on its contents.
BundleInfo BundleReader::read(Scope& scope) const {
    BundleInfo info;
    const auto plistPath = scope.inside("Contents/Info.plist");
    if (!plistPath) {
        return info;
    }
    try {
        info.information = InfoDictionary::fromPropertyList(
            fileSystem_.readAll(*plistPath, kMaxPropertyListBytes));
        // Marked before the result of parsing is looked at, so a file that was read but could not
        // be parsed still counts as a dependency, and replacing it makes the signature out of
        // date.
        scope.use("Contents/Info.plist");
    } catch (const base::SystemError&) {
        scope.distrust();
        return info;
    }
    if (!info.information) {
        return info;
    }
    info.localized = readLocalized(scope, *info.information);
    if (auto iconFile = info.information->text("CFBundleIconFile");
        iconFile && isPlainName(*iconFile)) {
        // "AppIcon" becomes "AppIcon.icns", while "App.v2" already has a "." and is kept as it is.
        if (iconFile->find('.') == std::string::npos) {
            *iconFile += ".icns";
        }
        // May name a file that does not exist, because `inside` accepts missing paths.
        info.iconURL = scope.inside(fs::path("Contents/Resources") / *iconFile);
    }
    return info;
}

// Returns nothing when the folder cannot be listed, no localisation fits or the table cannot be
// read; the caller then still has the Info.plist values.
std::optional<InfoDictionary> BundleReader::readLocalized(Scope& scope,
                                                          const InfoDictionary& information) const {
    const auto resources = scope.inside("Contents/Resources");
    if (!resources) {
        return std::nullopt;
    }
    std::vector<std::string> folders;   // "de.lproj"
    std::vector<std::string> available; // "de", in the same order
    try {
        for (auto& name : fileSystem_.list(*resources)) {
            if (endsWithLproj(name)) {
                // 6 is the length of ".lproj". The copy must be made before the next line moves
                // the name away.
                available.push_back(name.substr(0, name.size() - 6));
                folders.push_back(std::move(name));
            }
        }
        // Marked even if no localisation fits below: a folder added later changes this status and
        // so leads to a new reading.
        scope.use("Contents/Resources");
    } catch (const base::SystemError&) {
        scope.distrust();
        return std::nullopt;
    }
    const auto chosen = chooseLocalization(available, preferredLanguages_,
                                           information.text("CFBundleDevelopmentRegion"));
    if (!chosen) {
        return std::nullopt;
    }
    // The chosen name is a copy of one in `available`, so the search finds it. Should "de.lproj"
    // and "de.LPROJ" both exist, the first one listed is taken.
    const auto index = static_cast<std::size_t>(
        std::find(available.begin(), available.end(), *chosen) - available.begin());
    const fs::path relative = fs::path("Contents/Resources") / folders[index] / "InfoPlist.strings";
    const auto strings = scope.inside(relative);
    if (!strings) {
        return std::nullopt;
    }
    try {
        auto dictionary =
            InfoDictionary::fromStringsTable(fileSystem_.readAll(*strings, kMaxPropertyListBytes));
        scope.use(relative.native());
        return dictionary;
    } catch (const base::SystemError&) {
        scope.distrust();
        return std::nullopt;
    }
}

std::optional<fs::path> BundleReader::pathInside(const fs::path& bundle,
                                                 const fs::path& relative) const {
    // A scope of its own for each call, so the statuses are taken afresh.
    Scope scope(fileSystem_, bundle);
    return scope.inside(relative);
}

// NUL is refused because system calls take the path as a C string and would end it there.
bool BundleReader::isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Tries each language fully before the next, so a near match for an earlier one beats an exact
// match for a later one: with "de-AT" and "en" available, the preferences "de-CH", "en" give
// "de-AT".
std::optional<std::string>
BundleReader::chooseLocalization(const std::vector<std::string>& available,
                                 const std::vector<std::string>& preferred,
                                 const std::optional<std::string>& developmentRegion) {
    std::vector<std::pair<std::string, std::string>> candidates; // (tag, folder name)
    for (const auto& name : available) {
        candidates.emplace_back(canonicalTag(name), name);
    }
    // Makes the choice independent of the listing order. Equal tags are ordered by folder name, so
    // "English" comes before "en".
    std::sort(candidates.begin(), candidates.end());
    std::vector<std::string> wanted = preferred;
    // Tried last, after the user's own languages; "en" stands in only when the region is absent.
    wanted.push_back(developmentRegion.value_or("en"));
    for (const auto& language : wanted) {
        const std::string tag = canonicalTag(language);
        // An empty tag would have an empty base, which matches names beginning with "-" or "_".
        if (tag.empty()) {
            continue;
        }
        const std::string base = languageOf(tag);
        for (const auto& [candidate, name] : candidates) {
            if (candidate == tag) {
                return name;
            }
        }
        // For "de-CH", plain "de" is preferred to another region's variant.
        for (const auto& [candidate, name] : candidates) {
            if (candidate == base) {
                return name;
            }
        }
        // Takes the first in sorted order: "de-at" before "de-de".
        for (const auto& [candidate, name] : candidates) {
            if (languageOf(candidate) == base) {
                return name;
            }
        }
    }
    return std::nullopt;
}

// LANGUAGE "de_CH:en" with LANG "en_US.UTF-8" gives "de-CH", "en", "en-US".
std::vector<std::string> BundleReader::languagesFromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& variable) {
    std::vector<std::string> languages;
    auto add = [&](std::string_view entry) {
        // Drops the encoding and modifier, so "de_DE.UTF-8@euro" becomes "de_DE" and "C.UTF-8"
        // becomes "C", which the next test rejects.
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (entry == "C" || entry == "POSIX" || !isLanguageTag(entry)) {
            return;
        }
        std::string tag(entry);
        std::replace(tag.begin(), tag.end(), '_', '-');
        if (std::find(languages.begin(), languages.end(), tag) == languages.end()) {
            languages.push_back(std::move(tag));
        }
    };
    if (const auto list = variable("LANGUAGE"); list && !list->empty()) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            // Empty items, as in "de::en", reach `add` and are dropped there as no language tag.
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = variable(name); value && !value->empty()) {
            add(*value);
            // The first variable with a value decides, even if it adds nothing: LC_ALL set to "C"
            // hides LANG.
            break;
        }
    }
    return languages;
}

} // namespace velmora::catalog
