#pragma once

#include "base/Json.h"
#include "core/model/PreferencesDocument.h"
#include "core/model/PreferencesDocumentV1.h"

namespace velmora::core {

// The JSON object of a preferences document; "hotCorner" is left out when there is none.
base::Json toJson(const PreferencesDocument& document);
// Reads a preferences document; every key but "hotCorner" is required (null reads as no corner)
// and unknown keys are ignored. Throws base::JsonDecodeError. The result is not validated.
PreferencesDocument decodePreferencesDocument(const base::Json& json);

// The JSON object of a schema-1 preferences document.
base::Json toJson(const PreferencesDocumentV1& document);
// Reads a schema-1 preferences document; every key is required. Throws base::JsonDecodeError.
PreferencesDocumentV1 decodePreferencesDocumentV1(const base::Json& json);

} // namespace velmora::core
