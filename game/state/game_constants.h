#pragma once
// The process-wide record every scene shares: what one screen hands to the next, the running
// score, a few counters, the star tables, the names of the saved keys and the store links.
// Fields are read and written directly; they live as long as the process.

#include <string>
#include <vector>

namespace game {

class GameConstants {
  public:
    struct Values {
        int activeLevel = 1;
        int activeMode = 1;
        int activeCharacter = 1;
        int score = 0;
        // Score thresholds of level n at index n - 1.
        std::vector<int> oneStar = {8,  9,  6,  6,  7,  6,  8,  15, 16, 16, 10, 20, 10, 20,
                                    15, 25, 15, 25, 7,  15, 15, 10, 15, 12, 20, 10, 10, 40,
                                    15, 15, 10, 15, 25, 20, 15, 20, 25, 20, 40, 25};
        std::vector<int> twoStar = {13, 10, 9,  12, 14, 16, 20, 20, 32, 20, 20, 20, 20, 30,
                                    35, 55, 25, 50, 10, 35, 20, 20, 30, 24, 40, 20, 35, 80,
                                    30, 30, 25, 30, 45, 40, 30, 40, 45, 30, 60, 35};
        std::vector<int> threeStar = {14, 12, 12, 20, 21, 25, 46, 40, 46, 30, 40, 30, 40, 42,
                                      60, 80, 45, 70, 20, 55, 30, 30, 40, 36, 41, 30, 55, 106,
                                      50, 52, 32, 40, 65, 70, 40, 80, 65, 50, 80, 55};
        bool isLevelComplete = false;
        int rateUsCount = 0;
        int privacyCount = 0;
        bool policyPanelOn = false;
        bool firstTimeAdCheck = false;
        bool showBanner = true;
        std::string packageName;
        std::string rateUsLink;
        std::string moreAppsLink;
    };

    static constexpr int kLevelCount = 40;
    // Rifles 1 to 5: the starting rifle and the four of "car1" to "car4".
    static constexpr int kRifleCount = 5;

  private:
    // The one record behind the fields below; setDefaults() starts it afresh.
    static Values& values();

  public:
    static inline int& activeLevel = values().activeLevel;
    static inline int& activeMode = values().activeMode;
    static inline int& activeCharacter = values().activeCharacter;
    static inline int& score = values().score;
    static inline std::vector<int>& oneStar = values().oneStar;
    static inline std::vector<int>& twoStar = values().twoStar;
    static inline std::vector<int>& threeStar = values().threeStar;
    static inline bool& isLevelComplete = values().isLevelComplete;
    static inline int& rateUsCount = values().rateUsCount;
    static inline int& privacyCount = values().privacyCount;
    static inline bool& policyPanelOn = values().policyPanelOn;
    static inline bool& firstTimeAdCheck = values().firstTimeAdCheck;
    static inline bool& showBanner = values().showBanner;
    static inline std::string& packageName = values().packageName;
    static inline std::string& rateUsLink = values().rateUsLink;
    static inline std::string& moreAppsLink = values().moreAppsLink;

    // Names of the saved keys in the preference store.
    static inline const std::string unlockedLevels = "unlockedLevels";
    static inline const std::string currency = "currency";
    static inline const std::string lastActiveGun = "lastActiveGun";
    static inline const std::string rateUs = "rateUs";
    static inline const std::string car1 = "car1";
    static inline const std::string car2 = "car2";
    static inline const std::string car3 = "car3";
    static inline const std::string car4 = "car4";
    static inline const std::string privacy = "privacy";
    // The best stars (1 to 3) earned on a level; missing until it is first completed.
    static std::string starsKey(int level) { return "stars" + std::to_string(level); }

    // Sets every field to its initial value and builds the links from assets/settings.json
    // ("links": packageName, storeDetailsPage, moreAppsLink). The app does this once at start.
    static void setDefaults();
    // Every field at once: a replay sets them aside and puts them back when it is over.
    static Values snapshot();
    static void restore(const Values& values);
    // True for the levels the star tables cover (1 to 40).
    static bool isTabledLevel(int level) { return level >= 1 && level <= kLevelCount; }

    static void registerType();
};

}  // namespace game
