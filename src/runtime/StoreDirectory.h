#pragma once

#include "base/FileSystem.h"
#include "runtime/BundleInfo.h"
#include "storage/StoreMigration.h"
#include "storage/UserDefaults.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::runtime {

// Where the run keeps its documents: one folder inside the user's Application Support folder,
// named by the bundle or by default. Under the default name an older store is first migrated
// into place; under a custom name nothing is migrated. Main thread; nothing here fails.
struct StoreDirectory {
    StoreDirectory() = delete;

    // What resolving decided.
    struct Resolution {
        std::filesystem::path directory = {}; // the store directory of this run
        // The migration's outcome; present exactly when the default name is in use.
        std::optional<storage::StoreMigration::Result> migration = std::nullopt;
    };

    // The name used when the bundle names none that is usable.
    static constexpr std::string_view defaultName = "com.quillhaven.velmora";
    // The diagnostics log's folder inside the store directory.
    static constexpr std::string_view logsFolderName = "Logs";

    // The bundle's PAStoreDirectoryName trimmed of blanks and tabs at both ends, when it is not
    // empty, holds no "/" and no control character and does not begin with "."; otherwise the
    // default name.
    static std::string storeDirectoryName(const BundleInfo& info);

    // Application Support: $XDG_DATA_HOME when it is absolute, otherwise the home folder's
    // ".local/share" (HOME when absolute, else the user database's home, else "/").
    static std::filesystem::path
    applicationSupportDirectory(const std::optional<std::string>& xdgDataHome,
                                const std::optional<std::string>& home);
    // The same from this process's environment.
    static std::filesystem::path applicationSupportDirectory();

    // Chooses the store directory inside `applicationSupport`. Under a custom name it is that
    // folder, and nothing is created or moved. Under the default name the migration runs with
    // the live operations over `fileManager` and, when `standardDefaults` is given, carries the
    // global shortcut over in the user defaults of the bundle's identifier.
    static Resolution resolveProductStore(const BundleInfo& info,
                                          const std::filesystem::path& applicationSupport,
                                          base::FileSystem& fileManager,
                                          storage::UserDefaults* standardDefaults);
};

} // namespace velmora::runtime
