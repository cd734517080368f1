/*
 * Turns a sprite name from scene data into either a built-in shape or an existing file under the
 * assets folder. The field codec reads the JSON and passes the name to Resolve, which asks
 * FindSpriteFile and keeps the name as usable or as missing. A bad name is logged and loading
 * continues, while a value of the wrong JSON type throws.
 */
#include "platform/ui/Sprite.h"

#include <array>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"

namespace platform::ui {

namespace {

// The extensions the interface drawer tries for a name without one.
constexpr std::array<const char*, 2> kImageExtensions{".png", ".jpg"};

}  // namespace

bool IsBuiltInSprite(std::string_view name) {
    return name == "circle" || name == "Circle" || name == "knob" || name == "Knob";
}

std::filesystem::path FindSpriteFile(const std::filesystem::path& assetsDir, std::string_view name,
                                     std::string& problem) {
    // Checked before joining, because the path operator / drops its left side when the right side
    // is absolute.
    if (!IsRelativeInside(name)) {
        problem = "is not a path inside the assets folder";
        return {};
    }
    // A bare name lives in sprites/; anything with a folder or an extension is a path.
    const bool bare = name.find('/') == std::string_view::npos && name.find('.') == std::string_view::npos;
    // "lock" becomes sprites/lock, but "lock.png" counts as a path and is looked for directly in
    // the assets folder.
    const std::string rel = bare ? "sprites/" + std::string(name) : std::string(name);
    const std::filesystem::path base = assetsDir / rel;
    // With an error code, is_regular_file reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (base.has_extension()) {
        if (std::filesystem::is_regular_file(base, ec)) return base;
        problem = "has no image file " + base.string();
        return {};
    }
    // The order decides: when both lock.png and lock.jpg exist, the .png is used.
    for (const char* ext : kImageExtensions) {
        std::filesystem::path file = base;
        file += ext;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    problem = "is no built-in shape (circle, knob) and has no image file " + base.string() +
              ".png or .jpg";
    return {};
}

// At most one of name_ and missing_ is non-empty afterwards. The file found is only proof that the
// name works: the name is stored, not the path.
std::string SpriteName::Resolve(std::string name, const std::filesystem::path& assetsDir) {
    missing_.clear();
    if (name.empty() || IsBuiltInSprite(name)) {
        name_ = std::move(name);
        return {};
    }
    std::string problem;
    if (FindSpriteFile(assetsDir, name, problem).empty()) {
        name_.clear();
        missing_ = std::move(name);
        return problem;
    }
    name_ = std::move(name);
    return {};
}

}  // namespace platform::ui

namespace platform::data {

void FieldCodec<ui::SpriteName>::Read(const Json& j, ui::SpriteName& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = ui::SpriteName();
        return;
    }
    if (!j.is_string()) throw ReadError(std::string("expected a sprite name, got ") + JsonKind(j));
    std::filesystem::path assets = ctx.assetsDir;
    // The context's own folder wins; the world's is used only when the context gives none.
    if (assets.empty() && ctx.world()) assets = ctx.world()->assetsDir();
    const std::string problem = v.Resolve(j.get<std::string>(), assets);
    if (!problem.empty())
        log::Error("{}: sprite '{}' {}; a magenta stand-in takes its place",
                   ctx.where.empty() ? std::string("a scene") : ctx.where, v.missing(), problem);
}

Json FieldCodec<ui::SpriteName>::Write(const ui::SpriteName& v) {
    return v.isMissing() ? v.missing() : v.name();
}

}  // namespace platform::data
