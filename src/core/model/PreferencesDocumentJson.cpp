/*
 * Converts preferences documents of both schemas to JSON and back. The decoders read key by key
 * and throw at the first required one they cannot read, so a caller gets a filled document or an
 * exception, never a half-read one. Enumerations travel as text, written by toString and matched
 * again on reading. Grid ranges and schema numbers are not judged here.
 */
#include "core/model/PreferencesDocumentJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::core {
namespace {

using base::Json;
using base::JsonDecodeError;

// Reads the string at `key` and maps it through `fromString`; any other text is corrupt data.
template <typename Enum>
Enum decodeCase(const Json& object, std::string_view key,
                std::optional<Enum> (*fromString)(std::string_view)) {
    // The text is kept in a named string because both the lookup and the error message below use
    // it.
    const std::string text = base::requireString(object, key);
    if (const std::optional<Enum> value = fromString(text)) {
        return *value;
    }
    // The error carries the key, so a bad "sortMode" can be told from a bad "preferredInput"
    // although both come through here.
    throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, std::string(key),
                          "unknown value \"" + text + "\"");
}

} // namespace

Json toJson(const PreferencesDocument& document) {
    Json json{{"schemaVersion", document.schemaVersion},
              {"entries",
               {{"pinch", document.entries.pinch},
                {"launchpadKey", document.entries.launchpadKey},
                {"hotkey", document.entries.hotkey},
                {"hotCorner", document.entries.hotCorner}}},
              {"showMenuBarIcon", document.showMenuBarIcon},
              {"sortMode", toString(document.sortMode)},
              {"gridColumns", document.gridColumns},
              {"gridRows", document.gridRows},
              {"hideNames", document.hideNames},
              {"legacyRestorePromptShown", document.legacyRestorePromptShown},
              {"loginItemRegistered", document.loginItemRegistered},
              {"onboardingShown", document.onboardingShown},
              {"preferredInput", toString(document.preferredInput)}};
    // This top-level "hotCorner" is the chosen corner as text; the key of the same name inside
    // "entries" is the switch as a boolean. Renaming or merging either one would break the
    // decoder.
    if (document.hotCorner) {
        json["hotCorner"] = toString(*document.hotCorner);
    }
    return json;
}

PreferencesDocument decodePreferencesDocument(const Json& json) {
    const Json& object = base::expectObject(json);
    PreferencesDocument document;
    // The number is taken as it stands, even if it is not the current one; validated() is where it
    // gets compared.
    document.schemaVersion = base::requireInt64(object, "schemaVersion");
    const Json& entries = base::requireObject(object, "entries");
    document.entries.pinch = base::requireBool(entries, "pinch");
    document.entries.launchpadKey = base::requireBool(entries, "launchpadKey");
    document.entries.hotkey = base::requireBool(entries, "hotkey");
    document.entries.hotCorner = base::requireBool(entries, "hotCorner");
    // An absent corner leaves the member at its default of no corner, whatever the switch in
    // "entries" says. That combination is only refused by validated().
    if (const std::optional<std::string> corner = base::optionalString(object, "hotCorner")) {
        document.hotCorner = screenCornerFromString(*corner);
        // Text was present but matched no corner, for example "topleft" instead of "topLeft".
        // Without this check it would pass for a document that has no corner.
        if (!document.hotCorner) {
            throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, "hotCorner",
                                  "unknown value \"" + *corner + "\"");
        }
    }
    document.showMenuBarIcon = base::requireBool(object, "showMenuBarIcon");
    // The function pointer also fixes the Enum type of the template, so the result always fits the
    // member's type.
    document.sortMode = decodeCase(object, "sortMode", &sortModeFromString);
    document.gridColumns = base::requireInt64(object, "gridColumns");
    document.gridRows = base::requireInt64(object, "gridRows");
    document.hideNames = base::requireBool(object, "hideNames");
    document.legacyRestorePromptShown = base::requireBool(object, "legacyRestorePromptShown");
    document.loginItemRegistered = base::requireBool(object, "loginItemRegistered");
    document.onboardingShown = base::requireBool(object, "onboardingShown");
    document.preferredInput = decodeCase(object, "preferredInput", &preferredInputFromString);
    return document;
}

Json toJson(const PreferencesDocumentV1& document) {
    return Json{{"schemaVersion", document.schemaVersion},
                {"gestureEnabled", document.gestureEnabled},
                {"preferredInput", toString(document.preferredInput)}};
}

PreferencesDocumentV1 decodePreferencesDocumentV1(const Json& json) {
    const Json& object = base::expectObject(json);
    PreferencesDocumentV1 document;
    document.schemaVersion = base::requireInt64(object, "schemaVersion");
    document.gestureEnabled = base::requireBool(object, "gestureEnabled");
    document.preferredInput = decodeCase(object, "preferredInput", &preferredInputFromString);
    return document;
}

} // namespace velmora::core
