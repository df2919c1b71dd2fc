/*
 * Builds a layout in two passes over one running app number: folders take the first ids, then the
 * rest go onto the pages in turn. The ids have the form used by syntheticRecord(), so both name
 * the same applications.
 */
#pragma once

#include "base/Uuid.h"
#include "core/model/LayoutDocument.h"

#include <string>

namespace velmora::bench {

// A large but valid layout: `appCount` applications over `pageCount` main pages, with
// `folderCount` folders of up to 28 members taking the first applications.
inline core::LayoutDocument makeLargeLayout(int appCount = 1000, int pageCount = 30,
                                            int folderCount = 60) {
    core::LayoutDocument document;
    for (int p = 0; p < pageCount; ++p) {
        document.pages.push_back(core::LayoutPage{base::Uuid::random(), {}});
    }
    const int perFolder = 5;
    int next = 0;
    const auto appID = [](int n) { return "bundle:com.example.app" + std::to_string(n); };
    for (int f = 0; f < folderCount; ++f) {
        core::LayoutFolder folder;
        folder.id = base::Uuid::random();
        folder.name = "Folder " + std::to_string(f);
        core::FolderPage page{base::Uuid::random(), {}};
        for (int m = 0; m < perFolder && next < appCount; ++m) {
            page.appIDs.push_back(appID(next++));
        }
        folder.pages.push_back(std::move(page));
        // Folders go round the pages, so pageCount must be at least 1 here.
        document.pages[f % pageCount].items.push_back(core::LayoutItem::folder(folder.id));
        document.folders.push_back(std::move(folder));
    }
    // By default 60 folders take 300 apps; the other 700 put 24 on each of the first ten pages and
    // 23 on the rest.
    for (int p = 0; next < appCount; ++next, p = (p + 1) % pageCount) {
        document.pages[p].items.push_back(core::LayoutItem::app(appID(next)));
    }
    return document;
}

} // namespace velmora::bench
