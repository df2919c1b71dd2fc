#include "live/GioDesktopPictureProvider.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <memory>
#include <string>

namespace velmora::live {
namespace {

// The settings schemas that carry a "picture-uri" background key, in the order asked.
constexpr const char* kBackgroundSchemas[] = {"org.gnome.desktop.background",
                                              "org.cinnamon.desktop.background"};
constexpr const char* kPictureKey = "picture-uri";

struct GFree {
    void operator()(void* pointer) const { g_free(pointer); }
};
struct GUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};

// The key's text in `schemaId`, or none when the schema or the key is not installed (asking
// GSettings for either would abort the process).
std::optional<std::string> backgroundUri(const char* schemaId) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        g_settings_schema_source_lookup(source, schemaId, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), kPictureKey)) {
        return std::nullopt;
    }
    std::unique_ptr<GSettings, GUnref> settings(
        g_settings_new_full(schema.get(), nullptr, nullptr));
    std::unique_ptr<GVariant, decltype(&g_variant_unref)> value(
        g_settings_get_value(settings.get(), kPictureKey), &g_variant_unref);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(value.get(), nullptr));
}

} // namespace

std::optional<std::filesystem::path>
GioDesktopPictureProvider::desktopPicture(const ui::Screen&) const {
    for (const char* schema : kBackgroundSchemas) {
        if (const auto uri = backgroundUri(schema)) {
            return pictureFile(*uri);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> GioDesktopPictureProvider::pictureFile(std::string_view uri) {
    const std::string text(uri);
    std::unique_ptr<char, GFree> scheme(g_uri_parse_scheme(text.c_str()));
    if (!scheme || g_ascii_strcasecmp(scheme.get(), "file") != 0) {
        return std::nullopt;
    }
    std::unique_ptr<char, GFree> filename(g_filename_from_uri(text.c_str(), nullptr, nullptr));
    if (!filename) {
        return std::nullopt;
    }
    // A device, a pipe or a folder is never decoded; a symbolic link counts as what it names.
    struct stat status {};
    if (::stat(filename.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > largestPictureBytes) {
        return std::nullopt;
    }
    return std::filesystem::path(filename.get());
}

} // namespace velmora::live
