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
enum class OrderOption { PKC, PCR, Limakt, PEG, FIX, WDC, Close };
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

    // The instrument's text or the quantity changed (`cmbTickersChange`).
    void cmbTickersChange(std::string ticker);
    void csCountChange(int count);
    void edLimitChange(std::string text);
    void edLimaktChange(std::string text);
    // One of the seven boxes was clicked (`cbPCRClick`).
    void cbPCRClick(OrderOption option, bool checked);
    // "Rachunek domyślny": unchecking it puts "Domyślny" in the account's text.
    void cbAccountClick(bool checked);
    void cmbAccountChange(std::string text);
    // The picker `tmWDC`.
    void tmWDCChange(int hour, int minute, int second);

    enum class Side { Buy, Sell };
    // "KUP" (BitBtn1) or "SPRZEDAJ" (BitBtn2). Sends CM_ORD when the entries allow it.
    void BitBtn1Click(Side side);

    // The order buttons, enabled or disabled together.
    void update();

    const std::string& ticker() const { return ticker_; }
    int count() const { return count_; }
    const std::string& limitText() const { return limitText_; }
    const std::string& limaktText() const { return limaktText_; }
    const std::string& accountText() const { return accountText_; }
    bool defaultAccount() const { return defaultAccount_; }
    bool checked(OrderOption option) const { return checked_[index(option)]; }

    bool optionEnabled(OrderOption option) const { return enabled_[index(option)]; }
    bool edLimitEnabled() const { return edLimitEnabled_; }
    bool edLimaktEnabled() const { return edLimaktEnabled_; }
    bool tmWDCEnabled() const { return tmWDCEnabled_; }
    bool cmbAccountEnabled() const { return !defaultAccount_; }
    EditState edLimitState() const { return edLimitState_; }
    EditState edLimaktState() const { return edLimaktState_; }
    bool buttonsEnabled() const { return buttonsEnabled_; }

private:
    static std::size_t index(OrderOption option) { return static_cast<std::size_t>(option); }
    bool on(OrderOption option) const { return checked(option); }
    // Red unless the text is a number above 0 that an order can carry.
    EditState judged(const std::string& text) const;
    void checkLimit();
    void checkLimakt();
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
    std::string limaktText_;
    std::string accountText_ = kDefaultAccountText;
    bool defaultAccount_ = true;
    int wdcHour_ = 8;
    int wdcMinute_ = 45;
    int wdcSecond_ = 0;
    std::array<bool, kOrderOptions> checked_{};
    std::array<bool, kOrderOptions> enabled_{true, true, true, true, true, true, true};
    bool edLimitEnabled_ = true;
    bool edLimaktEnabled_ = false;
    bool tmWDCEnabled_ = true;
    EditState edLimitState_ = EditState::Normal;
    EditState edLimaktState_ = EditState::Silver;
    bool buttonsEnabled_ = false;
};

}  // namespace zelvo::panel
