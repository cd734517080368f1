#pragma once
// One screen of the menu scene, as the designer lists it in MenuManager.menus:
// the name it is opened by, its panel, whether opening it first shows the
// imitation loading overlay or the big banner, and an optional object (a
// backdrop) shown and hidden together with it.
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/scene/GameObject.h"

struct Menu {
    std::string menuName;  // compared for exact, case-sensitive equality
    platform::Ref<platform::GameObject> myMenu;
    bool isLoading = false;
    bool bigBanner = false;
    platform::Ref<platform::GameObject> menuObject;  // may be absent

    static void Reflect(platform::data::StructFields<Menu>& s) {
        s.Field("menuName", &Menu::menuName);
        s.Field("myMenu", &Menu::myMenu);
        s.Field("isLoading", &Menu::isLoading);
        s.Field("bigBanner", &Menu::bigBanner);
        s.Field("menuObject", &Menu::menuObject);
    }
};
