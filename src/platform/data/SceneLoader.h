#pragma once
// Scene and prefab files.
//
// A scene file:  { "name": "Story", "objects": [ <object>, ... ] }
// A prefab file: { "root": <object> }
// An object:
//   { "id": "player", "name": "Player", "tag": "Player", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "id": "...", "enabled": true, <field>: <value> } ],
//     "children": [ <object>, ... ] }
// or a prefab instance:
//   { "prefab": "prefabs/crib.json", "id": "crib", <any object key but components/children>,
//     "overrides": [ { "path": "Mattress", "active": false,
//                      "components": { "Renderer": { <field>: <value> } },
//                      "add": [ <component> ], "children": [ <object> ] } ] }
// A field named like a key of the component entry ("id", "type", "enabled")
// goes in the entry's "fields" object: {"type": "MachineItem", "fields": {"id": "motor"}}.
// References are {"ref": "<id>"}; ids inside a prefab instance are reached as
// "<instance id>/<inner id>". Loading is all or nothing: the first error stops
// it and nothing of the file enters the scene.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace platform {
class World;
class GameObject;
}  // namespace platform

namespace platform::data {

struct LoadError {
    std::string file;
    std::string objectPath;  // "House/Kitchen/Fridge"
    std::string field;       // "BoxCollider.size", or empty
    int line = 0;            // 0 when unknown
    std::string message;
    int column = 0;          // with `line`, for syntax errors
    std::string ToString() const;
};

// A scene file and every prefab it uses, read and parsed (any thread). The
// parsed trees are shared with the parse cache: a file whose text has not
// changed since it was last parsed is not parsed again.
struct SceneSource {
    std::string name;
    std::filesystem::path file;
    std::filesystem::path assetsDir;
    std::shared_ptr<const Json> root;
    std::map<std::string, std::shared_ptr<const Json>> prefabs;  // by path relative to the assets folder
    std::map<std::string, std::string> texts;  // raw text by file, for line numbers
    std::optional<LoadError> error;
};

bool ParseScene(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                SceneSource& out, LoadError& error);

// Builds the objects of a parsed scene, dormant (no lifecycle calls yet), and
// resolves every reference. On failure nothing is left behind.
bool BuildScene(World& world, const SceneSource& source, std::vector<GameObject*>& roots,
                LoadError& error);

// Reads and builds a prefab (path relative to the assets folder); dormant root or null.
GameObject* BuildPrefab(World& world, const std::string& prefabPath, LoadError& error);

}  // namespace platform::data
