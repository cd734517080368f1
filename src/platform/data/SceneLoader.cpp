/*
 * Loads scenes in two stages. ParseScene reads the scene file and the prefabs it uses, directly or
 * through other prefabs, into a SceneSource without touching a World; BuildScene then turns that
 * source into dormant objects with components and fields. BuildPrefab does both for a single
 * prefab. References are collected while building and resolved at the end, so one may point at
 * something later in the file. Errors travel as a thrown Failure and leave the public functions as
 * a LoadError, with the objects built so far discarded.
 */
#include "platform/data/SceneLoader.h"

#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::data {

// Unknown parts are left out. A full error reads "a.json:3:7: object 'Door/Lock', field
// 'Key.size': text"; without a line, the column is dropped too, since alone it would read as a
// line.
std::string LoadError::ToString() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    if (line > 0 && column > 0) out += fmt::format(":{}", column);
    if (!objectPath.empty()) out += fmt::format(": object '{}'", objectPath);
    if (!field.empty()) out += fmt::format(", field '{}'", field);
    out += ": " + message;
    return out;
}

namespace {

constexpr int kMaxPrefabDepth = 16;

// Thrown from deep inside the recursive walks and caught in ParseScene, BuildScene and
// BuildPrefab, so the levels between need not pass an error up.
struct Failure {
    LoadError error;
};

[[noreturn]] void Fail(std::string file, std::string path, std::string field, std::string message) {
    throw Failure{LoadError{std::move(file), std::move(path), std::move(field), 0, std::move(message)}};
}

// Binary mode keeps the bytes as they are on disk, so the cache compares the file's exact content.
// False means the file could not be opened; an empty file gives an empty text and true.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::optional<Json> ParseOrFail(const std::string& text, const std::string& file) {
    JsonSyntaxError syntax;
    auto json = ParseJson(text, syntax);
    if (!json)
        throw Failure{LoadError{file, "", "", static_cast<int>(syntax.line), "invalid JSON: " + syntax.what,
                                static_cast<int>(syntax.column)}};
    return json;
}

// Parsed files by path, kept while their text stays the same: the story scene
// and its prefabs are read again at every level load. Loads run on any
// thread, so the cache is locked; the trees in it are never changed.
class ParseCache {
public:
    // A broken file throws the loader's Failure and is not kept.
    std::shared_ptr<const Json> Parse(const std::string& file, const std::string& text) {
        {
            // The lock covers the lookup but not the parsing below, so a large file does not hold
            // up other threads. Two threads may parse the same text at once; the later one
            // replaces the entry with an equal tree.
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(file); it != entries_.end() && it->second.text == text)
                return it->second.json;
        }
        auto json = ParseOrFail(text, file);
        auto shared = std::make_shared<const Json>(std::move(*json));
        std::lock_guard lock(mutex_);
        // Clearing frees no tree still in use, because each SceneSource holds its own shared
        // pointers. The check comes before the insert, so the map never exceeds 64 entries.
        if (entries_.size() >= kMaxEntries) entries_.clear();  // tools that read many files
        entries_[file] = Entry{text, shared};
        return shared;
    }

private:
    static constexpr std::size_t kMaxEntries = 64;
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> json;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

std::shared_ptr<const Json> ParseCached(const std::string& file, const std::string& text) {
    // Never destroyed: a background load may still be parsing while the
    // process exits.
    static ParseCache* cache = new ParseCache;
    return cache->Parse(file, text);
}

// Reads one prefab and, recursively, the prefabs it uses.
void CollectPrefabs(const Json& object, const std::string& file, const std::filesystem::path& assetsDir,
                    SceneSource& out, std::vector<std::string>& stack);

