#include "ui/BaseUI.h"

#include "data/Sys.h"
#include "player/UserData.h"

int BaseUI::calcFighting(int heroId, int level) {
    Sys* sys = Sys::getInstance();
    Sys::Hero* hero = sys->getHeroById(heroId);
    if (!hero) return 0;
    UserData* profile = UserData::getInstance();
    UserData::HeroData* owned = profile->getHeroById(heroId);
    if (level == 0) level = owned ? owned->level : 1;
    const int l1 = level - 1;
    int hp = hero->hpBase + hero->hpStep * l1;
    int atk = hero->atkBase + hero->atkStep * l1;
    int dfs = hero->dfsBase + hero->dfsStep * l1;
    int cri = hero->rateCRI;
    int b10 = 0, b11 = 0;
    // The lit nodes of the active hero count for whichever hero is rated.
    for (int nodeId : profile->getWarpatternNodeId(profile->getHeroId())) {
        Sys::WarpatternNode* node = sys->getWarpatternNodeById(nodeId, 0);
        if (!node) continue;
        switch (node->awardType) {
        case 6: hp += node->awardValue; break;
        case 7: atk += node->awardValue; break;
        case 8: dfs += node->awardValue; break;
        case 9: cri += node->awardValue; break;
        case 10: b10 += node->awardValue; break;
        case 11: b11 += node->awardValue; break;
        default: break;
        }
    }
    int force = static_cast<int>(static_cast<float>(hp) +
                                 static_cast<float>(atk * 15) * (static_cast<float>(cri) / 100 + 1));
    force += 10 * dfs + 1000 * b11 + b10;
    std::vector<Sys::Skill*> skills = sys->getSkillListByHeroId(heroId);
    for (std::size_t i = 0; i < skills.size() && i < 3; ++i) {
        force += owned ? skills[i]->atkExtStep * owned->getSkillLevel(skills[i]->id)
                       : skills[i]->atkExtStep;
    }
    UserData::HeroData* active = profile->getActiveHero();
    force += calcArtifactFighting(active ? active->artifactId : 0);
    return force;
}

int BaseUI::calcArtifactFighting(int artifactId) {
    Sys::Artifact* artifact = Sys::getInstance()->getArtifactById(artifactId);
    if (!artifact) return 0;
    const int level = UserData::getInstance()->getArtifactLevelById(artifactId);
    const int v = static_cast<int>(
        static_cast<float>((artifact->atkBase + artifact->atkStep * (level - 1)) * 15) *
        (static_cast<float>(artifact->rateCRI) / 100 + 1));
    return v / 10;
}

int BaseUI::calcGameFighting(int mapId) {
    Sys::Map* map = Sys::getInstance()->getMapById(mapId);
    if (!map) return 0;
    return static_cast<int>(map->enemyLevel * 0.6 * calcFighting(1, 1));
}
