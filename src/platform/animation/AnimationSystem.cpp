/*
 * Keeps the list of enabled animators and evaluates each once per frame, and serves controller
 * files from a cache keyed by path. Animators enter and leave the list as they are enabled and
 * disabled.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/scene/World.h"

namespace platform::animation {

AnimatorControllerPtr AnimationSystem::ReadController(const std::filesystem::path& assetsDir,
                                                      const std::string& path, std::string& error) {
    if (!IsRelativeInside(path)) {
        error = "controller path '" + path + "' must stay inside the assets folder";
        return nullptr;
    }
    const std::filesystem::path file = assetsDir / path;
    // Passing an error code makes a failed file query count as a missing file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no controller file " + file.string();
        return nullptr;
    }
    auto controller = AnimatorController::Load(file, error);
    if (controller) controller->path = path;
    return controller;
}

AnimatorControllerPtr AnimationSystem::LoadController(const std::filesystem::path& assetsDir,
                                                      const std::string& path, std::string& error) {
    // Normalizing lets two spellings of one path, such as "a/../b" and "b", share one cached
    // controller.
    const std::filesystem::path key = (assetsDir / path).lexically_normal();
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    // Broken files are not cached: a fixed file is picked up on the next load.
    AnimatorControllerPtr controller = ReadController(assetsDir, path, error);
    if (controller) controllers_.emplace(key, controller);
    return controller;
}

// A second entry would evaluate the animator twice a frame and play it at double speed.
void AnimationSystem::AddAnimator(Animator& animator) {
    for (const Ref<Animator>& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimationSystem::RemoveAnimator(Animator& animator) {
    // References whose animator no longer exists are swept out on the same pass.
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return a.get() == &animator || !a; });
}

void AnimationSystem::Tweens(World& world) {
    if (animators_.empty()) return;
    // A copy: an animation event may switch animators on or off.
    const std::vector<Ref<Animator>> animators = animators_;
    // Each entry is checked again just before its turn, since an earlier animator's event may have
    // destroyed or disabled it after the copy was made.
    for (const Ref<Animator>& ref : animators)
        if (Animator* a = ref.get(); a && a->isActiveAndEnabled())
            world.SafeCall(*a, "Animator", [&] {
                a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime
                                ? world.time.unscaledDeltaTime
                                : world.time.deltaTime);
            });
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace platform::animation