// Adds one prefab to `out`, then the prefabs inside it. `stack` holds the paths being read right
// now, outermost first; `fromFile` is the file that names this prefab and gets the blame for a bad
// path.
void LoadPrefab(const std::string& path, const std::string& fromFile, const std::filesystem::path& assetsDir,
                SceneSource& out, std::vector<std::string>& stack) {
    // Must come before the `out.prefabs` test: a prefab is entered there before its contents are
    // walked. With A using B and B using A, the second visit to A would otherwise return quietly
    // and BuildObject would later go round the loop.
    if (std::find(stack.begin(), stack.end(), path) != stack.end())
        Fail(fromFile, "", "prefab", "prefab '" + path + "' includes itself");
    if (static_cast<int>(stack.size()) >= kMaxPrefabDepth)
        Fail(fromFile, "", "prefab", "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth));
    if (out.prefabs.count(path)) return;
    // The test is on the text, so two dots in a row are refused anywhere in the path, in
    // "a..b.json" as well as in "../b.json".
    if (path.find("..") != std::string::npos || std::filesystem::path(path).is_absolute())
        Fail(fromFile, "", "prefab", "prefab path '" + path + "' must stay inside the assets folder");
    const auto full = assetsDir / path;
    std::string text;
    if (!ReadText(full, text)) Fail(fromFile, "", "prefab", "cannot open prefab '" + path + "'");
    auto json = ParseCached(full.string(), text);
    if (!json->is_object() || !json->contains("root") || !(*json)["root"].is_object())
        Fail(full.string(), "", "", "a prefab file must be an object with a \"root\" object");
    // The key is the same string BuildObject passes on as the file of this prefab's objects, which
    // is how LineOf finds the text. ParseCached still needed the text, so it is moved only now.
    out.texts[full.string()] = std::move(text);
    out.prefabs[path] = json;
    stack.push_back(path);
    CollectPrefabs((*json)["root"], full.string(), assetsDir, out, stack);
    stack.pop_back();
}

// Visits the places where an object may stand: the object itself, its children, and children added
// by overrides. Apart from a "prefab" that is not a string, wrong shapes are passed over here,
// since the Builder refuses them later with the object's path in the message.
void CollectPrefabs(const Json& object, const std::string& file, const std::filesystem::path& assetsDir,
                    SceneSource& out, std::vector<std::string>& stack) {
    if (!object.is_object()) return;
    if (auto it = object.find("prefab"); it != object.end()) {
        if (!it->is_string()) Fail(file, "", "prefab", "\"prefab\" must be a path");
        LoadPrefab(it->get<std::string>(), file, assetsDir, out, stack);
    }
    auto walkChildren = [&](const Json& list) {
        if (list.is_array())
            for (const Json& child : list) CollectPrefabs(child, file, assetsDir, out, stack);
    };
    if (auto it = object.find("children"); it != object.end()) walkChildren(*it);
    if (auto it = object.find("overrides"); it != object.end() && it->is_array())
        for (const Json& o : *it)
            if (auto c = o.find("children"); c != o.end()) walkChildren(*c);
}

// ---- building ----------------------------------------------------------------

// A component entry's sub-object of fields, for names the entry itself uses.
constexpr const char* kNestedFields = "fields";

// A key outside this set stops the load, so a misspelling such as "postion" is reported instead of
// ignored.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position",
                                           "rotation", "scale", "components", "children",
                                           "prefab", "overrides"};
// Lacks "id", "prefab" and "overrides": an override changes an object that exists, and cannot give
// it another id or turn it into an instance.
const std::set<std::string> kOverrideKeys = {"path", "name", "tag", "layer", "active", "position",
                                             "rotation", "scale", "components", "add", "children"};

// Builds the objects of one SceneSource. Call BuildObject for each top object, then ResolveRefs,
// then Commit; without Commit the destructor discards what was made. The source is held by
// reference and must outlive the Builder.
class Builder {
public:
    Builder(World& world, const SceneSource& source) : world_(world), source_(source), ctx_(&world) {
        ctx_.assetsDir = source.assetsDir;
    }

