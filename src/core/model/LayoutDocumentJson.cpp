/*
 * Translates a layout document to JSON and back. There are two writers: one builds a Json tree,
 * the other streams the bytes directly, so a member added to the format must go into both and into
 * the decoder. Decoding descends from the document to its pages, items, folders and folder pages,
 * and the checks made here throw JsonDecodeError. It covers the form of the data only: uniqueness,
 * size limits and folder references are left to the validation methods of LayoutDocument, which a
 * decoded document still has to pass.
 */
#include "core/model/LayoutDocumentJson.h"

#include "base/JsonWriter.h"

#include <string>
#include <utility>

namespace velmora::core {
namespace {

using base::Json;
using base::JsonDecodeError;

// Takes the key at fault along with the description, so the error says which member was wrong.
[[noreturn]] void corrupted(std::string key, std::string description) {
    throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, std::move(key),
                          std::move(description));
}

// Writes exactly one payload key beside the kind, the shape decodeItem insists on.
Json itemToJson(const LayoutItem& item) {
    if (item.isApp()) {
        return Json{{"kind", "app"}, {"appID", item.appID()}};
    }
    return Json{{"kind", "folder"}, {"folderID", item.folderID().text()}};
}

// The payload keys of the two cases exclude each other; "has the key" counts a null value too.
LayoutItem decodeItem(const Json& value) {
    const Json& object = base::expectObject(value);
    const std::string kind = base::requireString(object, "kind");
    // The kind is read first because it decides which payload key is required and which is
    // forbidden.
    if (kind == "folder") {
        const base::Uuid folderID = base::requireUuid(object, "folderID");
        if (base::hasKey(object, "appID")) {
            corrupted("appID", "kind=folder must not carry appID");
        }
        return LayoutItem::folder(folderID);
    }
    if (kind == "app") {
        std::string appID = base::requireString(object, "appID");
        // An empty id is refused here for main-page items; for folder members the same rule is
        // applied by the document's validation.
        if (appID.empty()) {
            corrupted("appID", "appID must be non-empty");
        }
        if (base::hasKey(object, "folderID")) {
            corrupted("folderID", "kind=app must not carry folderID");
        }
        return LayoutItem::app(std::move(appID));
    }
    // Kinds are compared exactly, so "App" ends up here. No return has to follow, because
    // corrupted() never returns.
    corrupted("kind", "kind must be \"app\" or \"folder\", not \"" + kind + "\"");
}

LayoutPage decodePage(const Json& value) {
    const Json& object = base::expectObject(value);
    LayoutPage page;
    page.id = base::requireUuid(object, "id");
    // Items are appended in array order, which is their order on the page. An empty array gives an
    // empty page.
    for (const Json& item : base::requireArray(object, "items")) {
        page.items.push_back(decodeItem(item));
    }
    return page;
}

FolderPage decodeFolderPage(const Json& value) {
    const Json& object = base::expectObject(value);
    FolderPage page;
    page.id = base::requireUuid(object, "id");
    for (const Json& appID : base::requireArray(object, "appIDs")) {
        page.appIDs.push_back(base::expectString(appID));
    }
    return page;
}

LayoutFolder decodeFolder(const Json& value) {
    const Json& object = base::expectObject(value);
    LayoutFolder folder;
    folder.id = base::requireUuid(object, "id");
    folder.name = base::requireString(object, "name");
    const std::string role = base::requireString(object, "role");
    const std::optional<FolderRole> parsedRole = folderRoleFromString(role);
    // An unknown role is an error rather than a fallback to user, so a file with an unfamiliar
    // role is not quietly changed when it is saved again.
    if (!parsedRole) {
        corrupted("role", "role must be \"user\" or \"games\", not \"" + role + "\"");
    }
    folder.role = *parsedRole;
    for (const Json& page : base::requireArray(object, "pages")) {
        folder.pages.push_back(decodeFolderPage(page));
    }
    return folder;
}

} // namespace

