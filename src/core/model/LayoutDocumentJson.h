#pragma once

#include "base/Bytes.h"
#include "base/Json.h"
#include "core/model/LayoutDocument.h"

namespace velmora::core {

// The JSON object of a layout document, every key written.
base::Json toJson(const LayoutDocument& document);

// The same JSON form written straight to pretty-printed text with sorted keys, without building
// a tree first: the form the store saves. Throws base::JsonEncodeError for text that is not
// valid UTF-8, which could not be written faithfully.
base::Bytes encodeLayoutDocument(const LayoutDocument& document);

// Reads a layout document; every key is required and unknown keys are ignored. Throws
// base::JsonDecodeError for a missing key, a value of the wrong type or an invalid item. The
// result is not validated.
LayoutDocument decodeLayoutDocument(const base::Json& json);

} // namespace velmora::core
