#pragma once
// The player's profile. For now it only keeps count of the saves asked of it.

class UserData {
public:
    static UserData* getInstance();

    void saveData();
    int getSaveCount() const { return saveCount_; }

private:
    UserData() = default;
    static UserData* _instance;
    int saveCount_ = 0;
};
