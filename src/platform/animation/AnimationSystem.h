#pragma once
// Runs the scene's animators once a frame, after Update and the timed
// routines (so parameters set in Update take effect in the same frame), and
// keeps each controller file read once.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Subsystem.h"

namespace platform::animation {

class Animator;

class AnimationSystem : public Subsystem {
public:
    // A controller file by its path relative to `assetsDir`, read on first use.
    // Null, with `error` naming the file and the place, when it is broken.
    AnimatorControllerPtr LoadController(const std::filesystem::path& assetsDir,
                                         const std::string& path, std::string& error);
    // Reads a controller file without the cache.
    static AnimatorControllerPtr ReadController(const std::filesystem::path& assetsDir,
                                                const std::string& path, std::string& error);

    void Tweens(World& world) override;

    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);

private:
    std::map<std::filesystem::path, AnimatorControllerPtr> controllers_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace platform::animation
