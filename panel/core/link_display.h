#pragma once
// What the main window shows of the library's link with the trading application: a caption and
// one of the five link pictures, blinking for the error and connecting states. The status
// timer applies it on every tick.
#include <string>

namespace zelvo::panel {

// The link pictures.
namespace linkPicture {
inline constexpr int none = -1;       // none chosen yet: the program's own icon
inline constexpr int online = 0;
inline constexpr int slow = 1;
inline constexpr int error = 2;
inline constexpr int connecting = 3;
inline constexpr int blink = 4;       // shown one tick in three while blinking
inline constexpr int count = 5;
}  // namespace linkPicture

inline constexpr char kMainCaptionAtStart[] = "Plugin KIV-AMI";

struct LinkDisplay {
    std::string caption = kMainCaptionAtStart;
    int picture = linkPicture::none;
    bool blinking = false;

    friend bool operator==(const LinkDisplay&, const LinkDisplay&) = default;
};

// The display for the link state `linkStatus`, taking over from `previous` what no bit of the
// state decides: a state with none of the known bits leaves everything as it was.
LinkDisplay linkDisplay(int linkStatus, const LinkDisplay& previous);

// The picture shown on the `tickCount`th tick: the blink picture on every third tick while the
// display blinks, else the display's own.
int linkPictureOnTick(const LinkDisplay& display, int tickCount);

}  // namespace zelvo::panel