    // Adopt takes a child out of both lists, so only the tops of the unfinished trees are passed
    // to DiscardDormant.
    ~Builder() {
        if (committed_) return;
        for (GameObject* root : built_) world_.DiscardDormant(root);
        for (GameObject* root : pendingRoots_) world_.DiscardDormant(root);
    }

    // Builds one object and everything under it; the result has no parent until AddChildren adopts
    // it. `idPrefix` keeps the ids of prefab instances apart: "hinge" in a prefab placed with id
    // "door1" is stored as "door1/hinge", and the scene refers to it by that name. `file` and the
    // paths made from object names serve the error messages.
    GameObject* BuildObject(const Json& j, const std::string& file, const std::string& parentPath,
                            const std::string& idPrefix, int depth) {
        if (!j.is_object()) Fail(file, parentPath, "", "an object must be a JSON object");
        // A prefab instance takes two levels, one for itself and one for the prefab's root, so
        // nested prefabs use up the 64 faster than plain children.
        if (depth > 64) Fail(file, parentPath, "", "objects nest too deep");
        const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                           : std::string("Object");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) Fail(file, path, it.key(), "unknown object key");

        GameObject* object = nullptr;
        std::string id;
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                Fail(file, path, "id", "an id must be a non-empty string");
            id = idPrefix + it->get<std::string>();
        }

        if (auto it = j.find("prefab"); it != j.end()) {
            if (j.contains("components") || j.contains("children"))
                Fail(file, path, "prefab", "a prefab instance changes its contents through \"overrides\"");
            const std::string prefabPath = it->get<std::string>();
            auto prefab = source_.prefabs.find(prefabPath);
            if (prefab == source_.prefabs.end()) Fail(file, path, "prefab", "prefab '" + prefabPath + "' was not read");
            const std::string prefabFile = (source_.assetsDir / prefabPath).string();
            // An instance without an id gets a numbered prefix such as "#1/", so two of them can
            // hold the same inner ids without a clash.
            const std::string innerPrefix = id.empty() ? idPrefix + "#" + std::to_string(++anonymous_) + "/" : id + "/";
            // The prefab's root is built with its own values first, then the instance's keys go on
            // top, then its overrides. The later step wins, so this order must stay.
            object = BuildObject((*prefab->second)["root"], prefabFile, parentPath, innerPrefix, depth + 1);
            ApplyCommon(*object, j, file, path);
            if (auto o = j.find("overrides"); o != j.end()) ApplyOverrides(*object, *o, file, path, innerPrefix, depth);
        } else {
            if (j.contains("overrides")) Fail(file, path, "overrides", "only a prefab instance has overrides");
            object = world_.CreateDormant(name);
            // The root of a top-level prefab instance is built at depth 1 but with an empty parent
            // path, so it goes to built_ too. Other objects wait in pendingRoots_, where the
            // destructor finds them if a failure comes before they are adopted.
            if (parentPath.empty() || depth == 0) built_.push_back(object);
            else pendingRoots_.push_back(object);
            ApplyCommon(*object, j, file, path);
            if (auto c = j.find("components"); c != j.end()) AddComponents(*object, *c, file, path, idPrefix);
            if (auto c = j.find("children"); c != j.end()) AddChildren(*object, *c, file, path, idPrefix, depth);
        }
        // For an instance this is a second name: "door1" and the prefab root's own "door1/root"
        // lead to the same object. A null component means the id stands for the object itself.
        if (!id.empty()) {
            if (ids_.count(id)) Fail(file, path, "id", "id '" + id + "' is used twice");
            ids_[id] = RefTarget{object, nullptr};
        }
        return object;
    }

    // Touches only the keys that are present, so the same code can fill a new object and later
    // change an instance or an override's target without resetting the rest.
    void ApplyCommon(GameObject& o, const Json& j, const std::string& file, const std::string& path) {
        try {
            if (auto it = j.find("name"); it != j.end()) {
                if (!it->is_string()) throw ReadError("a name must be a string");
                o.name = it->get<std::string>();
            }
            if (auto it = j.find("tag"); it != j.end()) {
                if (!it->is_string()) throw ReadError("a tag must be a string");
                o.tag = it->get<std::string>();
            }
            if (auto it = j.find("layer"); it != j.end()) {
                // NumberAs alone would accept 3.0, so the integer test comes first. A whole number
                // beyond int, such as 2147483648, gives nullopt and ends in the same message as
                // 32.
                const auto layer = it->is_number_integer() ? NumberAs<int>(*it) : std::nullopt;
                if (!layer || *layer < 0 || *layer > 31) throw ReadError("a layer is a whole number 0..31");
                o.layer = *layer;
            }
            if (auto it = j.find("active"); it != j.end()) {
                bool active = true;
                FieldCodec<bool>::Read(*it, active, ctx_);
                o.SetActive(active);
            }
            if (auto it = j.find("position"); it != j.end()) {
                Vec3 p;
                FieldCodec<Vec3>::Read(*it, p, ctx_);
                if (!math::IsFinite(p)) throw ReadError("position is not finite");
                o.transform().SetLocalPosition(p);
            }
            if (auto it = j.find("rotation"); it != j.end()) {
                Quat q;
                FieldCodec<Quat>::Read(*it, q, ctx_);
                if (!math::IsFinite(q)) throw ReadError("rotation is not finite");
                o.transform().SetLocalRotation(q);
            }
            if (auto it = j.find("scale"); it != j.end()) {
                Vec3 s;
                FieldCodec<Vec3>::Read(*it, s, ctx_);
                if (!math::IsFinite(s)) throw ReadError("scale is not finite");
                o.transform().SetLocalScale(s);
            }
        } catch (const ReadError& e) {
            Fail(file, path, "", e.what());
        } catch (const Json::exception& e) {
            Fail(file, path, "", e.what());
        }
    }

    void AddComponents(GameObject& o, const Json& list, const std::string& file, const std::string& path,
                       const std::string& idPrefix) {
        if (!list.is_array()) Fail(file, path, "components", "\"components\" must be a list");
        for (const Json& c : list) AddComponent(o, c, file, path, idPrefix);
    }

    void AddComponent(GameObject& o, const Json& c, const std::string& file, const std::string& path,
                      const std::string& idPrefix) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(file, path, "components", "a component needs a \"type\" name");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (!type) Fail(file, path, typeName, "unknown component type '" + typeName + "'");
        // Attached before its fields are read, so the object already owns the component if one of
        // them fails.
        Component* component = o.AddComponent(type->create());
        if (auto it = c.find("enabled"); it != c.end()) {
            if (!it->is_boolean()) Fail(file, path, typeName + ".enabled", "expected true or false");
            component->SetEnabled(it->get<bool>());
        }
        ReadFields(*component, *type, c, file, path, idPrefix);
        if (auto it = c.find("id"); it != c.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                Fail(file, path, typeName + ".id", "an id must be a non-empty string");
            const std::string id = idPrefix + it->get<std::string>();
            if (ids_.count(id)) Fail(file, path, typeName + ".id", "id '" + id + "' is used twice");
            ids_[id] = RefTarget{&o, component};
        }
    }

    // `idPrefix`: references in these fields are relative to the file they were written in.
    void ReadFields(Component& component, const TypeInfo& type, const Json& fields, const std::string& file,
                    const std::string& path, const std::string& idPrefix) {
        if (!fields.is_object()) Fail(file, path, type.name, "component fields must be an object");
        // Json keeps its keys sorted, so fields are set in alphabetical order, not in the order of
        // the file.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "id" || key == "enabled") continue;
            if (key == kNestedFields) {
                // Fields whose names the entry itself uses ("id") are written in here.
                if (!it->is_object()) Fail(file, path, type.name + "." + key, "\"fields\" must be an object");
                for (auto nested = it->begin(); nested != it->end(); ++nested)
                    ReadField(component, type, nested.key(), nested.value(), file, path, idPrefix);
                continue;
            }
            ReadField(component, type, key, it.value(), file, path, idPrefix);
        }
    }

    // Reads one value, then completes the references it made: the codec leaves them in
    // ctx_.pending() with the id as written, and the loop at the end adds the prefix and the
    // place.
    void ReadField(Component& component, const TypeInfo& type, const std::string& key, const Json& value,
                   const std::string& file, const std::string& path, const std::string& idPrefix) {
        const FieldInfo* field = type.FindField(key);
        if (!field) Fail(file, path, type.name + "." + key, "unknown field of " + type.name);
        // A field read again (a prefab instance's override) replaces the value, and with it
        // the places the earlier reading's references were to be written to: drop those.
        std::vector<std::size_t>& earlier = fieldRefs_[{&component, key}];
        // The entries stay in the list because fieldRefs_ holds positions in it, which a removal
        // would shift. The replacement returns an empty string, which ResolveRefs takes as
        // success.
        for (std::size_t i : earlier) ctx_.pending()[i].assign = [](const RefTarget&) { return std::string(); };
        earlier.clear();
        const std::size_t before = ctx_.pending().size();
        ctx_.where = file + ": " + path + ": " + type.name + "." + key;
        try {
            field->read(component, value, ctx_);
        } catch (const ReadError& e) {
            Fail(file, path, type.name + "." + key, e.what());
        } catch (const Json::exception& e) {
            // A codec that met a JSON type it did not check for: still the file's fault.
            Fail(file, path, type.name + "." + key, e.what());
        }
        for (std::size_t i = before; i < ctx_.pending().size(); ++i) {
            // ResolveRefs splits this at the line breaks again, so the order of path, field and
            // file must match there.
            ctx_.pending()[i].where = path + "\n" + type.name + "." + key + "\n" + file;
            // With the prefix "door1/" a reference to "hinge" becomes "door1/hinge", the key under
            // which the target is entered in ids_. Starting at `before` keeps the prefix from
            // being added twice to references of earlier fields.
            ctx_.pending()[i].id = idPrefix + ctx_.pending()[i].id;
            fieldRefs_[{&component, key}].push_back(i);
        }
    }

    void AddChildren(GameObject& o, const Json& list, const std::string& file, const std::string& path,
                     const std::string& idPrefix, int depth) {
        if (!list.is_array()) Fail(file, path, "children", "\"children\" must be a list");
        for (const Json& child : list) {
            GameObject* c = BuildObject(child, file, path, idPrefix, depth + 1);
            Adopt(o, *c);
        }
    }

    // An adopted child must leave both lists, or it would be handed out as a scene root or
    // discarded apart from its parent. worldPositionStays is false because the file gives local
    // values, which have to survive the change of parent.
    void Adopt(GameObject& parent, GameObject& child) {
        pendingRoots_.erase(std::remove(pendingRoots_.begin(), pendingRoots_.end(), &child), pendingRoots_.end());
        built_.erase(std::remove(built_.begin(), built_.end(), &child), built_.end());
        child.transform().SetParent(&parent.transform(), /*worldPositionStays=*/false);
    }

    // Entries apply in list order, each on the result of those before. A missing or empty "path"
    // means the instance's root. Within an entry the object's own keys come first, then changes to
    // existing components, then added components and children.
    void ApplyOverrides(GameObject& root, const Json& list, const std::string& file, const std::string& path,
                        const std::string& innerPrefix, int depth) {
        if (!list.is_array()) Fail(file, path, "overrides", "\"overrides\" must be a list");
        for (const Json& o : list) {
            if (!o.is_object()) Fail(file, path, "overrides", "an override must be an object");
            for (auto it = o.begin(); it != o.end(); ++it)
                if (!kOverrideKeys.count(it.key())) Fail(file, path, "overrides." + it.key(), "unknown override key");
            std::string target = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
            GameObject* object = &root;
            if (!target.empty()) {
                Transform* t = root.transform().Find(target);
                if (!t) Fail(file, path, "overrides", "the prefab has no child '" + target + "'");
                object = &t->gameObject();
            }
            const std::string objectPath = target.empty() ? path : path + "/" + target;
            ApplyCommon(*object, o, file, objectPath);
            if (auto c = o.find("components"); c != o.end()) {
                if (!c->is_object()) Fail(file, objectPath, "components", "override components by type name");
                for (auto it = c->begin(); it != c->end(); ++it) {
                    const TypeInfo* type = Registry::Global().Find(it.key());
                    if (!type) Fail(file, objectPath, it.key(), "unknown component type '" + it.key() + "'");
                    Component* component = nullptr;
                    for (const auto& existing : object->components()) {
                        const Component& candidate = *existing;
                        // The exact type has to match, so a component of a derived type does not
                        // count. With two of the same type, the first one is changed.
                        if (std::type_index(typeid(candidate)) == type->type) {
                            component = existing.get();
                            break;
                        }
                    }
                    if (!component) Fail(file, objectPath, it.key(), "the prefab object has no " + it.key());
                    if (auto e = it->find("enabled"); e != it->end() && e->is_boolean()) component->SetEnabled(e->get<bool>());
                    // An override is written in the file that holds the instance, so its
                    // references take that file's prefix, not the prefab's. From a scene, one that
                    // points inside the instance is written in full, as "door1/hinge".
                    ReadFields(*component, *type, *it, file, objectPath, outerPrefix(innerPrefix));
                }
            }
            // Components and children added by the instance use the scene's own ids.
            if (auto a = o.find("add"); a != o.end()) AddComponents(*object, *a, file, objectPath, outerPrefix(innerPrefix));
            if (auto c = o.find("children"); c != o.end()) AddChildren(*object, *c, file, objectPath, outerPrefix(innerPrefix), depth);
        }
    }

    // Relies on the trailing slash that BuildObject puts on each inner prefix. An instance placed
    // directly in a scene has "door1/", where no other slash is left, and the result is the
    // scene's empty prefix.
    std::string outerPrefix(const std::string& innerPrefix) const {
        // "a/b/" → "a/": the prefix of the file that holds the instance.
        std::string p = innerPrefix.substr(0, innerPrefix.size() - 1);
        auto slash = p.rfind('/');
        return slash == std::string::npos ? "" : p.substr(0, slash + 1);
    }

    // Has to run after the last BuildObject, since an id may be entered later than the first
    // reference to it.
    void ResolveRefs(const std::map<std::string, std::string>& texts) {
        for (auto& pending : ctx_.pending()) {
            // where = "path\nfield\nfile"
            std::string path, field, file;
            std::istringstream in(pending.where);
            std::getline(in, path);
            std::getline(in, field);
            std::getline(in, file);
            auto it = ids_.find(pending.id);
            if (it == ids_.end()) {
                LoadError e{file, path, field, 0, "reference to unknown id '" + pending.id + "'"};
                e.line = LineOf(texts, file, pending.id);
                throw Failure{e};
            }
            std::string problem = pending.assign(it->second);
            if (!problem.empty()) Fail(file, path, field, "reference '" + pending.id + "': " + problem);
        }
    }

    static int LineOf(const std::map<std::string, std::string>& texts, const std::string& file,
                      const std::string& id) {
        auto t = texts.find(file);
        if (t == texts.end()) return 0;
        const std::string bare = id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1);
        const std::string needle = "\"" + bare + "\"";
        const auto pos = t->second.find("\"ref\"");
        for (auto p = t->second.find(needle, pos == std::string::npos ? 0 : pos); p != std::string::npos;
             p = t->second.find(needle, p + 1)) {
            const auto lineStart = t->second.rfind('\n', p);
            const std::string line = t->second.substr(lineStart == std::string::npos ? 0 : lineStart, p - (lineStart == std::string::npos ? 0 : lineStart));
            if (line.find("\"ref\"") != std::string::npos)
                return static_cast<int>(std::count(t->second.begin(), t->second.begin() + static_cast<long>(p), '\n')) + 1;
        }
        return 0;
    }

    std::vector<GameObject*>& roots() { return built_; }
    // Call only once ResolveRefs has succeeded: from here on the destructor discards nothing and
    // the objects are the caller's.
    void Commit() { committed_ = true; }

