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

EditState ManualOrderForm::judged(const std::string& text) const {
    const std::optional<double> value = read_(text);
    // the library carries prices in single precision: a larger number would not reach the order
    const bool valid = value && *value > 0 && *value <= std::numeric_limits<float>::max();
    return valid ? EditState::Normal : EditState::Red;
}

void ManualOrderForm::checkLimit() {
    using enum OrderOption;
    if (on(PCR) || on(PKC)) {
        edLimitState_ = EditState::Normal;
    } else if (on(PEG)) {
        // the PEG limit: none at all, or a price
        edLimitState_ = limitText_.empty() ? EditState::Normal : judged(limitText_);
    } else {
        edLimitState_ = judged(limitText_);
    }
}

void ManualOrderForm::checkLimakt() {
    edLimaktState_ = on(OrderOption::Limakt) ? judged(limaktText_) : EditState::Normal;
}

void ManualOrderForm::update() {
    using enum OrderOption;
    const bool disabled = edLimitState_ == EditState::Red || edLimaktState_ == EditState::Red ||
                          (on(Limakt) && limaktText_.empty()) || ticker_.empty() ||
                          (limitText_.empty() && !on(PKC) && !on(PCR) && !on(PEG));
    buttonsEnabled_ = !disabled;
}

void ManualOrderForm::edLimitChange(std::string text) {
    limitText_ = std::move(text);
    checkLimit();
    update();
}

void ManualOrderForm::edLimaktChange(std::string text) {
    limaktText_ = std::move(text);
    checkLimakt();
    update();
}

void ManualOrderForm::cmbTickersChange(std::string ticker) {
    ticker_ = std::move(ticker);
    model_.clearStatus();
    update();
}

void ManualOrderForm::csCountChange(int count) {
    count_ = count;
    model_.clearStatus();
    update();
}

void ManualOrderForm::setEnabledStates() {
    using enum OrderOption;
    // by the boxes' checks, whether or not a box is itself enabled
    edLimitEnabled_ = !(on(PCR) || on(PKC)) || on(PEG);
    edLimaktEnabled_ = on(Limakt) && !(on(PCR) || on(PEG) || on(FIX) || on(Close));
    enabled_[index(PCR)] = !(on(PKC) || on(PEG));
    enabled_[index(PKC)] = !(on(PCR) || on(PEG));
    enabled_[index(PEG)] = !(on(PKC) || on(PCR) || on(FIX) || on(Limakt) || on(Close));
    enabled_[index(FIX)] = !(on(PEG) || on(WDC) || on(Limakt) || on(Close));
    enabled_[index(WDC)] = !(on(FIX) || on(Close));
    enabled_[index(Limakt)] = !(on(PCR) || on(PEG) || on(FIX) || on(Close));
    tmWDCEnabled_ = !(on(FIX) || on(Close));
    enabled_[index(Close)] = !(on(PEG) || on(WDC) || on(Limakt) || on(FIX));
    if (!edLimaktEnabled_) edLimaktState_ = EditState::Silver;
    if (!edLimitEnabled_) edLimitState_ = EditState::Silver;
}

void ManualOrderForm::cbPCRClick(OrderOption option, bool checked) {
    checked_[index(option)] = checked;
    checkLimit();
    checkLimakt();
    setEnabledStates();
    model_.clearStatus();
    update();
}

void ManualOrderForm::cbAccountClick(bool checked) {
    defaultAccount_ = checked;
    // the user must choose a real account
    if (!checked) accountText_ = kDefaultAccountText;
}

void ManualOrderForm::cmbAccountChange(std::string text) { accountText_ = std::move(text); }

void ManualOrderForm::tmWDCChange(int hour, int minute, int second) {
    wdcHour_ = hour;
    wdcMinute_ = minute;
    wdcSecond_ = second;
}

std::optional<std::string> ManualOrderForm::orderMessage(Side side) {
    using enum OrderOption;
    const bool limakt = on(Limakt) && optionEnabled(Limakt);
    std::optional<double> limit = on(PKC) ? std::optional<double>(kPkcLimit) : read_(limitText_);
    std::optional<double> activation;
    if (limakt) {
        activation = read_(limaktText_);
        if (!limit || !activation) {
            update();
            return std::nullopt;
        }
        const bool refused = *limit != 0 && (side == Side::Buy ? *limit < *activation : *limit > *activation);
        if (refused) {
            edLimitState_ = EditState::Red;
            update();
            return std::nullopt;
        }
    }

    protocol::msg::ManualOrder order;
    order.ticker = ticker_;
    order.side = side == Side::Buy ? kBuy : kSell;
    order.quantity = count_;
    order.activation = limakt ? *activation : 0;
    if (on(PKC)) {
        order.limit = kPkcLimit;
    } else if (on(PCR)) {
        order.limit = kPcrLimit;
    } else if (on(PEG)) {
        // the PEG limit goes as the activation; without one AKT stays empty
        if (!limitText_.empty() && !limit) return std::nullopt;
        order.activation = limitText_.empty() ? std::nullopt : limit;
        order.limit = kPegLimit;
    } else if (limit) {
        order.limit = *limit;
    } else {
        return std::nullopt;
    }
    if (on(FIX)) {
        order.validUntil = kValidToFixing;
    } else if (on(Close)) {
        order.validUntil = kValidToClose;
    } else if (on(WDC)) {
        order.validUntil = wdcHour_ * 10000 + wdcMinute_ * 100 + wdcSecond_;
    }
    if (!defaultAccount_) order.account = accountText_;
    return protocol::msg::manualOrder(order);
}

void ManualOrderForm::BitBtn1Click(Side side) {
    if (!buttonsEnabled_) return;  // a disabled button is never clicked
    if (!defaultAccount_ && accountText_ == kDefaultAccountText) {
        if (warnAccount_) warnAccount_();
        return;
    }
    const std::optional<std::string> message = orderMessage(side);
    if (!message) return;
    model_.clearStatus();
    send_(*message);
}

}  // namespace zelvo::panel
