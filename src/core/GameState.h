#pragma once
// What outlives a scene: the names of the saved keys and the build indices by
// which scenes load each other. The process-wide fields themselves are statics
// of the classes that own them (GameManager::levelIndex,
// MenuManager::NightLevelMenuIndex, ...); game::ResetProcessState puts them back.
namespace game {

// Saved keys. Case-sensitive; every value is one int or one string.
namespace keys {
inline constexpr const char* LevelIndex = "LevelIndex";  // highest unlocked story level, 0..12
inline constexpr const char* NightIndex = "NightIndex";  // highest unlocked night, 0..nights
inline constexpr const char* Currency = "Currency";      // coins, >= 0
inline constexpr const char* normalLevelAd = "normalLevelAd";  // 1: story levels unlocked by ads
inline constexpr const char* nightLevelAd = "nightLevelAd";    // 1: nights unlocked by ads
inline constexpr const char* LocaleKey = "LocaleKey";          // position of the chosen language
inline constexpr const char* optionValue = "optionValue";      // the saved drop-down's position
inline constexpr const char* once = "once";                    // "true" after the first prank start
// Reads of these two name their default explicitly.
inline constexpr int LocaleKeyDefault = 1;
inline constexpr int optionValueDefault = 0;
}  // namespace keys

// Build indices; only the menu's buttons name seasonal and prank.
namespace scenes {
inline constexpr int Startup = 0;
inline constexpr int Menu = 1;
inline constexpr int Story = 2;
inline constexpr int Night = 3;
inline constexpr int Seasonal = 4;
inline constexpr int Prank = 5;
}  // namespace scenes

// Story levels are 0..kLastStoryLevel.
inline constexpr int kStoryLevelCount = 13;
inline constexpr int kLastStoryLevel = kStoryLevelCount - 1;

}  // namespace game
