#pragma once
// The events the host's messages raise (ChannelMsgDispatcher). A number is the message's data
// word, whole; the host can also raise any event by name, with no payload.

#include <cstdint>

#include "engine/event/TypedEvent.h"

namespace events {

inline constexpr engine::TypedEvent<std::intptr_t> kLotteryResult{"LotteryResult"};
inline constexpr engine::TypedEvent<> kZpStatusResult{"ZPStatusResult"};
inline constexpr engine::TypedEvent<> kZdStatusResult{"ZDStatusResult"};
inline constexpr engine::TypedEvent<> kSjStatusResult{"SJStatusResult"};
inline constexpr engine::TypedEvent<std::intptr_t> kZpSaveAward{"ZPSaveAward"};
inline constexpr engine::TypedEvent<std::intptr_t> kZpSaveUserInfo{"ZPSaveUserInfo"};
inline constexpr engine::TypedEvent<> kNetWorkError{"netWorkError"};
// 1 when the feedback was sent.
inline constexpr engine::TypedEvent<std::intptr_t> kFeedbackStatus{"FeedbackStatus"};
inline constexpr engine::TypedEvent<std::intptr_t> kIsShowkefu{"IsShowkefu"};

}  // namespace events
