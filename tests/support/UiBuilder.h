#pragma once
// Builds small user-interface trees in code for tests, and taps and drags them
// through the Input facility the way a finger would.
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvents.h"

namespace testsupport {

class UiBuilder {
public:
    // A screen of `width` x `height` pixels and one canvas at a constant scale.
    explicit UiBuilder(platform::World& world, int width = 1000, int height = 500, float scale = 1)
        : world_(world) {
        world.app.screenWidth = width;
        world.app.screenHeight = height;
        world.app.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        input = &world.Facility<platform::input::Input>();
        events = &world.Facility<platform::ui::UIEvents>();
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<platform::ui::Canvas>();
        canvas->uiScaleMode = platform::ui::ScaleMode::ConstantPixelSize;
        canvas->scaleFactor = scale;
    }

    // An object whose rectangle has its lower-left corner at (x, y) of its
    // parent's rectangle, in canvas units.
    platform::GameObject* Box(const std::string& name, platform::Rect r,
                              platform::GameObject* parent = nullptr) {
        platform::GameObject* o =
            world_.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<platform::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = platform::Vec2(0);
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }
    platform::ui::Image* ImageBox(const std::string& name, platform::Rect r,
                                  platform::GameObject* parent = nullptr) {
        return Box(name, r, parent)->AddComponent<platform::ui::Image>();
    }
    platform::ui::Button* ButtonBox(const std::string& name, platform::Rect r,
                                    platform::GameObject* parent = nullptr) {
        platform::GameObject* o = Box(name, r, parent);
        o->AddComponent<platform::ui::Image>();
        return o->AddComponent<platform::ui::Button>();
    }

    // One frame.
    void Step() { world_.Step(1.0f / 60); }
    void Down(int finger, platform::Vec2 at) {
        input->PushTouch(finger, platform::input::TouchPhase::Began, at);
        Step();
    }
    void MoveTo(int finger, platform::Vec2 at) {
        input->PushTouch(finger, platform::input::TouchPhase::Moved, at);
        Step();
    }
    void Up(int finger, platform::Vec2 at) {
        input->PushTouch(finger, platform::input::TouchPhase::Ended, at);
        Step();
    }
    void Tap(platform::Vec2 at, int finger = 0) {
        Down(finger, at);
        Up(finger, at);
    }

    platform::input::Input* input = nullptr;
    platform::ui::UIEvents* events = nullptr;
    platform::GameObject* canvasObject = nullptr;
    platform::ui::Canvas* canvas = nullptr;

private:
    platform::World& world_;
};

}  // namespace testsupport
