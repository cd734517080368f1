/*
 * Checks the UI controls by sending pointer events at screen positions and reading back values,
 * tints, rectangles and the listeners' records. LoadedButtons loads a scene file with a wired
 * button and a dropdown, while other tests put single controls on a UiBuilder canvas. Input goes
 * through the builder's Down, MoveTo, Up and Tap, and Step runs a frame where a change made in
 * code has to take effect first. A Recorder component counts the calls that arrive through an
 * event's persistent list, as opposed to listeners added in code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "platform/app/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/Recorder.h"
#include "support/TempFiles.h"
#include "support/UiBuilder.h"

using platform::GameObject;
using platform::Rect;
using platform::Vec2;
using platform::World;
using testsupport::Recorder;
using testsupport::UiBuilder;
namespace ui = platform::ui;

namespace {

const std::string kControlsData = NL_TEST_DATA_DIR;

// Loads the button scene and keeps pointers to the objects the tests use. They belong to the
// world, which therefore has to outlive this struct.
struct LoadedButtons {
    explicit LoadedButtons(World& world) : b(world) {
        // A failed ASSERT returns from its function, which a constructor does not allow, so EXPECT
        // is used and the tests check play where they need to.
        EXPECT_TRUE(world.LoadSceneFile(kControlsData + "/ui/buttons.json"));
        // The builder's own canvas went with the old scene; build on the loaded one.
        b.canvasObject = world.Find("Canvas");
        b.canvas = b.canvasObject->GetComponent<ui::Canvas>();
        counter = world.Find("Counter")->GetComponent<Recorder>();
        door = world.Find("Door");
        play = world.Find("Canvas/Play")->GetComponent<ui::Button>();
    }
    UiBuilder b;
    Recorder* counter = nullptr;
    GameObject* door = nullptr;
    ui::Button* play = nullptr;
};

// Screen points inside and outside the Play button of the loaded scene.
const Vec2 kOnPlay{150, 150}, kOffPlay{350, 150};

TEST(Button, PersistentCallsRunInOrderThenRunTimeListeners) {
    World world;
    LoadedButtons s(world);
    ASSERT_NE(s.play, nullptr);
    EXPECT_EQ(s.play->onClick.GetPersistentEventCount(), 3);
    int valueSeen = -1;
    // Stores the counter as the listener sees it, which proves the order: had it run before the
    // scene's calls, it would have stored 0.
    s.play->onClick.AddListener([&] { valueSeen = s.counter->value; });
    s.b.Tap(kOnPlay);
    EXPECT_EQ(s.counter->value, 6);  // Bump, then Add(5)
    EXPECT_EQ(valueSeen, 6);         // the run-time listener ran after the scene's calls
    EXPECT_FALSE(s.door->activeSelf());
    // RemoveAllListeners drops only what code added.
    s.play->onClick.RemoveAllListeners();
    s.b.Tap(kOnPlay);
    // The scene's calls still add 6 for the second tap, while valueSeen keeps its old 6 because
    // the listener is gone.
    EXPECT_EQ(s.counter->value, 12);
    EXPECT_EQ(valueSeen, 6);
}

struct ClickCase {
    const char* name;
    // Prepares the scene before the touch; null leaves it as loaded.
    std::function<void(World&, LoadedButtons&)> change;
    Vec2 down, up;
    bool clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, OnlyAUsableButtonTappedInPlaceClicks) {
    const ClickCase& c = GetParam();
    World world;
    LoadedButtons s(world);
    int clicks = 0;
    s.play->onClick.AddListener([&] { ++clicks; });
    if (c.change) c.change(world, s);
    s.b.Down(0, c.down);
    // A move is sent only when the touch ends elsewhere, so a plain tap stays a press and a
    // release with nothing between.
    if (c.up != c.down) s.b.MoveTo(0, c.up);
    s.b.Up(0, c.up);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    // Checked next to clicks so that the scene's own calls obey the same rule as the run-time
    // listener: 6 for one click, 0 for none.
    EXPECT_EQ(s.counter->value, c.clicks ? 6 : 0);
}

// Sliding 130 units sideways still clicks because the release is on the same button, so distance
// alone does not cancel. Both ends count: pressing or releasing off the button gives no click. The
// last cases differ in whether something on top takes the touch or the button is hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonClick,
    ::testing::Values(
        ClickCase{"Tap", nullptr, kOnPlay, kOnPlay, true},
        ClickCase{"SlideWithinTheButton", nullptr, kOnPlay, {280, 180}, true},
        ClickCase{"NotInteractable", [](World&, LoadedButtons& s) { s.play->interactable = false; }, kOnPlay,
                  kOnPlay, false},
        ClickCase{"GroupNotInteractable",
                  [](World& w, LoadedButtons&) {
                      // Placed on the canvas, an ancestor of Play, so the setting has to be
                      // inherited to have any effect.
                      w.Find("Canvas")->AddComponent<ui::CanvasGroup>()->interactable = false;
                  },
                  kOnPlay, kOnPlay, false},
        ClickCase{"ReleasedElsewhere", nullptr, kOnPlay, kOffPlay, false},
        ClickCase{"PressedElsewhere", nullptr, kOffPlay, kOnPlay, false},
        ClickCase{"CoveredByAnImage",
                  [](World&, LoadedButtons& s) { s.b.ImageBox("Cover", {0, 0, 1000, 500}); }, kOnPlay, kOnPlay,
                  false},
        ClickCase{"CoverLetsTouchesThrough",
                  [](World&, LoadedButtons& s) {
                      // The same cover as in the case before, but its group no longer blocks
                      // raycasts, so the tap reaches the button beneath.
                      s.b.ImageBox("Cover", {0, 0, 1000, 500})
                          ->gameObject()
                          .AddComponent<ui::CanvasGroup>()
                          ->blocksRaycasts = false;
                  },
                  kOnPlay, kOnPlay, true},
        ClickCase{"Hidden", [](World&, LoadedButtons& s) { s.play->gameObject().SetActive(false); }, kOnPlay,
                  kOnPlay, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Button, PressedAndDisabledStatesTintTheGraphic) {
    World world;
    LoadedButtons s(world);
    auto* image = s.play->GetComponent<ui::Image>();
    s.b.Step();
    EXPECT_EQ(image->tint, s.play->colors.normalColor);
    s.b.Down(0, kOnPlay);
    EXPECT_TRUE(s.play->isPressed());
    EXPECT_EQ(image->tint, s.play->colors.pressedColor);
    s.b.Up(0, kOnPlay);
    EXPECT_FALSE(s.play->isPressed());
    s.play->interactable = false;
    // The tint follows a change of interactable when a frame runs, so step before reading it.
    s.b.Step();
    EXPECT_EQ(image->tint, s.play->colors.disabledColor);
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, s.play->colors.disabledColor.a);
}

TEST(Button, ListenerOfADestroyedOwnerIsSkipped) {
    World world;
    UiBuilder b(world);
    ui::Button* button = b.ButtonBox("B", {0, 0, 100, 100});
    GameObject* holder = world.CreateObject("Holder");
    auto* owner = holder->AddComponent<Recorder>();
    int calls = 0;
    // Tied to owner, so it lasts as long as that component; the two listeners below have no owner.
    button->onClick.AddListener(*owner, [&] { ++calls; });
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++calls; });
    platform::log::LogCapture log;
    b.Tap({50, 50});
    EXPECT_EQ(calls, 2);  // a throwing listener does not stop the others
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "boom"));
    world.Destroy(holder);
    // Lets the destroy take effect before the next tap.
    b.Step();
    b.Tap({50, 50});
    // The second tap adds one call, from the listener without an owner: 2 + 1 = 3.
    EXPECT_EQ(calls, 3);
}

TEST(Button, InstantiatedCopyCallsItsOwnTargets) {
    World world;
    UiBuilder b(world);
    ui::Button* button = b.ButtonBox("B", {0, 0, 100, 100});
    auto* rec = button->gameObject().AddComponent<Recorder>();
    ui::PersistentCall call;
    // Points at a component on the button's own object. In a copy this reference has to move to
    // the copy's Recorder, or the copy would count on the original.
    call.target = rec;
    call.method = "Bump";
    button->onClick.persistentCalls.push_back(call);
    int runTime = 0;
    button->onClick.AddListener([&] { ++runTime; });

    GameObject* copy = world.Instantiate(button->gameObject(), &b.canvasObject->transform());
    // Moves the copy to x from 500 to 600, clear of the original at 0 to 100, so the tap at 550
    // can hit only the copy.
    copy->GetComponent<ui::RectTransform>()->anchoredPosition = {500, 0};
    b.Tap({550, 50});
    EXPECT_EQ(copy->GetComponent<Recorder>()->value, 1);
    EXPECT_EQ(rec->value, 0);
    EXPECT_EQ(runTime, 0);  // run-time listeners belong to the original
}

struct BadCallCase {
    const char* name;
    // JSON text pasted between the brackets of the onClick array, so it may hold several calls
    // separated by commas.
    const char* call;
    // Texts the error must contain besides the file name, the object path and the field, which are
    // checked for each case.
    std::vector<std::string> mustMention;
};
void PrintTo(const BadCallCase& c, std::ostream* os) { *os << c.name; }

class BadClickList : public ::testing::TestWithParam<BadCallCase> {};

TEST_P(BadClickList, FailsToLoadNamingFileObjectAndField) {
    const BadCallCase& c = GetParam();
    // Keeps the scene file on disk until the test ends.
    const testsupport::TempFolder folder;
    const auto file = folder.Write(std::string("nl-ui-") + c.name + ".json", std::string(R"({"objects": [
  {"id": "counter", "name": "Counter", "components": [{"type": "Recorder", "id": "rec"}]},
  {"id": "door", "name": "Door"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Image"}, {"type": "Button", "onClick": [)") +
                                                  c.call + "]}]}]}]}");
    World world;
    platform::log::LogCapture log;
    EXPECT_FALSE(world.LoadSceneFile(file));
    // Counter itself is described correctly, yet it must not appear: one bad call rejects the
    // whole file and leaves no half-loaded scene.
    EXPECT_EQ(world.Find("Counter"), nullptr);
    const auto entries = log.Entries();
    // Exactly one entry, so a mistake is not reported again by an outer layer. A fatal check,
    // because entries[0] is read below.
    ASSERT_EQ(entries.size(), 1u);
    std::vector<std::string> words = c.mustMention;
    words.push_back(file.filename().string());
    words.push_back("Canvas/Play");
    words.push_back("Button.onClick");
    for (const std::string& word : words)
        EXPECT_NE(entries[0].message.find(word), std::string::npos)
            << "'" << word << "' missing from: " << entries[0].message;
}

// A target may be a component, as "rec", or an object, as "counter", whose components are searched
// for the method. Argument counts must match in both directions, and a click has no value to hand
// to a dynamic call. Calls are numbered from 0, so the second one is "call 1".
INSTANTIATE_TEST_SUITE_P(
    Table, BadClickList,
    ::testing::Values(
        BadCallCase{"MissingMethod", R"({"target": {"ref": "rec"}, "method": "Bumpp"})",
                    {"Recorder has no method 'Bumpp'"}},
        BadCallCase{"NoComponentHasIt", R"({"target": {"ref": "door"}, "method": "Open"})",
                    {"no component of object 'Door' has a method 'Open'"}},
        BadCallCase{"NamedTypeMissing", R"({"target": {"ref": "counter"}, "method": "Bump", "type": "Slider"})",
                    {"has no Slider"}},
        BadCallCase{"TooFewArguments", R"({"target": {"ref": "rec"}, "method": "Add"})",
                    {"Recorder.Add takes 1 argument(s), the call gives 0"}},
        BadCallCase{"TooManyArguments", R"({"target": {"ref": "counter"}, "method": "Bump", "args": [1]})",
                    {"takes 0 argument(s), the call gives 1"}},
        BadCallCase{"SetActiveWithoutValue", R"({"target": {"ref": "door"}, "method": "SetActive"})",
                    {"SetActive takes 1 argument"}},
        BadCallCase{"UnknownTarget", R"({"target": {"ref": "ghost"}, "method": "Bump"})", {"unknown id 'ghost'"}},
        BadCallCase{"NoTarget", R"({"method": "Bump"})", {"call 0", "\"target\""}},
        BadCallCase{"MisspeltKey", R"({"target": {"ref": "rec"}, "metod": "Bump"})", {"unknown key 'metod'"}},
        BadCallCase{"BadArgument", R"({"target": {"ref": "rec"}, "method": "Add", "args": [[1]]})",
                    {"argument 0"}},
        BadCallCase{"DynamicClick", R"({"target": {"ref": "rec"}, "method": "Add", "dynamic": true})",
                    {"passes no value"}},
        BadCallCase{"SecondCallBroken",
                    R"({"target": {"ref": "rec"}, "method": "Bump"}, {"target": {"ref": "rec"}, "method": 3})",
                    {"call 1", "\"method\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasGroup, AlphaIsClampedOnEveryWrite) {
    World world;
    auto* g = world.CreateObject("G")->AddComponent<ui::CanvasGroup>();
    struct Write {
        float value, expected;
    };
    // NaN becomes 0 instead of passing through, which a plain min and max might let happen, and
    // infinity is held at 1.
    for (const Write& w : {Write{0.3f, 0.3f}, Write{1.5f, 1}, Write{-0.2f, 0}, Write{NAN, 0}, Write{INFINITY, 1}}) {
        g->alpha = w.value;
        EXPECT_FLOAT_EQ(g->alpha, w.expected) << w.value;
    }
    // A fade that adds a frame's step until it reaches 1 lands on exactly 1.
    g->alpha = 0.95f;
    // 0.95 + 0.07 = 1.02 is cut to 1, so compound assignment clamps just as plain assignment does,
    // and a fade loop can compare with exactly 1.
    g->alpha += 0.07f;
    EXPECT_EQ(static_cast<float>(g->alpha), 1.0f);
    g->alpha -= 3;
    EXPECT_EQ(static_cast<float>(g->alpha), 0.0f);
}

TEST(CanvasGroup, ScenesAreClampedAndGroupsCombineDownTheTree) {
    World world;
    LoadedButtons s(world);
    EXPECT_FLOAT_EQ(world.Find("Canvas/Group")->GetComponent<ui::CanvasGroup>()->alpha, 1.0f);

    UiBuilder b(world);
    GameObject* outer = b.Box("Outer", {0, 0, 100, 100});
    GameObject* inner = b.Box("Inner", {0, 0, 100, 100}, outer);
    GameObject* leaf = b.Box("Leaf", {0, 0, 100, 100}, inner);
    auto* og = outer->AddComponent<ui::CanvasGroup>();
    auto* ig = inner->AddComponent<ui::CanvasGroup>();
    og->alpha = 0.5f;
    ig->alpha = 0.5f;
    og->interactable = false;
    // Alphas multiply along the path, 0.5 * 0.5 = 0.25, and one group that is not interactable is
    // enough to switch off everything below it.
    auto state = ui::CanvasGroup::Effective(*leaf);
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);
    EXPECT_TRUE(state.blocksRaycasts);
    // Cuts the chain at inner: its own 0.5 remains, and outer's interactable = false no longer
    // reaches the leaf.
    ig->ignoreParentGroups = true;
    state = ui::CanvasGroup::Effective(*leaf);
    EXPECT_FLOAT_EQ(state.alpha, 0.5f);
    EXPECT_TRUE(state.interactable);
    // A disabled group drops out entirely, and its ignoreParentGroups with it. The 0.5 now comes
    // from outer; if inner still cut the chain without adding its alpha, the result would be 1.
    ig->SetEnabled(false);
    EXPECT_FLOAT_EQ(ui::CanvasGroup::Effective(*leaf).alpha, 0.5f);
    auto* image = leaf->AddComponent<ui::Image>();
    image->color.a = 0.8f;
    // The image's own alpha times that of the groups: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.4f);
}

TEST(Dropdown, ValueIsClampedAndListenersHearOnlyChanges) {
    World world;
    LoadedButtons s(world);
    auto* dropdown = world.Find("Canvas/Language")->GetComponent<ui::Dropdown>();
    auto* caption = world.Find("Canvas/Language/Caption")->GetComponent<ui::Text>();
    s.b.Step();
    EXPECT_EQ(caption->text, "Deutsch");
    std::vector<int> heard;
    dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    dropdown->SetValue(1);   // unchanged: nobody hears it
    dropdown->SetValue(7);   // clamped to the last option
    dropdown->SetValue(-3);  // clamped to the first
    dropdown->SetValueWithoutNotify(1);
    // From 1, the 7 becomes 2 and the -3 becomes 0. The silent change back to 1 is missing here,
    // yet the caption below shows that it took effect.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    EXPECT_EQ(s.counter->value, 2);  // the scene's dynamic call got each new value
    EXPECT_EQ(caption->text, "Deutsch");
    dropdown->ClearOptions();
    // Without options the value falls back to 0, so the options added next show their first entry
    // as the caption.
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_EQ(caption->text, "");
    dropdown->AddOptions(std::vector<std::string>{"One", "Two"});
    EXPECT_EQ(caption->text, "One");
}

TEST(Dropdown, TapsOpenTheListAndPickAnItem) {
    World world;
    LoadedButtons s(world);
    auto* dropdown = world.Find("Canvas/Language")->GetComponent<ui::Dropdown>();
    std::vector<int> heard;
    dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    s.b.Tap({600, 325});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are 50 high and y grows upwards, so each next item lies 50 lower: the third spans 150
    // to 200, which is where the tap at y = 175 lands.
    EXPECT_EQ(dropdown->ItemScreenRect(0), (Rect{500, 250, 200, 50}));
    // While open the list takes every pointer, even over the scene.
    EXPECT_TRUE(s.b.events->IsPointerOverUI({900, 10}));
    // A tap outside the list closes it without a change, and presses nothing beneath.
    s.b.Tap(kOnPlay);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(s.counter->value, 0);
    EXPECT_TRUE(heard.empty());
    // Reopened, because the outside tap closed the list.
    s.b.Tap({600, 325});
    s.b.Tap({600, 175});  // the third item
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_FALSE(s.b.events->IsPointerOverUI({900, 10}));
}

TEST(Slider, PointerSetsTheValueAndListenersHearChanges) {
    World world;
    UiBuilder b(world);
    GameObject* o = b.Box("Volume", {100, 100, 200, 20});
    o->AddComponent<ui::Image>();
    auto* slider = o->AddComponent<ui::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    auto* fill = b.Box("Fill", {0, 0, 0, 0}, o)->GetComponent<ui::RectTransform>();
    // Anchors are fractions of the parent, so with these corners the fill spans the whole slider,
    // and the slider shows its value by moving anchorMax.x.
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The box spans x from 100 to 300, so 150 is a quarter of the way: 0.25 * 10 = 2.5.
    b.Down(0, {150, 110});
    EXPECT_NEAR(slider->value, 2.5f, 1e-4);
    EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-4);
    b.MoveTo(0, {400, 110});  // dragged past the end
    EXPECT_FLOAT_EQ(slider->value, 10);
    // The pointer is far outside the box by now, but the drag belongs to the slider until release.
    b.MoveTo(0, {401, 500});  // still 10: no second notification
    b.Up(0, {401, 500});
    EXPECT_EQ(heard.size(), 2u);
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value, 4);
    // NaN falls back to the minimum, here 0.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->value, 0);
    slider->interactable = false;
    // Would set 0.95 * 10 = 9.5, rounded to a whole number, if the slider still took input.
    b.Tap({290, 110});
    EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST(Toggle, TapFlipsItAndShowsTheCheckMark) {
    World world;
    UiBuilder b(world);
    GameObject* o = b.Box("Sound", {0, 0, 50, 50});
    o->AddComponent<ui::Image>();
    auto* toggle = o->AddComponent<ui::Toggle>();
    ui::Image* check = b.ImageBox("Check", {10, 10, 30, 30}, o);
    toggle->graphic = check;
    // Set before the listener is added, so heard starts empty.
    toggle->isOn = true;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    b.Step();
    EXPECT_TRUE(check->enabled());
    // The point lies within the check mark as well, yet the tap still reaches the toggle beneath
    // it.
    b.Tap({25, 25});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->enabled());
    // Already false after the tap, so this is no change and heard keeps its single entry.
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST(Image, FillAmountIsClampedAndCutsTheRectangle) {
    World world;
    UiBuilder b(world);
    ui::Image* bar = b.ImageBox("Bar", {100, 0, 200, 20});
    bar->type = ui::ImageType::Filled;
    bar->fillAmount = 1.7f;
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    // A quarter of the width of 200 is 50, kept at the left edge for origin 0. Origin 1 fills from
    // the right edge at 300, so the strip starts at 300 - 50 = 250.
    bar->fillAmount = 0.25f;
    EXPECT_EQ(bar->FilledScreenRect(), (Rect{100, 0, 50, 20}));
    bar->fillOrigin = 1;
    EXPECT_EQ(bar->FilledScreenRect(), (Rect{250, 0, 50, 20}));
    bar->fillAmount = -1;
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}

}  // namespace
