#include "bridge/OfferGrant.h"

#include "bridge/Channel.h"

namespace {

// Message value the dispatcher has no handling for.
constexpr int kDroppedMessage = 24;

// Reward kind of a currency pack, by its shop id; 0 for an unknown id.
int currencyAwardKind(int shopId) {
    static const int kKinds[] = {1, 2, 4, 12, 13, 14};
    return shopId >= 1 && shopId <= 6 ? kKinds[shopId - 1] : 0;
}

}  // namespace

void OfferGrant(int shopType, int shopId, int count, int /*source*/) {
    if (shopType == 0 || shopId == 0) return;
    bool granted = true;
    switch (shopType) {
        case 1:
            Channel::send(GRANT_GIFT_BAG, shopId);
            break;
        case 2:
            Channel::send(GRANT_STORE_PACK, shopId);
            break;
        case 3:
            Channel::send(GRANT_REVIVE_PACK, shopId);
            break;
        case 4:
            Channel::send(GRANT_HERO_LEVELS, shopId);
            break;
        case 5:
            Channel::send(IGNORED, shopId);
            granted = false;
            break;
        case 8:
            Channel::send(kDroppedMessage, shopId);
            granted = false;
            break;
        case 9:
            if (int kind = currencyAwardKind(shopId))
                Channel::send(GRANT_AWARD, kind, std::string(), count);
            else
                granted = false;
            break;
        default:
            granted = false;
            break;
    }
    // A granted offer is written to the save file at once, not at the next screen change.
    if (granted) Channel::send(SAVE_DATA, 0);
    Channel::send(DISPATCH_EVENT, 0, OFFER_GRANTED.name());
}
