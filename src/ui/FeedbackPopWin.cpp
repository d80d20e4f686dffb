/*
 * Shows the feedback form and passes its input to the host through JniUtil. Sending does not close
 * the window; it stays open until the host reports status 1 through the event hub or the player
 * closes it. The two consult buttons go directly to the host and leave the form as it is.
 */
#include "ui/FeedbackPopWin.h"

#include <cstdint>

#include "bridge/HostEvents.h"
#include "bridge/HostSettings.h"
#include "common/JniUtil.h"
#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/ui/TextInput.h"

bool FeedbackPopWin::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopZiXun", 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "btn_tiJiao", "btn_QQ", "btn_telphone"}) wireButton(name);
    setTextValue("txt_mail", HostSettings::getMailbox());
    // Other status values leave the window open with the typed text intact. The listener captures
    // `this` and is removed in the destructor.
    events::listen(this, events::kFeedbackStatus, [this](std::intptr_t status) {
        if (status == 1) closePopWin(true);
    });
    return true;
}

FeedbackPopWin::~FeedbackPopWin() {
    ListenerRecorder::getInstance()->remove(this);
}

// A missing node and a node of another kind both read as empty, so ClickButtonResponse answers
// them with a tip instead of sending.
std::string FeedbackPopWin::inputText(const char* name) const {
    auto* input = dynamic_cast<engine::ui::TextInput*>(getNodeByName(name));
    return input ? input->getString() : std::string();
}

void FeedbackPopWin::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "close_btn") {
        closePopWin(true);
    } else if (name == "btn_QQ") {
        JniUtil::clickQQConsult();
    } else if (name == "btn_telphone") {
        JniUtil::clickPhoneConsult();
    } else if (name == "btn_tiJiao") {
        const std::string advice = inputText("inputTxt_advice");
        const std::string phone = inputText("inputTxt_telNum");
        // Advice is checked first, so when both fields are empty only the advice tip appears.
        if (advice.empty())
            showTips(GBKToUTF8("FeedbackStatus3"));
        else if (phone.empty())
            showTips(GBKToUTF8("FeedbackStatus4"));
        else
            JniUtil::clickFeedback(phone, advice);
    }
}