private:
    World& world_;
    const SceneSource& source_;
    ReadContext ctx_;
    // Full ids, prefix included. Objects and components share this one table, so an object and a
    // component in the same file cannot have the same id.
    std::unordered_map<std::string, RefTarget> ids_;
    // The pending references each component field's latest reading made.
    std::map<std::pair<const Component*, std::string>, std::vector<std::size_t>> fieldRefs_;
    // Objects without a parent: built_ ends up as the list of scene roots, pendingRoots_ holds
    // those still waiting to be adopted.
    std::vector<GameObject*> built_;
    std::vector<GameObject*> pendingRoots_;
    // Counts over the whole build, not per file, so no two unnamed instances get the same number.
    int anonymous_ = 0;
    bool committed_ = false;
};

}  // namespace

// On failure `out` may already hold some texts and prefabs, but its root is still unset, because
// that is assigned last.
bool ParseScene(const std::filesystem::path& file, const std::filesystem::path& assetsDir, SceneSource& out,
                LoadError& error) {
    out = SceneSource{};
    out.file = file;
    out.assetsDir = assetsDir;
    try {
        std::string text;
        if (!ReadText(file, text)) Fail(file.string(), "", "", "cannot open scene file");
        auto json = ParseCached(file.string(), text);
        if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
            Fail(file.string(), "", "", "a scene file must be an object with an \"objects\" list");
        out.name = json->contains("name") && (*json)["name"].is_string() ? (*json)["name"].get<std::string>()
                                                                        : file.stem().string();
        out.texts[file.string()] = std::move(text);
        std::vector<std::string> stack;
        for (const Json& object : (*json)["objects"]) CollectPrefabs(object, file.string(), assetsDir, out, stack);
        out.root = std::move(json);
        return true;
    } catch (const Failure& f) {
        error = f.error;
        return false;
    }
}

