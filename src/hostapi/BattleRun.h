#pragma once
// --battle LEVEL[:hard]: once the navigator shows its first screen, asks for the level's loading
// screen (and so its battle) with the current profile, and follows the battle: how long it
// took, the damage the hero took, the hero's shots and hits, the stars and the revives taken.
// The run ends once the outcome has been taken up (the battle left after its result); the
// program then logs one line:
//   battle result: level L difficulty D result won|lost|timeout seconds S damage N shots N
//   hits N stars N revives N frames N
// A level without its sys_maps.xml row is refused (one line, exitCode() 2, no result line). A
// profile that owns no hero flies the hero table's first hero as a trial hero at level 1:
//   battle L: the profile owns no hero; hero H flies as a trial hero at level 1
// Shots are the hero's projectiles seen leaving; hits are the frames in which a monster's hit
// points went down, counted per monster (a beam or a piercing shot can hit more than once).
// A second line counts the ticks of monster beams that landed on the hero:
//   battle beams: level L ticks N boss N

#include <cstdint>
#include <map>
#include <string>

namespace game {
class LaserAttack;
class Model;
}

namespace host {

class BattleRun {
  public:
    BattleRun(int level, bool hard);
    ~BattleRun();
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    // After each frame, with the frame's step.
    void afterFrame(double step);
    bool ended() const { return ended_; }
    // 2 when the level was refused, else 0.
    int exitCode() const { return refused_ ? 2 : 0; }
    // Logs the result line.
    void report(uint64_t framesRun) const;

  private:
    // The level exists and the profile has a hero to fly (a trial one if need be).
    bool prepareFlight();

    int level_;
    int difficulty_;
    bool requested_ = false;
    bool battleSeen_ = false;
    bool ended_ = false;
    bool refused_ = false;
    std::string result_ = "timeout";
    double seconds_ = 0;
    bool clockRunning_ = false;
    int damage_ = 0;
    int shots_ = 0;
    int hits_ = 0;
    int stars_ = 0;
    int revives_ = 0;
    int beamTicks_ = 0;
    int bossBeamTicks_ = 0;
    // The monster beams whose hit list held the hero at the last frame (compared only), with
    // their interval clocks then: a clock that went back started a new interval.
    std::map<const game::LaserAttack*, float> beamsOnHero_;
    int heroHp_ = -1;
    const void* hero_ = nullptr;
    std::map<const game::Model*, int> monsterHp_;
    int sink_ = 0;
};

}  // namespace host
