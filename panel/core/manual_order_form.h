#pragma once
// The manual order window's logic: what the user typed and ticked, the checks of the limit and
// the activation price, which controls are enabled, the colours of the two edits and of the order
// buttons' state, and the CM_ORD message of "KUP" and "SPRZEDAJ". The window forwards every
// change and click here and paints the state back.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "panel/core/manual_order_model.h"

namespace zelvo::panel {

inline constexpr char kDefaultAccountText[] = "Domyślny";
inline constexpr char kChooseAccountText[] = "Wybierz odpowiedni numer rachunku!";

// The seven option boxes.
enum class OrderOption { PKC, PCR, Activation, PEG, FIX, WDC, Close };
inline constexpr std::size_t kOrderOptions = 7;

// How an edit is painted: the window's colour (a valid or unchecked value), red (not a valid
// positive number), silver (disabled).
enum class EditState { Normal, Red, Silver };

class ManualOrderForm {
public:
    // A number as the user types it (the user's locale), or nothing.
    using NumberReader = std::function<std::optional<double>(std::string_view text)>;
    // A CM_ message to the library.
    using Sender = std::function<void(std::string_view message)>;
    // The box "Wybierz odpowiedni numer rachunku!"; it comes from a button, so it may wait.
    using AccountWarning = std::function<void()>;

    ManualOrderForm(ManualOrderModel& model, NumberReader read, Sender send, AccountWarning warnAccount);

    // The instrument's text or the quantity changed.
    void setTicker(std::string ticker);
    void setQuantity(int count);
    void setLimitText(std::string text);
    void setActivationText(std::string text);
    // One of the seven boxes was clicked.
    void setOption(OrderOption option, bool checked);
    // "Rachunek domyślny": unchecking it puts "Domyślny" in the account's text.
    void setDefaultAccount(bool checked);
    void setAccountText(std::string text);
    // The time of "Ważne do czasu:".
    void setValidUntil(int hour, int minute, int second);

    enum class Side { Buy, Sell };
    // "KUP" or "SPRZEDAJ". Sends CM_ORD when the entries allow it.
    void placeOrder(Side side);

    // The order buttons, enabled or disabled together.
    void update();

    const std::string& ticker() const { return ticker_; }
    int count() const { return count_; }
    const std::string& limitText() const { return limitText_; }
    const std::string& activationText() const { return activationText_; }
    const std::string& accountText() const { return accountText_; }
    bool defaultAccount() const { return defaultAccount_; }
    bool checked(OrderOption option) const { return checked_[index(option)]; }

    bool optionEnabled(OrderOption option) const { return enabled_[index(option)]; }
    bool limitEnabled() const { return limitEnabled_; }
    bool activationEnabled() const { return activationEnabled_; }
    bool validUntilEnabled() const { return validUntilEnabled_; }
    bool accountEnabled() const { return !defaultAccount_; }
    EditState limitState() const { return limitState_; }
    EditState activationState() const { return activationState_; }
    bool buttonsEnabled() const { return buttonsEnabled_; }

private:
    static std::size_t index(OrderOption option) { return static_cast<std::size_t>(option); }
    bool on(OrderOption option) const { return checked(option); }
    // Red unless the text is a number above 0 that an order can carry.
    EditState judged(const std::string& text) const;
    void checkLimit();
    void checkActivation();
    void setEnabledStates();
    // CM_ORD of the entries, or nothing (the limit turned red, or a number could not be read).
    std::optional<std::string> orderMessage(Side side);

    ManualOrderModel& model_;
    NumberReader read_;
    Sender send_;
    AccountWarning warnAccount_;

    std::string ticker_;
    int count_ = 1;
    std::string limitText_;
    std::string activationText_;
    std::string accountText_ = kDefaultAccountText;
    bool defaultAccount_ = true;
    int validHour_ = 8;
    int validMinute_ = 45;
    int validSecond_ = 0;
    std::array<bool, kOrderOptions> checked_{};
    std::array<bool, kOrderOptions> enabled_{true, true, true, true, true, true, true};
    bool limitEnabled_ = true;
    bool activationEnabled_ = false;
    bool validUntilEnabled_ = true;
    EditState limitState_ = EditState::Normal;
    EditState activationState_ = EditState::Silver;
    bool buttonsEnabled_ = false;
};

}  // namespace zelvo::panel