// Builds the tree from the inside out: each inner array is completed, then moved into its parent
// to avoid copying it. Without pages or folders the arrays are still present but empty, as the
// decoder requires both keys.
Json toJson(const LayoutDocument& document) {
    Json pages = Json::array();
    for (const LayoutPage& page : document.pages) {
        Json items = Json::array();
        for (const LayoutItem& item : page.items) {
            items.push_back(itemToJson(item));
        }
        pages.push_back(Json{{"id", page.id.text()}, {"items", std::move(items)}});
    }
    Json folders = Json::array();
    for (const LayoutFolder& folder : document.folders) {
        Json folderPages = Json::array();
        for (const FolderPage& page : folder.pages) {
            folderPages.push_back(Json{{"id", page.id.text()}, {"appIDs", page.appIDs}});
        }
        // The role is stored as text, not as the enumerator's number, so reordering the
        // enumerators does not change the meaning of stored files.
        folders.push_back(Json{{"id", folder.id.text()},
                               {"name", folder.name},
                               {"role", toString(folder.role)},
                               {"pages", std::move(folderPages)}});
    }
    return Json{{"schemaVersion", document.schemaVersion},
                {"revision", document.revision},
                {"pages", std::move(pages)},
                {"folders", std::move(folders)}};
}

// Writes straight from the document without building a tree first. Each begin call needs its
// matching end call at the same nesting level, and each key is followed by exactly one value,
// array or object.
base::Bytes encodeLayoutDocument(const LayoutDocument& document) {
    // Keys in byte order, the order toJson's objects keep them in.
    base::JsonWriter out;
    out.beginObject();
    out.key("folders");
    out.beginArray();
    for (const LayoutFolder& folder : document.folders) {
        // The order of keys is set by hand here: a new member has to be inserted at its sorted
        // place, as pages stands between name and role, and not simply at the end.
        out.beginObject();
        out.key("id");
        out.value(folder.id.text());
        out.key("name");
        out.value(folder.name);
        out.key("pages");
        out.beginArray();
        for (const FolderPage& page : folder.pages) {
            out.beginObject();
            out.key("appIDs");
            out.beginArray();
            for (const std::string& appID : page.appIDs) {
                out.value(appID);
            }
            out.endArray();
            out.key("id");
            out.value(page.id.text());
            out.endObject();
        }
        out.endArray();
        out.key("role");
        out.value(toString(folder.role));
        out.endObject();
    }
    out.endArray();
    out.key("pages");
    out.beginArray();
    for (const LayoutPage& page : document.pages) {
        out.beginObject();
        out.key("id");
        out.value(page.id.text());
        out.key("items");
        out.beginArray();
        for (const LayoutItem& item : page.items) {
            out.beginObject();
            // The payload key comes before the kind in both branches, since "appID" and "folderID"
            // both sort before "kind".
            if (item.isApp()) {
                out.key("appID");
                out.value(item.appID());
                out.key("kind");
                out.value("app");
            } else {
                out.key("folderID");
                out.value(item.folderID().text());
                out.key("kind");
                out.value("folder");
            }
            out.endObject();
        }
        out.endArray();
        out.endObject();
    }
    out.endArray();
    // The two numbers come last only because of their names; the decoder looks members up by key
    // and does not depend on their position.
    out.key("revision");
    out.value(document.revision);
    out.key("schemaVersion");
    out.value(document.schemaVersion);
    out.endObject();
    return out.take();
}

// Reads the version without judging it, so documents of the earlier and the current form both pass
// through here. The caller then chooses between validated() and validatedLegacyV1().
LayoutDocument decodeLayoutDocument(const Json& json) {
    const Json& object = base::expectObject(json);
    LayoutDocument document;
    document.schemaVersion = base::requireInt64(object, "schemaVersion");
    // Read as unsigned 64-bit to match the field, while the schema version is signed.
    document.revision = base::requireUInt64(object, "revision");
    for (const Json& page : base::requireArray(object, "pages")) {
        document.pages.push_back(decodePage(page));
    }
    for (const Json& folder : base::requireArray(object, "folders")) {
        document.folders.push_back(decodeFolder(folder));
    }
    return document;
}

} // namespace velmora::core