// Expects a source filled by a successful ParseScene, which has checked that "objects" is a list.
// `roots` is written on success only; on failure the Builder's destructor discards the partly
// built objects.
bool BuildScene(World& world, const SceneSource& source, std::vector<GameObject*>& roots, LoadError& error) {
    Builder builder(world, source);
    try {
        for (const Json& object : (*source.root)["objects"])
            builder.BuildObject(object, source.file.string(), "", "", 0);
        builder.ResolveRefs(source.texts);
    } catch (const Failure& f) {
        error = f.error;
        return false;
    }
    roots = builder.roots();
    builder.Commit();
    return true;
}

// Parses and builds in one call and returns null on failure. The prefab is built with an empty id
// prefix, so its ids stand as written. source.root stays unset, as the Builder does not read it.
GameObject* BuildPrefab(World& world, const std::string& prefabPath, LoadError& error) {
    SceneSource source;
    source.assetsDir = world.assetsDir();
    // Has to give the same string as the full path in LoadPrefab, the key of source.texts, or
    // LineOf would find no text for this file.
    source.file = world.assetsDir() / prefabPath;
    try {
        std::vector<std::string> stack;
        LoadPrefab(prefabPath, prefabPath, world.assetsDir(), source, stack);
    } catch (const Failure& f) {
        error = f.error;
        return nullptr;
    }
    Builder builder(world, source);
    GameObject* root = nullptr;
    try {
        root = builder.BuildObject((*source.prefabs[prefabPath])["root"], source.file.string(), "", "", 0);
        builder.ResolveRefs(source.texts);
    } catch (const Failure& f) {
        error = f.error;
        return nullptr;
    }
    builder.Commit();
    return root;
}

}  // namespace platform::data
