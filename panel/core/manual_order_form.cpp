/*
 * Turns the manual order window's entries into edit colours, enabled controls and a CM_ORD
 * message. Each setter stores its entry, re-judges the edit it touches and then calls update, so
 * the order buttons' state follows every change it depends on. setOption also recomputes which
 * boxes and edits are enabled, and a disabled edit turns silver. placeOrder checks the buttons and
 * the account, builds the message through orderMessage, and hands it to the sender after clearing
 * the model's status line.
 */
#include "panel/core/manual_order_form.h"

#include <limits>

#include "protocol/panel_message.h"

namespace zelvo::panel {

namespace {

constexpr int kBuy = 1;
constexpr int kSell = 2;
constexpr double kPkcLimit = 0;
constexpr double kPcrLimit = -1;
constexpr double kPegLimit = -2;
constexpr int kValidToFixing = -1;
constexpr int kValidToClose = -2;

}  // namespace

ManualOrderForm::ManualOrderForm(ManualOrderModel& model, NumberReader read, Sender send,
                                 AccountWarning warnAccount)
    : model_(model), read_(std::move(read)), send_(std::move(send)), warnAccount_(std::move(warnAccount)) {}

// Examples: "0" reads as 0 and is red; "12.5" as 12.5 is normal; text the reader rejects gives no
// value and is red; 1e39, above the largest float, is red too.
EditState ManualOrderForm::judged(const std::string& text) const {
    const std::optional<double> value = read_(text);
    // the library carries prices in single precision: a larger number would not reach the order
    const bool valid = value && *value > 0 && *value <= std::numeric_limits<float>::max();
    return valid ? EditState::Normal : EditState::Red;
}

void ManualOrderForm::checkLimit() {
    using enum OrderOption;
    // Checked first, so with PCR or PKC ticked the limit text is never judged, since these boxes
    // supply the limit themselves.
    if (on(PCR) || on(PKC)) {
        limitState_ = EditState::Normal;
    } else if (on(PEG)) {
        // the PEG limit: none at all, or a price
        limitState_ = limitText_.empty() ? EditState::Normal : judged(limitText_);
    } else {
        limitState_ = judged(limitText_);
    }
}

void ManualOrderForm::checkActivation() {
    activationState_ = on(OrderOption::Activation) ? judged(activationText_) : EditState::Normal;
}

void ManualOrderForm::update() {
    using enum OrderOption;
    // The buttons go dark for a red edit, a ticked activation with no text, no ticker, or an empty
    // limit when no box supplies one. A silver edit does not count as red.
    const bool disabled = limitState_ == EditState::Red || activationState_ == EditState::Red ||
                          (on(Activation) && activationText_.empty()) || ticker_.empty() ||
                          (limitText_.empty() && !on(PKC) && !on(PCR) && !on(PEG));
    buttonsEnabled_ = !disabled;
}

void ManualOrderForm::setLimitText(std::string text) {
    limitText_ = std::move(text);
    checkLimit();
    update();
}

void ManualOrderForm::setActivationText(std::string text) {
    activationText_ = std::move(text);
    checkActivation();
    update();
}

void ManualOrderForm::setTicker(std::string ticker) {
    ticker_ = std::move(ticker);
    model_.clearStatus();
    update();
}

void ManualOrderForm::setQuantity(int count) {
    count_ = count;
    model_.clearStatus();
    update();
}

// A control is enabled only when none of the boxes that exclude it is ticked. For example, ticking
// PKC disables PCR, PEG and, while PEG is unticked, the limit edit.
void ManualOrderForm::setEnabledStates() {
    using enum OrderOption;
    // by the boxes' checks, whether or not a box is itself enabled
    limitEnabled_ = !(on(PCR) || on(PKC)) || on(PEG);
    activationEnabled_ = on(Activation) && !(on(PCR) || on(PEG) || on(FIX) || on(Close));
    enabled_[index(PCR)] = !(on(PKC) || on(PEG));
    enabled_[index(PKC)] = !(on(PCR) || on(PEG));
    enabled_[index(PEG)] = !(on(PKC) || on(PCR) || on(FIX) || on(Activation) || on(Close));
    enabled_[index(FIX)] = !(on(PEG) || on(WDC) || on(Activation) || on(Close));
    enabled_[index(WDC)] = !(on(FIX) || on(Close));
    enabled_[index(Activation)] = !(on(PCR) || on(PEG) || on(FIX) || on(Close));
    validUntilEnabled_ = !(on(FIX) || on(Close));
    enabled_[index(Close)] = !(on(PEG) || on(WDC) || on(Activation) || on(FIX));
    // Runs after checkLimit and checkActivation in setOption, so silver overrides the colour they
    // just gave a disabled edit.
    if (!activationEnabled_) activationState_ = EditState::Silver;
    if (!limitEnabled_) limitState_ = EditState::Silver;
}

void ManualOrderForm::setOption(OrderOption option, bool checked) {
    checked_[index(option)] = checked;
    checkLimit();
    checkActivation();
    setEnabledStates();
    model_.clearStatus();
    update();
}

void ManualOrderForm::setDefaultAccount(bool checked) {
    defaultAccount_ = checked;
    // the user must choose a real account
    if (!checked) accountText_ = kDefaultAccountText;
}

void ManualOrderForm::setAccountText(std::string text) { accountText_ = std::move(text); }

void ManualOrderForm::setValidUntil(int hour, int minute, int second) {
    validHour_ = hour;
    validMinute_ = minute;
    validSecond_ = second;
}

std::optional<std::string> ManualOrderForm::orderMessage(Side side) {
    using enum OrderOption;
    // A ticked activation counts only while its box is enabled. One disabled by PCR, PEG, FIX or
    // Close sends 0.
    const bool withActivation = on(Activation) && optionEnabled(Activation);
    // PKC gives limit 0 without reading the text; otherwise empty or unreadable text gives no
    // limit.
    std::optional<double> limit = on(PKC) ? std::optional<double>(kPkcLimit) : read_(limitText_);
    std::optional<double> activation;
    if (withActivation) {
        activation = read_(activationText_);
        if (!limit || !activation) {
            update();
            return std::nullopt;
        }
        // Refused when a nonzero limit is on the wrong side of the activation. Buying with limit
        // 10 and activation 12 is refused, and so is selling with limit 12 and activation 10.
        const bool refused = *limit != 0 && (side == Side::Buy ? *limit < *activation : *limit > *activation);
        if (refused) {
            limitState_ = EditState::Red;
            update();
            return std::nullopt;
        }
    }

    protocol::msg::ManualOrder order;
    order.ticker = ticker_;
    order.side = side == Side::Buy ? kBuy : kSell;
    order.quantity = count_;
    order.activation = withActivation ? *activation : 0;
    if (on(PKC)) {
        order.limit = kPkcLimit;
    } else if (on(PCR)) {
        order.limit = kPcrLimit;
    } else if (on(PEG)) {
        // the PEG limit goes as the activation; without one AKT stays empty
        if (!limitText_.empty() && !limit) return std::nullopt;
        // With PEG the typed limit travels in the activation field and the limit field carries
        // kPegLimit (-2). An empty text leaves the activation empty.
        order.activation = limitText_.empty() ? std::nullopt : limit;
        order.limit = kPegLimit;
    } else if (limit) {
        order.limit = *limit;
    } else {
        return std::nullopt;
    }
    // FIX comes before Close, and Close before WDC. With none ticked, validUntil keeps its
    // default.
    if (on(FIX)) {
        order.validUntil = kValidToFixing;
    } else if (on(Close)) {
        order.validUntil = kValidToClose;
    } else if (on(WDC)) {
        // Packed as HHMMSS, so the default 8:45:00 gives 84500.
        order.validUntil = validHour_ * 10000 + validMinute_ * 100 + validSecond_;
    }
    // With the default account the message carries no account at all.
    if (!defaultAccount_) order.account = accountText_;
    return protocol::msg::manualOrder(order);
}

void ManualOrderForm::placeOrder(Side side) {
    if (!buttonsEnabled_) return;  // a disabled button is never clicked
    // Unchecking the default account resets the text to kDefaultAccountText, so an unchanged text
    // means no account was chosen. The warning shows and nothing is sent.
    if (!defaultAccount_ && accountText_ == kDefaultAccountText) {
        if (warnAccount_) warnAccount_();
        return;
    }
    const std::optional<std::string> message = orderMessage(side);
    if (!message) return;
    // The status line is cleared only once a message exists. An order that cannot be built leaves
    // it as it was.
    model_.clearStatus();
    send_(*message);
}

}  // namespace zelvo::panel
