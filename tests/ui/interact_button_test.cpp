// The night's and seasonal interact buttons say what a press will do with
// what the cross-hair is on, in the chosen language, as the story's pick
// button does.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeInteractController.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "seasonal/ChristmasIntractController.h"
#include "support/WorldSteps.h"
#include "ui/PickButtonLabel.h"

namespace {

struct Aimed {
    const char* tag;
    bool nightDoor;  // a night door is known by its controller, not a tag
    const char* label;
};

struct SceneCase {
    const char* name;
    int scene;
    std::vector<Aimed> cases;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

class InteractButton : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
        world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json",
                            "scenes/night.json", "scenes/seasonal.json"});
        ASSERT_TRUE(world.LoadSceneIndexNow(GetParam().scene));
        Frames(3);
    }
    void TearDown() override { game::ResetProcessState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(testsupport::kFrameStep);
    }
    // Points the hands at `aimed`; their own ray holds still so it does not
    // aim elsewhere and hide the button.
    void Aim(platform::GameObject* aimed) {
        if (auto* night = world.FindObjectOfType<NewModeInteractController>(true)) {
            night->SetEnabled(false);
            night->currentItem = aimed;
        }
        if (auto* seasonal = world.FindObjectOfType<ChristmasIntractController>(true)) {
            seasonal->SetEnabled(false);
            seasonal->currentItem = aimed;
        }
    }
    platform::World world;
};

TEST_P(InteractButton, SaysWhatAPressWillDo) {
    platform::GameObject* button = testsupport::LiveObject(world, "InteractButton");
    ASSERT_NE(button, nullptr);
    // The night shows its controls once the intro is over: shown here at once.
    for (platform::Transform* t = &button->transform(); t; t = t->parent())
        t->gameObject().SetActive(true);
    auto* label = button->GetComponent<PickButtonLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->label);
    auto shown = [&] { return label->label->GetComponent<platform::ui::Text>()->text; };

    for (const Aimed& c : GetParam().cases) {
        auto* thing = world.CreateObject(c.tag);
        thing->tag = c.tag;
        if (c.nightDoor) thing->AddComponent<NewModeDoorController>();
        Aim(thing);
        Frames(2);
        EXPECT_EQ(shown(), c.label) << c.tag;
    }

    ASSERT_TRUE(platform::localization::Localization::Of(world).SetSelectedLocale("de"));
    Frames(2);
    EXPECT_EQ(shown(), "Aufheben") << "the last case, in German";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, InteractButton,
    ::testing::Values(SceneCase{"Night",
                                game::scenes::Night,
                                {{"Untagged", true, "Open"},
                                 {"Baby", false, "Talk"},
                                 {"Recipe", false, "Read"},
                                 {"Place", false, "Put down"},
                                 {"BakeOven", false, "Bake"},
                                 {"FinishNight", false, "Go to bed"},
                                 {"TimeMachine", false, "Put in"},
                                 {"Broom", false, "Pick up"}}},
                      SceneCase{"Seasonal",
                                game::scenes::Seasonal,
                                {{"Door", false, "Open"},
                                 {"PlaceObject", false, "Put down"},
                                 {"Object", false, "Pick up"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
