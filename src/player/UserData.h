#pragma once
// The player's profile. For now it only keeps count of the saves asked of it.

class UserData {
public:
    static UserData* getInstance();

    void saveData();
    int getSaveCount() const { return saveCount_; }
    // The selected hero; 0 (no current hero) until the profile is read.
    int getHeroId() const { return heroId_; }

private:
    UserData() = default;
    static UserData* _instance;
    int saveCount_ = 0;
    int heroId_ = 0;
};
